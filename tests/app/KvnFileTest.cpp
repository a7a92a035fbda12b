// kvn new, list, show and add, run as a user would run them.

#include "engine/core/MacroRecord.h"
#include "support/RunKvn.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kv;
using test::RunKvn;
using test::ShellQuote;

namespace {

class KvnFile : public ::testing::Test {
protected:
    test::KvnResult Kvn(const std::string& args) { return RunKvn(dir.Path().string(), args); }
    std::string File() const { return ShellQuote(dir.File("work.kvn")); }

    test::TempDir dir;
};

TEST_F(KvnFile, NewCreatesTheFourSystemMacrosAndListShowsThem) {
    auto r = Kvn("new " + File());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::filesystem::file_size(dir.File("work.kvn")), 4 * kRecordSize);

    r = Kvn("list " + File());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\tCtrl+Alt+Shift+W\tActivate Keyvane\tSYSTEM\ton\n"
                     "2\tCtrl+Alt+Shift+X\tStart / Stop Capture\tSYSTEM\ton\n"
                     "3\tCtrl+Alt+Shift+Y\tResume Pause\tSYSTEM\ton\n"
                     "4\tCtrl+Alt+Shift+Z\tMenu of Macros for Top Most Window\tSYSTEM\ton\n");

    // new on an existing complete file changes nothing.
    const auto before = test::ReadBytes(dir.File("work.kvn"));
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    EXPECT_EQ(test::ReadBytes(dir.File("work.kvn")), before);
}

TEST_F(KvnFile, AddAppendsMacrosThatListAndShowReadBack) {
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    auto r = Kvn("add " + File() + " -n Greeting -k Ctrl+G -t " + ShellQuote("Caf\xC3\xA9<ENTER>"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "5\n");
    r = Kvn("add " + File() + " -n Sig -w sig --scope window --scope-name Mail --if-running -t x");
    ASSERT_EQ(r.status, 0) << r.err;
    r = Kvn("add " + File() + " -n Tick --timed --scope program --scope-name gedit --off -t t");
    ASSERT_EQ(r.status, 0) << r.err;

    r = Kvn("list " + File());
    EXPECT_NE(r.out.find("5\tCtrl+G\tGreeting\tGLOBAL\ton\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("6\tsig\tSig\tWindow: Mail\ton\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("7\tTimed Macro\tTick\tProgram: gedit\toff\n"), std::string::npos);

    r = Kvn("show " + File() + " 5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Nickname: Greeting\n"), std::string::npos);
    EXPECT_NE(r.out.find("Activation: 6 (Ctrl+G)\n"), std::string::npos);
    EXPECT_NE(r.out.find("Top Most Only: 1\n"), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.rfind("Text: ")), "Text: Caf\xC3\xA9<ENTER>\n");

    // The record on disk holds Windows-1252, not UTF-8.
    const auto bytes = test::ReadBytes(dir.File("work.kvn"));
    EXPECT_EQ(bytes[4 * kRecordSize + 100 + 3], 0xE9);
    EXPECT_EQ(Kvn("show " + File() + " 6").out.find("Top Most Only: 0\n") != std::string::npos,
              true);
}

