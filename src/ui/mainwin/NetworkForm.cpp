#include "ui/mainwin/NetworkForm.h"

#include "ui/common/DialogButtons.h"
#include "ui/common/WindowFit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace kv::ui {

NetworkForm::NetworkForm(const Settings& settings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TNetworkConsiderations"));
    setWindowTitle(QStringLiteral("Network Considerations"));
    const NetworkBoxes boxes = NetworkBoxes::From(settings);

    locking_ = new QCheckBox(QStringLiteral("&File Locking of Macro Files"));
    locking_->setChecked(boxes.networkMode);
    autoSync_ = new QCheckBox(QStringLiteral("&Automatic Synchronization Updating"));
    autoSync_->setChecked(boxes.autoSync);
    minutes_ = new QLineEdit(QString::fromStdString(boxes.minutes));
    minutes_->setMaxLength(2);
    minutes_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 ]{0,2}")), minutes_));
    minutes_->setFixedWidth(minutes_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    auto* every = new QLabel(QStringLiteral("Synchronize every"));
    every->setBuddy(minutes_);
    minutesRow_ = new QWidget;
    auto* row = new QHBoxLayout(minutesRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(every);
    row->addWidget(minutes_);
    row->addWidget(new QLabel(QStringLiteral("minutes")));
    row->addStretch();

    auto* ok = MakeOkButton();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(locking_, &QCheckBox::clicked, this, &NetworkForm::ShowSyncBoxes);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(locking_);
    layout->addWidget(autoSync_);
    layout->addWidget(minutesRow_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    RoomForTitle(*this, *layout);
    ShowSyncBoxes();
}

void NetworkForm::ShowSyncBoxes() {
    autoSync_->setVisible(locking_->isChecked());
    minutesRow_->setVisible(locking_->isChecked());
}

NetworkBoxes NetworkForm::Boxes() const {
    return {locking_->isChecked(), autoSync_->isChecked(), minutes_->text().toStdString()};
}

NetworkChange RunNetworkConsiderations(QWidget* parent, Settings& settings) {
    NetworkForm form(settings, parent);
    form.adjustSize();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        form.move(screen->geometry().center() - form.rect().center());
    form.exec();
    return CloseNetworkConsiderations(settings, form.Boxes());
}

} // namespace kv::ui
