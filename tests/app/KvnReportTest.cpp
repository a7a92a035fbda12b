// kvn report and kvn print, run as a user would run them; the PDF is read back with
// pdftotext (poppler-utils).

#include "engine/activation/HotKeys.h"
#include "engine/core/Limits.h"
#include "engine/core/MacroRecord.h"
#include "support/MacroFileBytes.h"
#include "support/RunKvn.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kv;
using test::RunKvn;
using test::ShellQuote;

namespace {

MacroRecord Macro(const char* key, const std::string& nick, const std::string& text,
                  Scope scope = Scope::Global, const std::string& scopeName = "") {
    MacroRecord r;
    r.activation = static_cast<std::uint16_t>(HotKeyFromName(key).value());
    r.nickname = nick;
    r.text = text;
    r.scope = static_cast<std::uint16_t>(scope);
    r.scopeName = scopeName;
    r.icon = "MAIN";
    return r;
}

std::string Output(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The text of each page of a PDF.
std::vector<std::string> Pages(const std::string& pdf) {
    const std::string text = Output("pdftotext -layout " + ShellQuote(pdf) + " - 2>/dev/null");
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(text.substr(from, ff - from));
    return pages;
}

class KvnReport : public ::testing::Test {
protected:
    void SetUp() override {
        MacroRecord system = Macro("Ctrl+Alt+Shift+W", "Activate Keyvane", "", Scope::System, "1");
        system.icon = "";
        MacroRecord timed = Macro("Ctrl+A", "Backup", "<LAUNCH:backup>");
        timed.activation = kActivationTimed;
        timed.schedule.kind = 2;
        timed.schedule.minutesPastHour = 5;
        timed.icon = "disk.ico";
        MacroRecord window =
            Macro("Ctrl+G", "Greeting", "Hello\r\nthere", Scope::Window, "Mail \xE9t\xE9");
        window.topMostOnly = 1;
        MacroRecord menu = Macro("Ctrl+M", "Apps", std::string("\x02\x00", 2), Scope::PopupMenu);
        menu.icon = "MENU";
        test::WriteMacroFile(File(), {window, system, menu, timed});
    }

    test::KvnResult Kvn(const std::string& args) { return RunKvn(dir.Path().string(), args); }
    std::string File() const { return dir.File("work.kvn"); }
    void Profile(const std::string& misc) {
        std::filesystem::create_directories(dir.Path() / "config");
        std::ofstream(dir.Path() / "config" / "KVDEF.INI") << "[Misc]\n" << misc;
    }

    test::TempDir dir;
};

TEST_F(KvnReport, PrintsEveryMacroInListOrderAndOnlyTheFieldsAsked) {
    Profile("Primary Sort=213\n"); // by nickname
    auto r = Kvn("report " + ShellQuote(File()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Icon: (None)\nHot Key: Ctrl+Alt+Shift+W\nName: Activate Keyvane\n"
                     "Scope: SYSTEM\n\n"
                     "Icon: (Default Menu Icon)\nHot Key: Ctrl+M\nName: Apps\n"
                     "Scope: Popup Menu\n\n"
                     "Icon: disk.ico\nTimed Macro\nName: Backup\nScope: GLOBAL\n"
                     "Schedule: Hourly at 5 minutes past the hour\nText: <LAUNCH:backup>\n\n"
                     "Icon: (Default Icon)\nHot Key: Ctrl+G\nName: Greeting\n"
                     "Window: Mail \xC3\xA9t\xC3\xA9, Top Most Only\nText: Hello\r\nthere\n\n");

    r = Kvn("report " + ShellQuote(File()) + " --fields name,schedule");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Name: Activate Keyvane\n\nName: Apps\n\n"
                     "Name: Backup\nSchedule: Hourly at 5 minutes past the hour\n\n"
                     "Name: Greeting\n\n");

    // Without a profile the list sorts by activation: hot keys by name, then Timed Macros.
    std::filesystem::remove(dir.Path() / "config" / "KVDEF.INI");
    r = Kvn("report " + ShellQuote(File()) + " --fields hotkey");
    EXPECT_EQ(r.out, "Hot Key: Ctrl+Alt+Shift+W\n\nHot Key: Ctrl+G\n\nHot Key: Ctrl+M\n\n"
                     "Timed Macro\n\n");
}

TEST_F(KvnReport, RefusesScheduleAndIconAloneAndUnknownFields) {
    auto r = Kvn("report " + ShellQuote(File()) + " --fields schedule,icon");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Error: Nothing has been checked for printing.  Please Correct."),
              std::string::npos)
        << r.err;

    r = Kvn("report " + ShellQuote(File()) + " --fields name,colour");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("colour"), std::string::npos);