TEST_F(KvnFile, AddMakesTheDialogsChecks) {
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    auto r = Kvn("add " + File() + " -w " + ShellQuote("it's"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The Typeword name has invalid characters in it."), std::string::npos);

    r = Kvn("add " + File() + " -k Ctrl+Alt+Shift+W -t x"); // a SYSTEM macro's key
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is already in use by a macro"), std::string::npos) << r.err;

    r = Kvn("add " + File() + " -k Ctrl+Alt+Shift+W --scope window --scope-name Edit -t x");
    EXPECT_EQ(r.status, 0) << r.err; // a window macro may share it

    r = Kvn("add " + File() + " -k No+Such+Key -t x");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown hot key name"), std::string::npos);

    r = Kvn("add " + File() + " -k Win+D -t x");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("may be used internally"), std::string::npos);
    EXPECT_EQ(Kvn("add " + File() + " -k Win+D -t x --yes").status, 0);

    r = Kvn("add " + File() + " --scope window -w abc -t x");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No window title has been entered.  Please correct."), std::string::npos);

    EXPECT_EQ(Kvn("add " + File() + " -t x").status, 2); // no activation: a usage error
    EXPECT_EQ(Kvn("add " + ShellQuote(dir.File("missing.kvn")) + " --timed").status, 1);
}

TEST_F(KvnFile, AddSchedulesTimedMacrosWithTheScheduleDialogsChecks) {
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    auto r = Kvn("add " + File() + " -n Often --every 7 -t x");
    ASSERT_EQ(r.status, 0) << r.err;
    r = Kvn("show " + File() + " 5");
    EXPECT_NE(r.out.find("Activation: 10000 (Timed Macro)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Schedule kind: 6\n"), std::string::npos);
    EXPECT_NE(r.out.find("Schedule interval minutes: 7\n"), std::string::npos);

    r = Kvn("add " + File() + " -n Evening --daily 9:05PM -t x");
    ASSERT_EQ(r.status, 0) << r.err;
    r = Kvn("show " + File() + " 6");
    EXPECT_NE(r.out.find("Schedule kind: 3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Schedule hour: 9\nSchedule minute: 5\nSchedule PM: 1"),
              std::string::npos);

    r = Kvn("add " + File() + " --every 0 -t x");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Invalid minutes specified.  Must be between 1 and 720."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Kvn("add " + File() + " --every 5 -k Ctrl+Alt+N -t x").status, 2);
    EXPECT_EQ(Kvn("list " + File()).out.find("\n7\t"), std::string::npos); // nothing added
}

TEST_F(KvnFile, AddRefusesTheFiveHundredAndFirstMacro) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 500; ++i) {
        MacroRecord m;
        m.nickname = "m";
        m.activation = 10000;
        m.scope = static_cast<std::uint16_t>(i < 4 ? 5 : 1);
        m.scopeName = i < 4 ? std::string(1, static_cast<char>('1' + i)) : "";
        const auto b = m.Pack();
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    test::WriteBytes(dir.File("work.kvn"), bytes);
    const auto r = Kvn("add " + File() + " --timed");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Maximum number of hot keys has been reached.  Add not allowed."),
              std::string::npos);
    EXPECT_EQ(test::ReadBytes(dir.File("work.kvn")), bytes);
    // An import into the full file, answered yes, brings nothing and says so.
    const std::string other = ShellQuote(dir.File("other.kvn"));
    ASSERT_EQ(Kvn("new " + other).status, 0);
    ASSERT_EQ(Kvn("add " + other + " -n One -w one -t one").status, 0);
    const auto imported = Kvn("import " + File() + " " + other + " --all --yes");
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.out, "");
    EXPECT_NE(imported.err.find("nothing was imported"), std::string::npos) << imported.err;
    EXPECT_EQ(test::ReadBytes(dir.File("work.kvn")), bytes);
}

