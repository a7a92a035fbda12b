#include "engine/mainwin/MacroReport.h"

#include "engine/activation/HotKeys.h"
#include "engine/core/Limits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kv;

namespace {

MacroRecord Macro(std::uint16_t activation, Scope scope, const std::string& nick,
                  const std::string& text = "", const std::string& scopeName = "") {
    MacroRecord r;
    r.activation = activation;
    r.scope = static_cast<std::uint16_t>(scope);
    r.nickname = nick;
    r.text = text;
    r.scopeName = scopeName;
    r.icon = "MAIN";
    return r;
}

std::uint16_t Key(const char* name) {
    return static_cast<std::uint16_t>(HotKeyFromName(name).value());
}

MacroRecord Typeword() {
    MacroRecord r = Macro(kActivationTypeword, Scope::Global, "Sig", "Best regards");
    r.typeword = "sg";
    r.icon = "MENU";
    return r;
}

MacroRecord Timed() {
    MacroRecord r = Macro(kActivationTimed, Scope::Global, "Backup", "<LAUNCH:backup>");
    r.schedule.kind = 6;
    r.schedule.intervalMinutes = 15;
    r.icon = "disk.ico";
    return r;
}

MacroRecord WindowTopMost() {
    MacroRecord r = Macro(Key("Ctrl+G"), Scope::Window, "Go", "go<ENTER>", "Editor");
    r.topMostOnly = 1;
    return r;
}

MacroRecord ProgramIfActive() {
    MacroRecord r = Macro(Key("Alt+P"), Scope::Program, "Pr", "p", "gedit");
    r.topMostOnly = 0;
    return r;
}

MacroRecord Popup() {
    MacroRecord r = Macro(Key("Ctrl+M"), Scope::PopupMenu, "Menu", std::string("\x05\x00", 2));
    r.icon = "MENU";
    return r;
}

MacroRecord System() {
    MacroRecord r = Macro(Key("Ctrl+Alt+Shift+W"), Scope::System, "Activate Keyvane", "", "1");
    r.icon = "";
    return r;
}

struct EntryCase {
    const char* what;
    MacroRecord rec;
    std::string lines;
};

TEST(MacroReport, EveryKindOfMacroGetsItsLinesWithAllBoxesChecked) {
    const EntryCase cases[] = {
        {"global hot key, default icon",
         Macro(Key("Ctrl+A"), Scope::Global, "Hello", "Hi<ENTER>\r\nthere"),
         "Icon: (Default Icon)\nHot Key: Ctrl+A\nName: Hello\nScope: GLOBAL\n"
         "Text: Hi<ENTER>\r\nthere\n\n"},
        {"Typeword, menu icon", Typeword(),
         "Icon: (Default Menu Icon)\nTypeword: sg\nName: Sig\nScope: GLOBAL\n"
         "Text: Best regards\n\n"},
        {"Timed Macro with its schedule", Timed(),
         "Icon: disk.ico\nTimed Macro\nName: Backup\nScope: GLOBAL\n"
         "Schedule: every 15 minutes\nText: <LAUNCH:backup>\n\n"},
        {"Window, Top Most Only", WindowTopMost(),
         "Icon: (Default Icon)\nHot Key: Ctrl+G\nName: Go\nWindow: Editor, Top Most Only\n"
         "Text: go<ENTER>\n\n"},
        {"Program, If Active", ProgramIfActive(),
         "Icon: (Default Icon)\nHot Key: Alt+P\nName: Pr\nProgram: gedit, If Active\nText: p\n\n"},
        {"Popup Menu has no text line", Popup(),
         "Icon: (Default Menu Icon)\nHot Key: Ctrl+M\nName: Menu\nScope: Popup Menu\n\n"},
        {"SYSTEM has no icon and no text", System(),
         "Icon: (None)\nHot Key: Ctrl+Alt+Shift+W\nName: Activate Keyvane\nScope: SYSTEM\n\n"},
    };
    for (const EntryCase& c : cases)
        EXPECT_EQ(MacroReportEntry(c.rec, OutputFields{}), c.lines) << c.what;
}

TEST(MacroReport, EachBoxAddsOnlyItsOwnLine) {
    struct Case {
        const char* what;
        OutputFields fields;
        std::string lines;
    };
    const MacroRecord timed = Timed();
    const Case cases[] = {
        {"hot key", {true, false, false, false, false, false}, "Timed Macro\n\n"},
        {"name", {false, true, false, false, false, false}, "Name: Backup\n\n"},
        {"window", {false, false, true, false, false, false}, "Scope: GLOBAL\n\n"},
        {"text", {false, false, false, true, false, false}, "Text: <LAUNCH:backup>\n\n"},
        {"name and schedule",
         {false, true, false, false, true, false},
         "Name: Backup\nSchedule: every 15 minutes\n\n"},
        {"text and icon",
         {false, false, false, true, false, true},
         "Icon: disk.ico\nText: <LAUNCH:backup>\n\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacroReportEntry(timed, c.fields), c.lines) << c.what;
    // A schedule belongs to Timed Macros only.
    EXPECT_EQ(MacroReportEntry(Typeword(), {false, true, false, false, true, false}),
              "Name: Sig\n\n");
}

TEST(MacroReport, OnlyScheduleAndIconIsNothingChecked) {
    EXPECT_TRUE(NothingChecked({false, false, false, false, true, true}));
    EXPECT_TRUE(NothingChecked({false, false, false, false, false, false}));
    EXPECT_FALSE(NothingChecked({false, false, false, true, false, false}));
    EXPECT_FALSE(NothingChecked({true, false, false, false, false, false}));
    EXPECT_STREQ(kNothingChecked, "Nothing has been checked for printing.  Please Correct.");
}

TEST(MacroReport, FollowsTheListOrderOfTheSortSettings) {
    const std::vector<MacroRecord> records = {System(), Timed(), WindowTopMost(), Typeword()};
    Settings byNickname;
    byNickname.primarySort = "213";
    const MacroList list = ListOfRecords(records, byNickname);
    const auto read = [&](int place, MacroRecord& rec) {
        rec = records[static_cast<std::size_t>(place - 1)];
        return true;
    };
    std::vector<std::string> names;
    for (const MacroRecord& r : ListedRecords(list, read))
        names.push_back(r.nickname);
    EXPECT_EQ(names, (std::vector<std::string>{"Activate Keyvane", "Backup", "Go", "Sig"}));

    // Scope order System, Window, ...: SYSTEM first, then the Window macro, then the rest.
    Settings byScope;
    byScope.primarySort = "312";
    byScope.scopeSort = "52341";
    names.clear();
    for (const MacroRecord& r : ListedRecords(ListOfRecords(records, byScope), read))
        names.push_back(r.nickname);
    EXPECT_EQ(names[0], "Activate Keyvane");
    EXPECT_EQ(names[1], "Go");

    const std::string report = MacroReport(ListedRecords(list, read), OutputFields{});
    EXPECT_EQ(report.find("Name: Activate Keyvane"), report.rfind("Name: Activate Keyvane"));
    EXPECT_LT(report.find("Name: Backup"), report.find("Name: Go"));
}

TEST(MacroReport, IsWrittenAsUtf8OverAPlantedLinkNotThroughIt) {
    test::TempDir dir;
    const std::string victim = dir.File("victim.txt");
    std::ofstream(victim) << "keep";
    const std::string target = dir.File("report.txt");
    std::filesystem::create_symlink(victim, target);

    ASSERT_EQ(WriteMacroReport(target, "Name: Caf\xE9\n\n", nullptr), std::nullopt);
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Name: Caf\xC3\xA9\n\n");
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");

    EXPECT_EQ(WriteMacroReport(dir.File("no/such/folder/r.txt"), "x", nullptr),
              std::optional<std::string>("Unable to create text file."));
}

} // namespace
