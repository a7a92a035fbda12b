#pragma once
// `TDoOutput` ("Output Macros To File"): which properties of every macro go into the text
// report, then the file it is written to. The engine writes the lines; the form only
// collects the choice.

#include "engine/core/MacroRecord.h"
#include "engine/mainwin/MacroReport.h"
#include "engine/ports/DurableFiles.h"
#include "engine/ports/Prompts.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;

namespace kv::ui {

struct OutputParts {
    Prompts& prompts;
    // The listed macros' records in list order, read when the report is written.
    std::function<std::vector<MacroRecord>()> listedRecords;
    // The file dialog, replaceable in tests: a Windows-1252 path, empty when cancelled.
    std::function<std::string()> pickFile;
    DurableFiles* durable = nullptr; // how the report is written (none: plainly)
};

class TDoOutput : public QDialog {
    Q_OBJECT
public:
    explicit TDoOutput(OutputParts parts, QWidget* parent = nullptr);

    // "HotKeyBox", "NameBox", "WindowBox", "TextBox", "ScheduleBox", "IconBox".
    QCheckBox* Box(const char* name) const;
    QPushButton* OkButton() const { return ok_; }
    OutputFields Fields() const;

    void OkButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    OutputParts parts_;
    std::array<QCheckBox*, 6> boxes_{};
    QPushButton* ok_ = nullptr;
};

// Shows the dialog centred on the screen.
void RunOutputDialog(QWidget* parent, OutputParts parts);

} // namespace kv::ui