TEST_F(KvnFile, ErrorsAreOneLineWithStatusOne) {
    auto r = Kvn("list " + ShellQuote(dir.File("missing.kvn")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_EQ(r.err.rfind("kvn: ", 0), 0u);

    ASSERT_EQ(Kvn("new " + File()).status, 0);
    r = Kvn("show " + File() + " 9");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no macro at place 9"), std::string::npos);

    EXPECT_EQ(Kvn("frobnicate").status, 2);
    EXPECT_EQ(Kvn("show " + File() + " notanumber").status, 2);
}

TEST_F(KvnFile, ListReportsDamageWithoutChangingTheFile) {
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    auto bytes = test::ReadBytes(dir.File("work.kvn"));
    bytes.resize(bytes.size() + 17, 0x42);
    test::WriteBytes(dir.File("work.kvn"), bytes);
    const auto r = Kvn("list " + File());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("17 bytes"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(dir.File("work.kvn")), bytes);
}

TEST_F(KvnFile, AddMenuStoresItsOptionsAndItemsAndShowPrintsThem) {
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    for (const char* key : {"Ctrl+1", "Ctrl+2", "Ctrl+3"})
        ASSERT_EQ(Kvn("add " + File() + " -k " + key + " -t x").status, 0);
    // A GLOBAL macro on Ctrl+G: a menu cannot take that key.
    ASSERT_EQ(Kvn("add " + File() + " -k Ctrl+G -t g").status, 0); // place 8

    struct Case {
        std::string args;
        int status;
        std::string expect; // in the output (status 0) or the errors
    };
    const std::vector<Case> cases = {
        {"-n Tools -k Ctrl+M --menu 7,5,6", 0, "Menu options: N30\nMenu items: 7 5 6\n"},
        {"-k Ctrl+N --menu 5 --menu-tray --menu-mode icons --icon-size 48", 0,
         "Menu options: Y23\nMenu items: 5\n"},
        {"-k Ctrl+O --menu '' --menu-mode first", 0, "Menu options: N10\nMenu items: \n"},
        // A menu may hold another menu (place 9).
        {"-k Ctrl+P --menu 9,8", 0, "Menu items: 9 8\n"},
        {"-k Ctrl+Q --menu 2", 1, "is a SYSTEM macro"},
        {"-k Ctrl+Q --menu 5,40", 1, "the menu names place 40"},
        {"-k Ctrl+Q --menu 5,5", 1, "twice"},
        {"-k Ctrl+Q --menu 5,x", 1, "is no place"},
        {"-k Ctrl+Q --menu 5,", 1, "a place is missing"},
        {"-k Ctrl+G --menu 5", 1,
         "Selected Hot Key is already either a GLOBAL or Popup Menu Hot "
         "Key.  Hot Key cannot be added."},
        {"-k Ctrl+M --menu 5", 1, "Selected Hot Key is already either"},
        {"-k Win+R --menu 5", 1, "pass --yes"},
        {"--menu 5", 2, ""},
        {"-k Ctrl+Q --menu 5 -t text", 2, ""},
        {"-k Ctrl+Q --menu 5 --scope window", 2, ""},
        {"-k Ctrl+Q --menu 5 --icon-size 20", 2, ""},
        {"-k Ctrl+Q --menu-tray", 2, ""},
    };
    int place = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto before = test::ReadBytes(dir.File("work.kvn"));
        auto r = Kvn("add " + File() + " " + c.args);
        ASSERT_EQ(r.status, c.status) << r.err;
        if (c.status != 0) {
            EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
            EXPECT_EQ(test::ReadBytes(dir.File("work.kvn")), before);
            continue;
        }
        EXPECT_EQ(r.out, std::to_string(++place) + "\n");
        r = Kvn("show " + File() + " " + std::to_string(place));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Scope: 4 (Popup Menu)\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Icon: MENU\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Text:"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
    }
    EXPECT_NE(Kvn("list " + File()).out.find("9\tCtrl+M\tTools\tPopup Menu\ton\n"),
              std::string::npos);
}

// With the profile's Network Mode on, kvn add takes the shared file's lock as Keyvane does:
// it raises the counter after a change, is refused while another copy holds a live lock,
// waits for it with --wait, and two loops of adds at once lose nothing.
TEST_F(KvnFile, AddHonoursTheLockOfASharedFile) {
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    ASSERT_EQ(Kvn("add " + File() + " -k Ctrl+1 -t a").status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("work.MAS"))); // Network Mode off

    std::filesystem::create_directories(dir.File("config"));
    std::ofstream(dir.File("config/KVDEF.INI")) << "[Network]\nNetwork Mode=Yes\n";
    ASSERT_EQ(Kvn("add " + File() + " -k Ctrl+2 -t b").status, 0);
    auto sync = test::ReadBytes(dir.File("work.MAS"));
    ASSERT_EQ(sync.size(), 14u);
    EXPECT_EQ(sync[0], 2); // made at 1, raised by the change
    EXPECT_EQ(sync[4], 2); // free
    const auto before = test::ReadBytes(dir.File("work.kvn"));

    // A sync file torn by a crash: the reason, not "in use".
    ::truncate(dir.File("work.MAS").c_str(), 7);
    auto r = Kvn("add " + File() + " -k Ctrl+3 -t c");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is damaged: it holds 7 of its 14 bytes"), std::string::npos) << r.err;

    // Another copy holds the lock and is alive: add and import are refused.
    const std::string locked("\x07\0\0\0\x01\0\0\0\0\0\0\0\0\0", 14);
    std::ofstream(dir.File("work.MAS"), std::ios::binary) << locked;
    for (const std::string& verb : {"add " + File() + " -k Ctrl+3 -t c",
                                    "import " + File() + " " + File() + " --all --yes"}) {
        r = Kvn(verb);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Error: Macro File in use by another user.  Please try again later.\n");
    }
    EXPECT_EQ(test::ReadBytes(dir.File("work.kvn")), before);

    // It frees the lock, having changed the file, half a second later.
    const std::string freed("\x08\0\0\0\x02\0\0\0\0\0\0\0\0\0", 14);
    std::ofstream(dir.File("freed"), std::ios::binary) << freed;
    r = Kvn("add " + File() + " -k Ctrl+3 -t c --wait 10 & sleep 0.5; mv " +
            ShellQuote(dir.File("freed")) + " " + ShellQuote(dir.File("work.MAS")) + "; wait");
    EXPECT_EQ(r.out, "7\n") << r.err;
    EXPECT_EQ(test::ReadBytes(dir.File("work.MAS"))[0], 9);

    // Two loops of 15 adds each, at once.
    const std::string loop = "for i in $(seq 15); do " + ShellQuote(KVN_PATH) + " add " + File() +
                             " -w t$0$i -t x --wait 30 >/dev/null || echo failed; done";
    r = Kvn("hotkeys >/dev/null; KEYVANE_HOME=" + ShellQuote(dir.Path().string()) + " sh -c " +
            ShellQuote(loop) + " a & KEYVANE_HOME=" + ShellQuote(dir.Path().string()) + " sh -c " +
            ShellQuote(loop) + " b; wait");
    EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(std::filesystem::file_size(dir.File("work.kvn")), 37 * kRecordSize);
    EXPECT_EQ(test::ReadBytes(dir.File("work.MAS"))[0], 39);
}

