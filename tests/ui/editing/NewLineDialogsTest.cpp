// Every editor opens a command dialog the same way: a new line's dialog shows the engine's
// new-line fields, the direct editor's and each wizard step's dialogs match it, labels follow
// the radio choice, and the buttons beside the fields act.

#include "ui/editing/CommandForm.h"
#include "ui/editing/TDoScripting.h"
#include "ui/editing/TDoWizard.h"
#include "ui/editing/TModHotKeys.h"

#include "engine/editing/DialogFields.h"
#include "engine/editing/ScriptCommands.h"
#include "engine/macrotext/DateTimeFormats.h"

#include "platform/fake/FakeWorld.h"
#include "platform/fake/RecordingPrompts.h"
#include "support/TempDir.h"
#include "ui/activation/QtPathChecks.h"
#include "ui/support/QStringPrinter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::ui;

namespace {

const DateTime kNow{2026, 12, 10, 9, 5, 7, 0};

// What the dialog shows: its checked choices, its filled fields with their labels, the
// format chosen.
std::string Snapshot(const CommandForm& f) {
    std::string s;
    for (const QWidget* w : f.findChildren<QWidget*>()) {
        const std::string name = w->objectName().toStdString();
        if (const auto* r = qobject_cast<const QRadioButton*>(w)) {
            if (r->isChecked())
                s += name + " ";
        } else if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
            if (c->isChecked())
                s += name + " ";
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (!e->text().isEmpty())
                s += name + "=" + e->text().toStdString() + " ";
        } else if (const auto* l = qobject_cast<const QListWidget*>(w)) {
            s += name + "=" + std::to_string(l->currentRow()) + " ";
        }
    }
    if (!s.empty())
        s.pop_back();
    return s;
}

std::string Label(const CommandForm& f, const char* field) {
    const auto* edit = f.findChild<QLineEdit*>(field);
    for (const QLabel* l : f.findChildren<QLabel*>())
        if (edit && l->buddy() == edit)
            return l->text().toStdString();
    return "(no label)";
}

class NewLineDialogs : public ::testing::Test {
protected:
    NewLineDialogs() {
        settings.lastDateFormat = 3;
        settings.suppressZerosInDate = false;
        settings.lastTimeFormat = 2;
        settings.suppressZerosInTime = true;
    }
    // The new line's dialog of `command` as it opens, and what "&Ok" makes of it untouched.
    std::pair<std::string, std::string> Open(Command command) {
        std::string shown = "(no dialog)";
        prompts.Clear();
        prompts.QueueAnswer(true); // a question goes back to the field
        const auto made = RunLineDialog(command, nullptr, Context(), nullptr, [&](CommandForm& f) {
            shown = Snapshot(f);
            f.OkButtonClick();
        });
        std::string outcome = made ? made->tag : std::string();
        if (!prompts.Records().empty())
            outcome = "!" + prompts.Records().back().text;
        return {shown, outcome};
    }
    CommandDialogContext Context() { return {prompts, paths, settings, kNow, &desktop}; }

    fake::RecordingPrompts prompts;
    const QtPathChecks paths;
    Settings settings;
    fake::Trace trace;
    fake::FakeWindows windows{trace};
    fake::FakeDesktop desktop{trace, windows};
};

TEST_F(NewLineDialogs, EveryDialogOpensOnTheEnginesNewLineFieldsFromEveryEditor) {
    for (int i = 2; i <= kCommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        const std::string name(CommandName(command));
        const auto fields = NewLineFields(command, settings);
        ASSERT_TRUE(fields) << name;
        // What the window makes of its controls untouched is what the engine makes of the
        // fields: the window shows them all.
        const CommandOutcome expected = ConfirmFields(*fields, paths);
        const auto* refusal = std::get_if<DialogRefusal>(&expected);
        EXPECT_EQ(Open(command).second,
                  refusal ? "!" + refusal->message.text : std::get<CommandResult>(expected).tag)
            << name;
    }
    // The direct editor's buttons open their dialogs as a new line of their first command.
    for (const DirectCommandEntry& e : DirectCommands()) {
        const std::optional<Command> first = NewLineCommand(e.command);
        if (!first)
            continue; // the symbol table makes no line
        std::string shown;
        RunCommandDialog(e.command, Context(), nullptr,
                         [&](CommandForm& f) { shown = Snapshot(f); });
        EXPECT_EQ(shown, Open(*first).first) << e.caption;
    }
}

TEST_F(NewLineDialogs, EachWizardStepOpensItsDialogWithItsPresetAndDefaults) {
    const std::vector<std::pair<const char*, std::string>> steps = {
        {"TextSpeed", "(no dialog)"},
        {"MouseSpeed", "MouseMove ToScreen NumClicks=1"},
        {"LaunchSpeed", "ActiveLaunch DelaySecs=0"},
        {"WebSpeed", "ProgPath=http://"},
        {"DateSpeed", "TheFormat=3 Days=0 Future"},
        {"TimeSpeed", "TheFormat=2 Suppress"},
        {"PauseSpeed", "BasicPause"},
        {"RemarkSpeed", ""},
        {"SpeedSpeed", "KeyboardSpeed Count=0"},
        {"DelaySpeed", "Seconds=1 DelSecs"},
        {"SizeSpeed", "CurrentWin ResizeWin"},
        {"MaxSpeed", "DoMinimize CurrentWin"},
        {"ClipSpeed", "CopyFile"},
        {"SoundSpeed", "WaveFile WaitFor"},
        {"DOSFileSpeed", "ChangeDir"},
        {"RepeatSpeed", "StartRepeat Count=1"},
    };
    std::string shown;
    TDoWizard wizard(
        prompts,
        [&](Command command) {
            shown = Open(command).first;
            return false; // as if cancelled: nothing asked
        },
        nullptr);
    for (const auto& [button, expected] : steps) {
        auto* b = wizard.findChild<QPushButton*>(button);
        ASSERT_TRUE(b) << button;
        shown = "(not opened)";
        b->click();
        EXPECT_EQ(shown, expected) << button;
    }
    EXPECT_EQ(wizard.findChildren<QPushButton*>().size(), steps.size() + 2); // Exit, Help
}

