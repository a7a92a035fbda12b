// "Output Macros To File" offscreen: its boxes, its refusal, and the report it writes
// through the file dialog the test answers.

#include "ui/mainwin/OutputForm.h"

#include "engine/activation/HotKeys.h"
#include "platform/fake/RecordingPrompts.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kv;

namespace {

MacroRecord Macro(const std::string& nick, const char* key, Scope scope, const std::string& text) {
    MacroRecord r;
    r.nickname = nick;
    r.activation = static_cast<std::uint16_t>(HotKeyFromName(key).value());
    r.scope = static_cast<std::uint16_t>(scope);
    r.text = text;
    r.icon = scope == Scope::PopupMenu ? "MENU" : "MAIN";
    return r;
}

class OutputForm : public ::testing::Test {
protected:
    ui::OutputParts Parts() {
        return {prompts, [this] { return records; },
                [this] {
                    ++picked;
                    return target;
                },
                nullptr};
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempDir dir;
    fake::RecordingPrompts prompts;
    std::vector<MacroRecord> records = {Macro("Caf\xE9", "Ctrl+A", Scope::Global, "a<ENTER>"),
                                        Macro("Apps", "Ctrl+M", Scope::PopupMenu, "\x03")};
    std::string target;
    int picked = 0;
};

TEST_F(OutputForm, ShowsSixBoxesAllCheckedEveryTimeItIsShown) {
    ui::TDoOutput form(Parts());
    EXPECT_EQ(form.windowTitle(), "Output Macros To File");
    const std::pair<const char*, const char*> boxes[] = {
        {"HotKeyBox", "&Hot Key"}, {"NameBox", "&Name"},         {"WindowBox", "&Window"},
        {"TextBox", "&Text"},      {"ScheduleBox", "&Schedule"}, {"IconBox", "&Icon"}};
    for (const auto& [name, caption] : boxes) {
        ASSERT_NE(form.Box(name), nullptr) << name;
        EXPECT_EQ(form.Box(name)->text(), caption);
        form.Box(name)->setChecked(false);
    }
    form.show();
    for (const auto& [name, caption] : boxes)
        EXPECT_TRUE(form.Box(name)->isChecked()) << name;
    EXPECT_EQ(form.OkButton()->text(), "&Ok");
}

TEST_F(OutputForm, OnlyScheduleAndIconIsRefusedAndTheFormStaysOpen) {
    ui::TDoOutput form(Parts());
    form.show();
    for (const char* name : {"HotKeyBox", "NameBox", "WindowBox", "TextBox"})
        form.Box(name)->setChecked(false);
    form.Box("NameBox")->setFocus();
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, "Nothing has been checked for printing.  Please Correct.");
    EXPECT_EQ(prompts.Records()[0].caption, "Error");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.focusWidget(), form.Box("HotKeyBox"));
    EXPECT_EQ(picked, 0);
}

TEST_F(OutputForm, OkWritesTheCheckedLinesToTheChosenFile) {
    target = dir.File("macros.TXT");
    ui::TDoOutput form(Parts());
    form.show();
    form.Box("IconBox")->setChecked(false);
    form.Box("WindowBox")->setChecked(false);
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(prompts.Records().empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The menu has no text line; the report is UTF-8.
    EXPECT_EQ(Read(target), "Hot Key: Ctrl+A\nName: Caf\xC3\xA9\nText: a<ENTER>\n\n"
                            "Hot Key: Ctrl+M\nName: Apps\n\n");
}

TEST_F(OutputForm, ACancelledFileDialogWritesNothingAndAnUnwritableFileIsReported) {
    ui::TDoOutput cancelled(Parts());
    cancelled.show();
    QTest::mouseClick(cancelled.OkButton(), Qt::LeftButton);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(prompts.Records().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    target = dir.File("missing/folder/macros.TXT");
    ui::TDoOutput failing(Parts());
    failing.show();
    QTest::mouseClick(failing.OkButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, "Unable to create text file.");
    EXPECT_EQ(prompts.Records()[0].caption, "Error");
}

} // namespace
