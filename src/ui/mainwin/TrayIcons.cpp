#include "ui/mainwin/TrayIcons.h"

#include "ui/QtPrompts.h"
#include "ui/common/IconFiles.h"
#include "ui/common/Icons.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace kv::ui {
namespace {

// The tray cuts tips at 63 characters.
QString ToolTip(const std::string& text) {
    return FromAnsi(text).left(63);
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

} // namespace

TrayIcons::TrayIcons(QObject* parent) : QObject(parent), popup_(std::make_unique<QMenu>()) {
    popup_->setObjectName(QStringLiteral("MyPopUp"));
    connect(popup_->addAction(QStringLiteral("&Open")), &QAction::triggered, this,
            &TrayIcons::OpenRequested);
    help_ = popup_->addAction(QStringLiteral("&Help"));
    connect(help_, &QAction::triggered, this, &TrayIcons::HelpRequested);
    popup_->addSeparator();
    connect(popup_->addAction(QStringLiteral("&Terminate and Unload")), &QAction::triggered, this,
            &TrayIcons::TerminateRequested);

    program_ = new QSystemTrayIcon(ProgramIcon(), this);
    program_->setToolTip(QStringLiteral("Keyvane"));
    program_->setContextMenu(popup_.get());
    connect(program_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    emit OpenRequested();
                if (reason == QSystemTrayIcon::Context && OnWayland())
                    ShowPopupOnWayland();
            });

    recording_ = new QSystemTrayIcon(RecordingIcon(), this);
    recording_->setToolTip(QStringLiteral("Macro Is Recording"));
    connect(recording_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Context)
                    emit StopCaptureRequested();
            });
}

void TrayIcons::ShowPopupOnWayland() {
    // A Wayland tray that cannot show the icon's menu itself (swaybar) asks the icon to. A
    // popup needs a window of Keyvane's that the user just clicked, which a tray icon is not,
    // so the menu comes as a small window of its own; its fixed size makes the desktop float
    // it rather than tile it.
    popup_->setFixedSize(popup_->sizeHint());
    popup_->popup(QCursor::pos());
    popup_->activateWindow();
}

TrayIcons::~TrayIcons() {
    ClearMenuTaskIcon();
}

bool TrayIcons::Supported() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcons::SetProgramIconActive(bool on) {
    program_->setVisible(on && Supported());
}

bool TrayIcons::ProgramIconActive() const {
    return program_->isVisible();
}

void TrayIcons::SetRecording(bool on) {
    recording_->setVisible(on && Supported());
}

bool TrayIcons::Recording() const {
    return recording_->isVisible();
}

void TrayIcons::ClearMenuTaskIcon() {
    for (QSystemTrayIcon* icon : menuIcons_) {
        icon->hide();
        icon->deleteLater();
    }
    menuIcons_.clear();
}

void TrayIcons::DoMenuTaskIcon(const std::vector<MenuTaskIcon>& icons) {
    ClearMenuTaskIcon();
    for (const MenuTaskIcon& m : icons) {
        QIcon picture = LoadIconFile(QString::fromStdString(m.iconFile));
        if (picture.isNull())
            picture = MenuIcon(); // a file that is no icon shows the built-in one
        auto* icon = new QSystemTrayIcon(picture, this);
        icon->setToolTip(ToolTip(m.toolTip));
        const int place = m.place;
        connect(icon, &QSystemTrayIcon::activated, this,
                [this, place](QSystemTrayIcon::ActivationReason reason) {
                    // Either button shows the menu: a tray icon's left click is what
                    // most desktops here offer first.
                    if (reason == QSystemTrayIcon::Context || reason == QSystemTrayIcon::Trigger)
                        emit MenuIconClicked(place);
                });
        icon->setVisible(Supported());
        menuIcons_.push_back(icon);
    }
}

} // namespace kv::ui
