// "Import Macros" and "Export Macros" offscreen, with their file dialogs answered by the
// test.

#include "ui/mainwin/ImportExportForms.h"

#include "engine/activation/HotKeys.h"
#include "support/MacroFileBytes.h"
#include "support/TempMacroFile.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace kv;

namespace {

MacroRecord Macro(const std::string& nick, const char* hotKey, Scope scope) {
    MacroRecord r;
    r.nickname = nick;
    r.activation = static_cast<std::uint16_t>(HotKeyFromName(hotKey).value());
    r.scope = static_cast<std::uint16_t>(scope);
    r.scopeName = scope == Scope::System ? "1" : "";
    r.text = nick;
    return r;
}

class ImportExportForms : public ::testing::Test, protected test::TempMacroFile {
protected:
    void SetUp() override {
        settings.currentFile = dir.File("work.kvn");
        test::WriteMacroFile(settings.currentFile, {Macro("", "Ctrl+Alt+Shift+W", Scope::System),
                                                    Macro("Mail", "Ctrl+M", Scope::Global),
                                                    Macro("Note", "Ctrl+N", Scope::Window)});
        file.LoadMacroFile(settings.currentFile);
    }
    ui::ImportExportParts Parts() {
        return {settings,
                block,
                file,
                prompts,
                clock,
                [this] { return source; },
                [this] { return target; }};
    }
    static std::vector<std::string> Rows(QTreeWidget* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const auto* item = list->topLevelItem(i);
            rows.push_back(
                (item->text(0) + "|" + item->text(1) + "|" + item->text(2)).toStdString());
        }
        return rows;
    }
    std::string source, target;
};

TEST_F(ImportExportForms, ImportListsTheSourceAndAppendsWhatIsMarked) {
    const std::string other = dir.File("other.KVN");
    test::WriteMacroFile(other, {Macro("", "Ctrl+Alt+Shift+W", Scope::System),
                                 Macro("Clash", "Ctrl+M", Scope::Global),
                                 Macro("Fresh", "Ctrl+F", Scope::Global)});
    ui::TMyImport dialog(Parts());
    for (const char* name : {"Ok", "SelectAll", "Clear"})
        EXPECT_TRUE(dialog.Button(name)->isHidden()) << name;
    source = other;
    dialog.OpenFileClick();
    EXPECT_FALSE(dialog.Button("Ok")->isHidden());
    EXPECT_EQ(Rows(dialog.List()),
              (std::vector<std::string>{"Ctrl+M|Clash|GLOBAL", "Ctrl+F|Fresh|GLOBAL"}));

    // The clashing one alone: warned about, unmarked, nothing left to import.
    dialog.List()->topLevelItem(0)->setSelected(true);
    dialog.OkClick();
    EXPECT_FALSE(dialog.List()->topLevelItem(0)->isSelected());
    ASSERT_EQ(prompts.Records().size(), 2u);
    EXPECT_EQ(prompts.Records()[1].caption, "Error");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    prompts.Clear();
    prompts.QueueAnswer(true);
    QTest::mouseClick(dialog.Button("SelectAll"), Qt::LeftButton);
    dialog.OkClick();
    EXPECT_TRUE(dialog.Imported());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The load put the three missing SYSTEM macros after the file's own.
    EXPECT_EQ(block.MacroCount(), 7);
    EXPECT_EQ(settings.names.nickname[7], "Fresh");
}

TEST_F(ImportExportForms, ExportWritesTheMarkedMacrosIntoANewFile) {
    ui::TMyExport dialog(Parts());
    EXPECT_EQ(Rows(dialog.List()),
              (std::vector<std::string>{"Ctrl+M|Mail|GLOBAL", "Ctrl+N|Note|"}));
    dialog.SaveFileClick();
    EXPECT_EQ(prompts.Records().back().text, kNothingToExport);

    QTest::mouseClick(dialog.Button("SelectAll"), Qt::LeftButton);
    QTest::mouseClick(dialog.Button("Clear"), Qt::LeftButton);
    dialog.List()->topLevelItem(1)->setSelected(true);
    target = settings.currentFile;
    dialog.SaveFileClick();
    EXPECT_TRUE(prompts.Records().back().text.starts_with("The export file cannot be"));
    target = dir.File("out.kvn");
    dialog.SaveFileClick();
    EXPECT_EQ(prompts.Records().back(), (fake::PromptRecord{"message", "Export Complete", "ok"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(test::ReadBytes(target).size(), kRecordSize);
}

} // namespace
