#include "ui/mainwin/OutputForm.h"

#include "ui/common/DialogButtons.h"
#include "ui/common/WindowFit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace kv::ui {
namespace {

struct BoxSpec {
    const char* name;
    const char* caption;
};
constexpr BoxSpec kBoxes[] = {
    {"HotKeyBox", "&Hot Key"}, {"NameBox", "&Name"},         {"WindowBox", "&Window"},
    {"TextBox", "&Text"},      {"ScheduleBox", "&Schedule"}, {"IconBox", "&Icon"},
};

} // namespace

TDoOutput::TDoOutput(OutputParts parts, QWidget* parent)
    : QDialog(parent), parts_(std::move(parts)) {
    setObjectName(QStringLiteral("TDoOutput"));
    setWindowTitle(QStringLiteral("Output Macros To File"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QCheckBox(QString::fromLatin1(kBoxes[i].caption));
        boxes_[i]->setObjectName(QString::fromLatin1(kBoxes[i].name));
        layout->addWidget(boxes_[i]);
    }
    const OkCancelButtons buttons = MakeOkCancel(this, &TDoOutput::OkButtonClick);
    ok_ = buttons.ok;
    layout->addLayout(buttons.row);
    RoomForTitle(*this, *layout);
}

QCheckBox* TDoOutput::Box(const char* name) const {
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

OutputFields TDoOutput::Fields() const {
    return {boxes_[0]->isChecked(), boxes_[1]->isChecked(), boxes_[2]->isChecked(),
            boxes_[3]->isChecked(), boxes_[4]->isChecked(), boxes_[5]->isChecked()};
}

void TDoOutput::showEvent(QShowEvent* event) {
    for (QCheckBox* box : boxes_)
        box->setChecked(true);
    QDialog::showEvent(event);
}

void TDoOutput::OkButtonClick() {
    const OutputFields fields = Fields();
    if (NothingChecked(fields)) {
        parts_.prompts.ShowMessage(kNothingChecked, "Error");
        boxes_[0]->setFocus();
        return;
    }
    // The choice is made: whatever the file dialog says, the form has done its part.
    accept();
    const std::string path = parts_.pickFile ? parts_.pickFile() : std::string();
    if (path.empty())
        return;
    if (const auto error =
            WriteMacroReport(path, MacroReport(parts_.listedRecords(), fields), parts_.durable))
        parts_.prompts.ShowMessage(*error, "Error");
}

void RunOutputDialog(QWidget* parent, OutputParts parts) {
    TDoOutput form(std::move(parts), parent);
    form.adjustSize();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        form.move(screen->geometry().center() - form.rect().center());
    form.exec();
}

} // namespace kv::ui