// kvn export and import: a round trip through a new file, the places as the import lists
// them, the clash warning and --yes, and the refusals.
TEST_F(KvnFile, ExportAndImportCarryMacrosBetweenFiles) {
    const std::string other = ShellQuote(dir.File("other.kvn"));
    const std::string out = ShellQuote(dir.File("out.kvn"));
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    ASSERT_EQ(Kvn("new " + other).status, 0);
    ASSERT_EQ(Kvn("add " + File() + " -n One -k Ctrl+1 -t one").status, 0);
    ASSERT_EQ(Kvn("add " + File() + " -n Two -w two -t two").status, 0);
    ASSERT_EQ(Kvn("add " + other + " -n Mine -k Ctrl+1 -t mine").status, 0);

    struct Case {
        std::string args;
        int status;
        std::string out, err; // err: a part of standard error
    };
    // An older macro file's launch with a parameter part.
    std::string older(5141, '\0');
    older.replace(0, 5, std::string(1, 4) + "Edit");
    older[82] = 0x10; // 10000: timed
    older[83] = 0x27;
    older[84] = 1;
    const std::string launch = "<LAUNCH> gedit<PARAM>/tmp/notes";
    older.replace(90, launch.size(), launch);
    std::ofstream(dir.File("old.KV2"), std::ios::binary) << older;

    const std::vector<Case> cases = {
        // Each once, in list order.
        {"export " + File() + " --to " + out + " --place 6 --place 5 --place 6", 0, "", ""},
        {"export " + File() + " --to " + out + " --all", 1, "", "exists; pass --force"},
        {"export " + File() + " --to " + File() + " --all --force", 1, "",
         "cannot be the current macro file"},
        {"export " + File() + " --to " + out + " --place 2 --force", 1, "", "SYSTEM macro"},
        {"export " + File() + " --to " + out, 2, "", "--place or --all"},
        {"import " + other + " " + out + " --place 1", 1, "",
         "Warning: A Global Hot Key for Ctrl+1 already exists.  This macro will not be "
         "imported.\nError: No macros are flagged for import."},
        {"import " + other + " " + out + " --all", 1, "", "pass --yes"},
        {"import " + other + " " + out + " --all --yes", 0, "6\n", "Continue import anyway?"},
        {"import " + other + " " + out + " --place 3", 1, "", "no macro at place 3 (it lists 2)"},
        {"import " + other + " " + ShellQuote(dir.File("old.KV2")) + " --place 1", 0, "7\n", ""},
        {"import " + other + " " + ShellQuote(dir.File("x.txt")) + " --all", 1, "",
         "Error: Improper file type selected.  Please choose a different file.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = Kvn(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    const auto listed = Kvn("list " + other).out;
    EXPECT_NE(listed.find("5\tCtrl+1\tMine\tGLOBAL\ton\n6\ttwo\tTwo\tGLOBAL\ton\n"),
              std::string::npos)
        << listed;
    const auto shown = Kvn("show " + other + " 6").out;
    EXPECT_EQ(shown.substr(shown.rfind("Text")), "Text: two\n");
    const auto launched = Kvn("show " + other + " 7").out;
    EXPECT_EQ(launched.substr(launched.rfind("Text")), "Text: <CHDIR:/tmp/notes><LAUNCH:gedit>\n");
}

// Two scripts adding macros to one file at once, without Network Mode: every macro arrives
// whole.
TEST_F(KvnFile, TwoScriptsAddingAtOnceLoseNothing) {
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    const std::string loop = "for i in $(seq 40); do " + ShellQuote(KVN_PATH) + " add " + File() +
                             " -w t$0$i -t x >/dev/null || echo failed; done";
    const std::string home = "KEYVANE_HOME=" + ShellQuote(dir.Path().string());
    const auto r = Kvn("hotkeys >/dev/null; " + home + " sh -c " + ShellQuote(loop) + " a & " +
                       home + " sh -c " + ShellQuote(loop) + " b; wait");
    EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(std::filesystem::file_size(dir.File("work.kvn")), 84 * kRecordSize);
    const auto listed = Kvn("list " + File()).out;
    for (const char* last : {"\tta40\t", "\ttb40\t", "\tta1\t", "\ttb1\t"})
        EXPECT_NE(listed.find(last), std::string::npos) << last;
}

// Names that are no macro file: a folder, a pipe (which would make an open wait for a
// writer forever), a device, a loop of links. Each is refused at once with the reason and
// nothing is created or changed; a sparse file of 3 GB lists its 500 macros without being
// read through.
TEST_F(KvnFile, HostileFileNamesAreRefusedAtOnceAndHugeFilesAreNotReadThrough) {
    const std::string d = dir.Path().string();
    ASSERT_EQ(std::system(("mkdir '" + d + "/folder.kvn' && mkfifo '" + d +
                           "/pipe.kvn' && ln -s '" + d + "/a.kvn' '" + d + "/b.kvn' && ln -s '" +
                           d + "/b.kvn' '" + d + "/a.kvn' && truncate -s 3G '" + d + "/big.kvn'")
                              .c_str()),
              0);
    const struct {
        std::string name, reason;
    } hostile[] = {
        {d + "/folder.kvn", "Is a directory"},
        {d + "/pipe.kvn", "it is not a file"},
        {"/dev/zero", "it is not a file"},
        {d + "/a.kvn", "Too many levels of symbolic links"},
    };
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.name);
        for (const std::string& verb :
             {"timeout 10 " + ShellQuote(KVN_PATH) + " list ",
              "timeout 10 " + ShellQuote(KVN_PATH) + " add --timed -t x "}) {
            const auto r = Kvn("hotkeys >/dev/null; " + verb + ShellQuote(h.name));
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find(h.reason), std::string::npos) << r.err;
        }
    }
    const auto r = Kvn("list " + ShellQuote(d + "/big.kvn"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 500);
    EXPECT_NE(r.err.find("holds 623664 macros; Keyvane loads the first 500"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(d + "/big.kvn"), 3ULL << 30);
    EXPECT_FALSE(std::filesystem::exists(d + "/pipe.kvn.lock"));

    // The same names as a macro's text file: refused at once, the macro file unchanged.
    ASSERT_EQ(Kvn("new " + File()).status, 0);
    const auto before = test::ReadBytes(dir.File("work.kvn"));
    for (const auto& [name, reason] :
         {std::pair<std::string, std::string>{d + "/pipe.kvn", "not a plain file"},
          {"/dev/zero", "not a plain file"},
          {d + "/big.kvn", "larger than a macro holds"},
          {d + "/a.kvn", "Too many levels of symbolic links"}}) {
        const auto added = Kvn("hotkeys >/dev/null; timeout 10 " + ShellQuote(KVN_PATH) + " add " +
                               File() + " --timed --text-file " + ShellQuote(name));
        EXPECT_EQ(added.status, 1) << name << ": " << added.err;
        EXPECT_NE(added.err.find(reason), std::string::npos) << added.err;
    }
    EXPECT_EQ(test::ReadBytes(dir.File("work.kvn")), before);
}

} // namespace