TEST_F(NewLineDialogs, FieldLabelsFollowTheChoice) {
    struct Row {
        DirectCommand dialog;
        const char* choice;
        const char* field;
        const char* label;
    };
    const Row rows[] = {
        {DirectCommand::Repeat, "StartRepeat", "Count", "Repeat Count"},
        {DirectCommand::Repeat, "RepeatCounter", "Count", "Counter Width"},
        {DirectCommand::Speed, "MouseSpeed", "Count", "Delay in Milliseconds"},
        {DirectCommand::Speed, "MacroSpeed", "Count", "Playback Factor"},
        {DirectCommand::SizePos, "ResizeWin", "TheWidth", "Width"},
        {DirectCommand::SizePos, "ResizeWin", "TheHeight", "Height"},
        {DirectCommand::SizePos, "PositionWin", "TheWidth", "Top"},
        {DirectCommand::SizePos, "PositionWin", "TheHeight", "Left"},
        {DirectCommand::FileCommands, "ChangeDir", "ProgPath", "Directory/Folder"},
        {DirectCommand::FileCommands, "DeleteFile", "ProgPath", "Text File Path/Name"},
        {DirectCommand::FileCommands, "CopyFile", "NewName", "New Name"},
    };
    for (const Row& row : rows) {
        RunCommandDialog(row.dialog, Context(), nullptr, [&](CommandForm& f) {
            // Away and back, so the label is the choice's and not the first one's.
            for (auto* r : f.findChildren<QRadioButton*>())
                if (r->objectName() != row.choice && r->objectName() != "CurrentWin" &&
                    r->objectName() != "SpecificWin")
                    r->setChecked(true);
            f.findChild<QRadioButton*>(row.choice)->setChecked(true);
            EXPECT_EQ(Label(f, row.field), row.label) << row.choice << " " << row.field;
        });
    }
}

TEST_F(NewLineDialogs, TestPlaysTheWaveFileAndEditOpensTheTextFileWhenTheyExist) {
    test::TempDir dir;
    const std::string wave = dir.File("ding.wav");
    const std::string text = dir.File("notes.txt");
    std::ofstream(wave) << "RIFF";
    std::ofstream(text) << "x";
    struct Row {
        DirectCommand dialog;
        const char* button;
        std::string path;
        std::string result; // the desktop's trace, or the message
    };
    const Row rows[] = {
        {DirectCommand::Sound, "TestButton", wave, "sound " + wave},
        {DirectCommand::Sound, "TestButton", "/no/such.wav",
         "Specified WAV File does not exist.  Please correct."},
        {DirectCommand::LoadText, "EditButton", text, "launch " + text},
        {DirectCommand::LoadText, "EditButton", "/no/such.txt",
         "Specified Path and Program does not exist.  Unable to open text file."},
    };
    for (const Row& row : rows) {
        trace.Clear();
        prompts.Clear();
        const auto made = RunCommandDialog(row.dialog, Context(), nullptr, [&](CommandForm& f) {
            f.findChild<QLineEdit*>("ProgPath")->setText(QString::fromStdString(row.path));
            f.findChild<QPushButton*>(row.button)->click();
        });
        EXPECT_FALSE(made) << row.path; // the dialog stays open
        const std::vector<std::string> said =
            prompts.Records().empty() ? trace.Lines()
                                      : std::vector<std::string>{prompts.Records().front().text};
        EXPECT_EQ(said, std::vector<std::string>{row.result}) << row.path;
    }
}

TEST_F(NewLineDialogs, TheTextEditorsSymbolsButtonInsertsTheSymbolTablesChoice) {
    std::vector<DirectCommand> opened;
    DirectEditorParts parts{{prompts, [] { return kNow; }, {}, {}, "", {}}, [&](DirectCommand c) {
                                opened.push_back(c);
                                return std::string("\xE9");
                            }};
    TModHotKeys editor(parts, {}, nullptr, "ab", nullptr);
    editor.findChild<QPushButton*>("SymbolsButton")->click();
    EXPECT_EQ(opened, std::vector<DirectCommand>{DirectCommand::Symbols});
    EXPECT_EQ(editor.Text()->toPlainText(), QString::fromUtf8("\u00E9ab")); // at the caret
}

TEST_F(NewLineDialogs, TheScriptingEditorKeepsItsPlaceAndSizeInTheSettings) {
    settings.scriptWidth = 700;
    settings.scriptHeight = 500;
    settings.scriptLeft = 30;
    settings.scriptTop = 40;
    ScriptingParts parts{{prompts, [] { return kNow; }, {}, {}, "", {}}, {}, {}, &settings};
    MacroRecord rec;
    TDoScripting editor(parts, {}, rec);
    EXPECT_EQ(editor.size(), QSize(700, 500));
    EXPECT_EQ(editor.pos(), QPoint(30, 40));
    editor.resize(720, 520);
    editor.move(50, 60);
    editor.reject();
    EXPECT_EQ(settings.scriptWidth, 720);
    EXPECT_EQ(settings.scriptHeight, 520);
    EXPECT_EQ(settings.scriptLeft, 50);
    EXPECT_EQ(settings.scriptTop, 60);
}

} // namespace