    r = Kvn("report " + ShellQuote(dir.File("missing.kvn")));
    EXPECT_EQ(r.status, 1);
}

class KvnPrint : public KvnReport {
protected:
    void SetUp() override {
        if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        KvnReport::SetUp();
    }
};

TEST_F(KvnPrint, EachCopyIsANewPageHeadedWithTheFile) {
    const std::string pdf = dir.File("list.pdf");
    // As under cron or in a root shell: Qt's notice of the missing folder is not kvn's to show.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string kept = runtime ? runtime : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    auto r = Kvn("print " + ShellQuote(File()) + " --pdf " + ShellQuote(pdf) + " --copies 2");
    if (runtime)
        ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    for (const std::string& page : pages) {
        EXPECT_EQ(page.rfind("Macro File: " + File() + "\n", 0), 0u) << page;
        EXPECT_NE(page.find("Ctrl+G"), std::string::npos);
        EXPECT_NE(page.find("Greeting"), std::string::npos);
        EXPECT_NE(page.find("Window: Mail \xC3\xA9t\xC3\xA9 (Top Most Only)"), std::string::npos)
            << page;
        EXPECT_NE(page.find("Timed Macro"), std::string::npos);
        EXPECT_NE(page.find("Popup Menu"), std::string::npos);
    }
}

TEST_F(KvnPrint, ALongListRunsOnWithoutHeadingAndEveryCopyAgain) {
    std::vector<MacroRecord> records;
    for (int i = 0; i < 150; ++i) {
        MacroRecord m = Macro("Ctrl+A", "Macro " + std::to_string(1000 + i), "x");
        m.activation = kActivationTypeword;
        m.typeword = "t" + std::to_string(1000 + i);
        records.push_back(m);
    }
    test::WriteMacroFile(File(), records);
    const std::string pdf = dir.File("long.pdf");

    auto r = Kvn("print " + ShellQuote(File()) + " --pdf " + ShellQuote(pdf));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> one = Pages(pdf);
    ASSERT_GE(one.size(), 2u);
    EXPECT_NE(one[0].find("Macro File: "), std::string::npos);
    for (std::size_t p = 1; p < one.size(); ++p)
        EXPECT_EQ(one[p].find("Macro File: "), std::string::npos) << p;
    // Every macro once, in list order (by Typeword), none lost at a page break.
    std::string all;
    for (const std::string& page : one)
        all += page;
    std::size_t at = 0;
    for (int i = 0; i < 150; ++i) {
        const std::size_t next = all.find("Typeword: t" + std::to_string(1000 + i), at);
        ASSERT_NE(next, std::string::npos) << i;
        at = next;
    }

    r = Kvn("print " + ShellQuote(File()) + " --pdf " + ShellQuote(pdf) + " --copies 2");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> two = Pages(pdf);
    ASSERT_EQ(two.size(), 2 * one.size());
    for (std::size_t p = 0; p < two.size(); ++p)
        EXPECT_EQ(two[p].find("Macro File: ") != std::string::npos, p % one.size() == 0) << p;

    // A link planted at the output is replaced, not written through.
    const std::string victim = dir.File("victim");
    std::ofstream(victim) << "keep";
    std::filesystem::remove(pdf);
    std::filesystem::create_symlink(victim, pdf);
    ASSERT_EQ(Kvn("print " + ShellQuote(File()) + " --pdf " + ShellQuote(pdf)).status, 0);
    EXPECT_FALSE(std::filesystem::is_symlink(pdf));
    EXPECT_EQ(test::ReadAll(victim), "keep");

    EXPECT_NE(
        Kvn("print " + ShellQuote(File()) + " --pdf " + ShellQuote(pdf) + " --copies 0").status, 0);
}

} // namespace
