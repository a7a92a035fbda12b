// The running program under a real X server: keyvane started with a macro file made by kvn,
// the user's key presses stood in for by xdotool (XTest), the probe window receiving macros.

#include "e2e/support/Harness.h"
#include "support/TempDir.h"

#include <xcb/xcb.h>

#include <csignal>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kv::e2e {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class KeyvaneApp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Session().Ok()) << Session().Error();
        ::setenv("KEYVANE_HOME", home.Path().c_str(), 1);
        file = home.File("work.kvn");
        ASSERT_EQ(Kvn({"new", file}), 0);
    }
    void TearDown() override {
        if (keyvane)
            keyvane->Stop();
    }

    int Kvn(std::vector<std::string> args) {
        args.insert(args.begin(), KVN_PATH);
        return RunCommand(args);
    }
    void Add(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"add", file};
        all.insert(all.end(), args.begin(), args.end());
        ASSERT_EQ(Kvn(all), 0);
    }
    // Starts keyvane on the file and waits for its window.
    void Start() {
        keyvane = std::make_unique<Child>(std::vector<std::string>{KEYVANE_PATH, "/F" + file});
        ASSERT_TRUE(WaitUntil([] { return !FindWindow("Keyvane (work)").empty(); }, 10s));
    }
    static WindowId WindowTitled(const std::string& prefix) {
        auto& windows = Platform().GetWindows();
        for (WindowId id : windows.TopLevelWindows())
            if (windows.Title(id).starts_with(prefix))
                return id;
        return 0;
    }
    // Keyvane started, its window in front, Add Macro open with `hotKey` pressed in its box
    // (the box takes the combination itself, not the hook). The main window; 0 when a step
    // failed.
    WindowId AddMacroOnHotKey(const std::string& hotKey) {
        Start();
        auto& windows = Platform().GetWindows();
        const WindowId main = WindowTitled("Keyvane (work)");
        if (main == 0)
            return 0;
        windows.Activate(main);
        if (!WaitUntil([&] { return windows.Foreground() == main; }))
            return 0;
        User({"key", "alt+m", "sleep", "0.3", "key", "a"});
        if (!ForegroundIs("Add Macro"))
            return 0;
        User({"key", "alt+k", "sleep", "0.3", "key", hotKey, "sleep", "0.3"});
        return main;
    }
    // Waits until the window in front has a title starting with `prefix`.
    static bool ForegroundIs(const std::string& prefix) {
        auto& windows = Platform().GetWindows();
        return WaitUntil([&] { return windows.Title(windows.Foreground()).starts_with(prefix); },
                         10s);
    }
    // The capture's end brings the main window forward (the window manager may pass the
    // focus on more than once meanwhile); then the user goes back to the probe.
    static bool BackToProbeAfterCapture(ProbeClient& probe) {
        if (!ForegroundIs("Keyvane (work)"))
            return false;
        // A person looks at the window a moment before going back.
        User({"sleep", "0.5"});
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (probe.Focus())
                return true;
        }
        return false;
    }
    // What `kvn list` says of a macro file (the test's own by default).
    std::string Listed(const std::string& macroFile = {}) {
        return KvnOutput("list", macroFile.empty() ? file : macroFile);
    }
    // Waits until the macro file lists `row`: a dialog closes a moment before the main window
    // writes what it made.
    bool ListedSoon(const std::string& row) {
        return WaitUntil([&] { return Listed().find(row) != std::string::npos; });
    }
    // What `kvn VERB FILE [ARG]` prints.
    std::string KvnOutput(const std::string& verb, const std::string& macroFile,
                          const std::string& arg = "") {
        const std::string out = home.File("kvn-output.txt");
        RunCommand(
            {"sh", "-c", "\"$0\" \"$1\" \"$2\" $3 > \"$4\"", KVN_PATH, verb, macroFile, arg, out});
        return ReadText(out);
    }
    // A picture of the window with this title, kept in the tests' output folder.
    static void Shot(const std::string& name, const std::string& title) {
        std::filesystem::create_directories(KEYVANE_E2E_OUTPUT);
        const std::string path = std::string(KEYVANE_E2E_OUTPUT) + "/" + name + ".png";
        EXPECT_EQ(RunCommand({KEYVANE_SHOT_PATH, path, title}), 0);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    static std::string FindWindow(const std::string& title) {
        auto& w = Platform().GetWindows();
        for (WindowId id : w.TopLevelWindows())
            if (w.Title(id).find(title) != std::string::npos)
                return w.Title(id);
        return {};
    }
    void Profile(const std::string& text) {
        std::filesystem::create_directories(home.File("config"));
        std::ofstream(home.File("config/KVDEF.INI")) << text;
    }
    static void User(const std::vector<std::string>& xdotool) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), xdotool.begin(), xdotool.end());
        ASSERT_EQ(RunCommand(argv), 0);
    }

    test::TempDir home;
    std::string file;
    std::unique_ptr<Child> keyvane;
};

TEST_F(KeyvaneApp, AGlobalHotKeyTypesIntoTheWindowInFront) {
    Add({"-n", "Hello", "-k", "Ctrl+Alt+N", "-t", "hello"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+n"});
    EXPECT_EQ(probe.WaitForText("hello"), "hello");
}

TEST_F(KeyvaneApp, TheMacroWaitsForTheHeldModifiersToBeReleased) {
    Add({"-n", "X", "-k", "Ctrl+Alt+N", "-t", "x"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    // A person's way: the modifiers stay down a moment after the key.
    User({"keydown", "ctrl+alt+n", "sleep", "0.3", "keyup", "n", "sleep", "0.3", "keyup",
          "ctrl+alt"});
    EXPECT_EQ(probe.WaitForText("x"), "x");
    // Typed after the modifiers were let go, so it arrived as a plain "x".
    const auto keys = probe.Lines("key ");
    const auto x = std::find(keys.begin(), keys.end(), "down x");
    ASSERT_NE(x, keys.end());
    EXPECT_NE(std::find(keys.begin(), x, "up Alt_L"), x);
}

TEST_F(KeyvaneApp, AWindowMacroBeatsTheGlobalOneOnTheSameKey) {
    Add({"-n", "G", "-k", "Ctrl+Alt+N", "-t", "g"});
    Add({"-n", "W", "-k", "Ctrl+Alt+N", "--scope", "window", "--scope-name", "Probe", "-t", "w"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+n"});
    EXPECT_EQ(probe.WaitForText("w"), "w");
}

TEST_F(KeyvaneApp, ASuffixTypewordFiresOnTheSpaceAndErasesItself) {
    Add({"-n", "Sig", "-w", "sig", "-t", "Yours"});
    Profile("[Typewords]\nUse Suffix=Yes\n");
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"type", "sig "});
    // "sig" and the space, then four Backspaces erasing them, then the macro.
    EXPECT_TRUE(WaitUntil([&] { return probe.Text().ends_with("Yours"); }));
    const auto chars = probe.Lines("char ");
    EXPECT_EQ(std::count(chars.begin(), chars.end(), "8"), 4);
}

TEST_F(KeyvaneApp, APrefixTypewordFiresOnItsLastCharacter) {
    Add({"-n", "Addr", "-w", "ad", "-t", "Main St"});
    Profile("[Typewords]\nUse Suffix=No\nPrefix Keys=;\n");
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"type", ";ad"});
    EXPECT_TRUE(WaitUntil([&] { return probe.Text().ends_with("Main St"); }));
    const auto chars = probe.Lines("char ");
    EXPECT_EQ(std::count(chars.begin(), chars.end(), "8"), 3);
}

// On a German keyboard "@" is AltGr+Q: AltGr, a key with no virtual key, belongs to the
// Typeword like Shift does.
TEST_F(KeyvaneApp, ATypewordWithAnAltGrCharacterOnAGermanLayout) {
    ASSERT_EQ(RunCommand({"setxkbmap", "de"}), 0);
    struct UsAgain {
        ~UsAgain() { RunCommand({"setxkbmap", "us"}); }
    } usAgain;
    Add({"-n", "Mail", "-w", "a@b", "-t", "sent"});
    Profile("[Typewords]\nUse Suffix=No\nPrefix Keys=;\n");
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"type", ";a"});
    User({"key", "ISO_Level3_Shift+q"});
    User({"type", "b"});
    EXPECT_TRUE(WaitUntil([&] { return probe.Text().ends_with("sent"); })) << probe.Describe();
}

TEST_F(KeyvaneApp, AMouseButtonHotKey) {
    Add({"-n", "M", "-k", "Ctrl+Middle Button", "-t", "m"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"keydown", "ctrl", "click", "2", "keyup", "ctrl"});
    EXPECT_EQ(probe.WaitForText("m"), "m");
}

TEST_F(KeyvaneApp, ThePauseKeyAbortsALongMacro) {
    Add({"-n", "Long", "-k", "Ctrl+Alt+N", "-t", "a<DELAY:00001>b<DELAY:00001>c"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+n"});
    ASSERT_EQ(probe.WaitForText("a"), "a");
    User({"key", "Pause"});
    EXPECT_TRUE(WaitUntil([] { return !FindWindow("Macro Abort").empty(); }, 5s));
    EXPECT_EQ(probe.Text().find('c'), std::string::npos);
}

TEST_F(KeyvaneApp, HotKeysPressedTheInstantKeyvaneStartsAllPlayAndNoOtherKeyArrives) {
    Add({"-n", "X", "-k", "Ctrl+Alt+N", "-t", "x"});
    // A Qt client, and a plain Xlib one that cannot answer _NET_WM_PING (like xterm).
    for (const ProbeKind kind : {ProbeKind::Qt, ProbeKind::Xlib}) {
        SCOPED_TRACE(kind == ProbeKind::Qt ? "Qt probe" : "Xlib probe");
        Start();
        ProbeClient probe("Probe window", "100,100,400,300", kind);
        ASSERT_TRUE(probe.Ready());
        // The first playback since start-up, a second press 20 ms after the first, and a
        // third the moment that one has played.
        User({"key", "ctrl+alt+n", "sleep", "0.02", "key", "ctrl+alt+n", "key", "ctrl+alt+n"});
        EXPECT_EQ(probe.WaitForText("xxx"), "xxx");
        // The probe sees the user's modifiers and the macro's keys, nothing else (the end of
        // a playback is marked in a way that no window receives).
        for (const std::string& line : probe.Lines("key ")) {
            const std::string key = line.substr(line.find(' ') + 1);
            EXPECT_TRUE(key == "x" || key == "Control_L" || key == "Alt_L") << line;
        }
        keyvane->Stop();
        keyvane.reset();
    }
}

TEST_F(KeyvaneApp, AHotKeyPressedWhileAMacroPlaysPlaysAfterIt) {
    Add({"-n", "Slow", "-k", "Ctrl+Alt+N", "-t", "a<DELAY:00001>b"});
    Add({"-n", "Other", "-k", "Ctrl+Alt+M", "-t", "c"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+n"});
    ASSERT_EQ(probe.WaitForText("a"), "a");
    User({"key", "ctrl+alt+m", "key", "ctrl+alt+n"});
    EXPECT_EQ(probe.WaitForText("abcab", 15s), "abcab");
}

TEST_F(KeyvaneApp, ASecondCopyIsRefusedAndTheFirstKeepsWorking) {
    Add({"-n", "Hello", "-k", "Ctrl+Alt+N", "-t", "hi"});
    Start();
    Child second({KEYVANE_PATH});
    EXPECT_TRUE(WaitUntil([] { return !FindWindow("").empty(); }, 1s));
    // The refusal is a message box; the second copy ends when it is closed.
    ASSERT_TRUE(WaitUntil([&] { return !second.Running() || !FindWindow("Keyvane").empty(); }));
    second.Stop();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+n"});
    EXPECT_EQ(probe.WaitForText("hi"), "hi");
}

TEST_F(KeyvaneApp, SigtermShutsDownCleanlyAndWritesTheSettings) {
    Start();
    std::filesystem::remove(home.File("config/KVDEF.INI"));
    ::kill(keyvane->Pid(), SIGTERM);
    ASSERT_TRUE(keyvane->WaitExit(5s));
    const std::string ini = ReadText(home.File("config/KVDEF.INI"));
    EXPECT_NE(ini.find("Current File=" + file), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Main Window]"), std::string::npos);
}

TEST_F(KeyvaneApp, ATimedMacroPlaysOnItsScheduleIntoTheWindowInFront) {
    Add({"-n", "Tick", "--every", "1", "-t", "tick"});
    Profile("[Scheduler]\nTimer Seconds=1\n");
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    // Every minute on the minute: at most a minute and a tick away.
    EXPECT_EQ(probe.WaitForText("tick", 75s), "tick") << probe.Describe();
}

TEST_F(KeyvaneApp, AHotKeyThatAnotherProgramHoldsIsReportedOnceByName) {
    Add({"-n", "Hello", "-k", "Ctrl+Alt+N", "-t", "hello"});
    // The test's own connection stands in for the other program.
    xcb_connection_t* other = Platform().Connection().Raw();
    const auto keycode =
        static_cast<xcb_keycode_t>(Platform().X11InputPort().Keyboard().Layout().KeycodeForVk('N'));
    ASSERT_NE(keycode, 0);
    const auto mods = static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    xcb_grab_key(other, 1, Platform().Connection().Root(), mods, keycode, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    xcb_flush(other);
    keyvane = std::make_unique<Child>(std::vector<std::string>{KEYVANE_PATH, "/F" + file});
    ASSERT_TRUE(WaitUntil([] { return !FindWindow("Warning").empty(); }, 10s));
    auto& windows = Platform().GetWindows();
    for (WindowId id : windows.TopLevelWindows())
        if (windows.Title(id) == "Warning")
            windows.Close(id);
    EXPECT_TRUE(WaitUntil([] { return FindWindow("Warning").empty(); }, 5s));
    EXPECT_TRUE(WaitUntil([] { return !FindWindow("Keyvane (work)").empty(); }, 10s));
    // Said once: no second report follows for the same key.
    EXPECT_FALSE(WaitUntil([] { return !FindWindow("Warning").empty(); }, 2s));
    xcb_ungrab_key(other, keycode, Platform().Connection().Root(), mods);
    xcb_flush(other);
}

// A person's session with the main window: open another macro file through the File menu,
// switch its macro off and on again from the Macro menu. Pictures of the window are kept
// in the tests' output folder for a person to look at.
TEST_F(KeyvaneApp, TheMainWindowOpensAFileAndSwitchesAMacroOffAndOn) {
    const std::string second = home.File("second.kvn");
    ASSERT_EQ(Kvn({"new", second}), 0);
    ASSERT_EQ(Kvn({"add", second, "-n", "Hello", "-k", "Ctrl+Alt+N", "-t", "hello"}), 0);
    Start();
    auto& windows = Platform().GetWindows();
    auto windowTitled = WindowTitled;
    auto list = [&] { return Listed(second); };
    auto shot = [](const std::string& name) { Shot(name, "Keyvane (second)"); };
    const WindowId main = windowTitled("Keyvane (work)");
    ASSERT_NE(main, 0u);
    windows.Activate(main);
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));

    // File, Open File: the file dialog takes the path typed into it.
    User({"key", "alt+f", "sleep", "0.3", "key", "o"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() != main; }, 5s));
    User({"sleep", "0.5", "type", second});
    User({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return windowTitled("Keyvane (second)") != 0; }, 10s))
        << "the file did not open";
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    shot("main-window-opened");

    // The list starts on its first row, which is the Ctrl+Alt+N macro (before the SYSTEM
    // macros' Ctrl+Alt+Shift keys). Macro, Deactivate Macro.
    EXPECT_NE(list().find("5\tCtrl+Alt+N\tHello\tGLOBAL\ton"), std::string::npos);
    User({"key", "alt+m", "sleep", "0.3", "key", "v"});
    ASSERT_TRUE(
        WaitUntil([&] { return list().find("Hello\tGLOBAL\toff") != std::string::npos; }, 5s))
        << list();
    shot("main-window-macro-off");
    // Switched off, its hot key is let go: the key reaches the window in front as it is.
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+n"});
    EXPECT_FALSE(WaitUntil([&] { return probe.Text().find("hello") != std::string::npos; }, 1s));

    windows.Activate(main);
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    User({"key", "alt+m", "sleep", "0.3", "key", "v"});
    ASSERT_TRUE(
        WaitUntil([&] { return list().find("Hello\tGLOBAL\ton") != std::string::npos; }, 5s))
        << list();
    shot("main-window-macro-on");
    ASSERT_TRUE(probe.Focus());
    User({"key", "ctrl+alt+n"});
    EXPECT_TRUE(WaitUntil([&] { return probe.Text().ends_with("hello"); })) << probe.Describe();
}

// A person makes a macro from the main window alone: Add Macro, the hot key pressed in its
// box, Enter Directly, a nickname and a text typed into the direct editor, Update. The hot
// key then types the text; Modify Directly changes it.
TEST_F(KeyvaneApp, AMacroMadeThroughAddMacroAndTheDirectEditorPlays) {
    auto& windows = Platform().GetWindows();
    const WindowId main = AddMacroOnHotKey("ctrl+alt+g");
    ASSERT_NE(main, 0u);
    Shot("add-macro", "Add Macro");
    // Every combination in the box is a hot key, so Tab leaves it before Alt+E.
    User({"key", "Tab", "sleep", "0.2", "key", "alt+e"});
    ASSERT_TRUE(ForegroundIs("Modify Hot Key  (GLOBAL)"));
    User({"sleep", "0.3", "type", "Greet"});
    User({"key", "alt+x", "sleep", "0.2", "type", "hello "});
    User({"key", "alt+k", "sleep", "0.3", "key", "n"}); // Keys, E&nter
    // Actions, D&ELAY: a tenth of a second, through its dialog.
    User({"key", "alt+a", "sleep", "0.3", "key", "e"});
    ASSERT_TRUE(ForegroundIs("Set Delay"));
    User({"sleep", "0.3", "type", "0.1"});
    Shot("command-dialog", "Set Delay");
    User({"key", "Return"});
    ASSERT_TRUE(ForegroundIs("Modify Hot Key"));
    Shot("direct-editor", "Modify Hot Key");
    User({"key", "alt+u"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));

    EXPECT_TRUE(ListedSoon("Ctrl+Alt+G\tGreet\tGLOBAL\ton")) << Listed();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+g"});
    EXPECT_EQ(probe.WaitForText("hello \r"), "hello \r");
    // The macro ends with its delay: keys sent to Keyvane's own window before then would
    // stop it.
    WaitUntil([] { return false; }, 500ms);

    // Modify Directly: the new macro is the selected row.
    windows.Activate(main);
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    User({"key", "alt+m", "sleep", "0.3", "key", "d"});
    ASSERT_TRUE(ForegroundIs("Modify Hot Key"));
    User({"sleep", "0.3", "key", "alt+x", "key", "ctrl+End", "type", "again"});
    User({"key", "alt+u"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    probe.Focus();
    probe.Clear();
    User({"key", "ctrl+alt+g"});
    EXPECT_EQ(probe.WaitForText("hello \ragain"), "hello \ragain");
}

// The same through the scripting editor: a Text line written in the text editor, then Ok.
TEST_F(KeyvaneApp, AMacroMadeThroughAddMacroAndTheScriptingEditorPlays) {
    auto& windows = Platform().GetWindows();
    const WindowId main = AddMacroOnHotKey("ctrl+alt+j");
    ASSERT_NE(main, 0u);
    User({"key", "Tab", "sleep", "0.2", "key", "alt+s"});
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor  (GLOBAL)"));
    User({"sleep", "0.3", "type", "Scripted"});
    // Commands: "Text" chosen by typing it, then Add opens the text editor.
    User({"key", "alt+m", "sleep", "0.2", "type", "Text"});
    User({"key", "alt+a"});
    ASSERT_TRUE(ForegroundIs("Enter Keystrokes"));
    User({"sleep", "0.3", "type", "abc"});
    User({"key", "alt+u"});
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor"));
    Shot("scripting-editor", "Macro Scripting Editor");
    // The wizard, looked at and left.
    User({"key", "alt+z"});
    ASSERT_TRUE(ForegroundIs("Scripting Wizard"));
    Shot("wizard", "Scripting Wizard");
    User({"key", "alt+x"});
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor"));
    User({"key", "alt+o"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));

    EXPECT_TRUE(ListedSoon("Ctrl+Alt+J\tScripted\tGLOBAL\ton")) << Listed();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+j"});
    EXPECT_EQ(probe.WaitForText("abc"), "abc");
}

// How often the macro file holds `text` as a macro text (its bytes and the NUL after them).
int StoredTexts(const std::string& macroFile, const std::string& text) {
    std::ifstream in(macroFile, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string stored = text + '\0';
    int n = 0;
    for (auto at = bytes.find(stored); at != std::string::npos; at = bytes.find(stored, at + 1))
        ++n;
    return n;
}

// A line break typed in the direct editor and in the text editor of a script is stored as
// CR LF, so it plays as one Enter: no Ctrl, which would send or submit in many programs.
TEST_F(KeyvaneApp, ALineBreakTypedInEitherEditorPlaysAsOneEnter) {
    auto& windows = Platform().GetWindows();
    const WindowId main = AddMacroOnHotKey("ctrl+alt+g");
    ASSERT_NE(main, 0u);
    User({"key", "Tab", "sleep", "0.2", "key", "alt+e"});
    ASSERT_TRUE(ForegroundIs("Modify Hot Key"));
    User({"sleep", "0.3", "type", "Direct"});
    // xdotool types every word after "type": each step is a call of its own.
    User({"key", "alt+x", "sleep", "0.2", "type", "one"});
    User({"key", "Return"});
    User({"type", "two"});
    User({"key", "alt+u"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    ASSERT_TRUE(ListedSoon("5\tCtrl+Alt+G\tDirect\t")) << Listed();

    User({"key", "alt+m", "sleep", "0.3", "key", "a"});
    ASSERT_TRUE(ForegroundIs("Add Macro"));
    User({"key", "alt+k", "sleep", "0.3", "key", "ctrl+alt+j", "sleep", "0.3"});
    User({"key", "Tab", "sleep", "0.2", "key", "alt+s"});
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor"));
    User({"sleep", "0.3", "type", "Scripted"});
    User({"key", "alt+m", "sleep", "0.2", "type", "Text"});
    User({"key", "alt+a"});
    ASSERT_TRUE(ForegroundIs("Enter Keystrokes"));
    User({"sleep", "0.3", "type", "one"});
    User({"key", "Return"});
    User({"type", "two"});
    User({"key", "alt+u"});
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor"));
    User({"key", "alt+o"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    ASSERT_TRUE(ListedSoon("6\tCtrl+Alt+J\tScripted\t")) << Listed();
    EXPECT_EQ(StoredTexts(file, "one\r\ntwo"), 2);

    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    for (const char* place : {"5", "6"}) {
        SCOPED_TRACE(place);
        probe.Clear();
        ASSERT_EQ(Kvn({"play", "--file", file, "--place", place}), 0);
        EXPECT_EQ(probe.WaitForText("one\rtwo"), "one\rtwo");
        EXPECT_EQ(probe.Lines("key down "),
                  (std::vector<std::string>{"o", "n", "e", "Return", "t", "w", "o"}))
            << probe.Describe();
    }
}

// A macro holding CR LF, a lone LF and a lone CR, opened in either editor and saved with a
// new nickname: its text stays byte for byte as it was.
TEST_F(KeyvaneApp, SavingAMacroFromEitherEditorKeepsItsLineBreaks) {
    const std::string text = "one\r\ntwo\nthree\rfour\r\n";
    Add({"-n", "Kept", "-k", "Ctrl+Alt+G", "-t", text});
    Start();
    auto& windows = Platform().GetWindows();
    const WindowId main = WindowTitled("Keyvane (work)");
    ASSERT_NE(main, 0u);
    windows.Activate(main);
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    ASSERT_EQ(StoredTexts(file, text), 1);

    // Modify Directly on the first row, the only macro outside the SYSTEM ones.
    User({"key", "alt+m", "sleep", "0.3", "key", "d"});
    ASSERT_TRUE(ForegroundIs("Modify Hot Key"));
    User({"sleep", "0.3", "key", "End", "type", "Direct"});
    User({"key", "alt+u"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    ASSERT_TRUE(ListedSoon("\tKeptDirect\t")) << Listed();
    EXPECT_EQ(StoredTexts(file, text), 1);

    // The scripting editor: its Text line opened in the text editor, Update, Ok.
    User({"key", "alt+m", "sleep", "0.3", "key", "s"});
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor"));
    User({"sleep", "0.3", "key", "End", "type", "Script"});
    User({"key", "alt+s", "sleep", "0.2", "key", "Home", "sleep", "0.2", "key", "alt+e"});
    ASSERT_TRUE(ForegroundIs("Enter Keystrokes"));
    User({"sleep", "0.3", "key", "alt+u"});
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor"));
    User({"key", "alt+o"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    ASSERT_TRUE(ListedSoon("\tKeptDirectScript\t")) << Listed();
    EXPECT_EQ(StoredTexts(file, text), 1);
}

// "&Try" in the scripting editor of a saved macro: the script plays into the window the
// user came from, not into Keyvane, and Keyvane comes back after it; Pause stops a long try
// as it stops any macro.
TEST_F(KeyvaneApp, TryPlaysTheScriptIntoTheWindowBeforeKeyvaneAndPauseStopsIt) {
    Add({"-n", "Long", "-k", "Ctrl+Alt+N", "-t", "a<DELAY:00001>b<DELAY:00001>c"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    auto& windows = Platform().GetWindows();
    const WindowId main = WindowTitled("Keyvane (work)");
    windows.Activate(main);
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    User({"key", "alt+m", "sleep", "0.3", "key", "s"});
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor  (GLOBAL)"));

    User({"sleep", "0.3", "key", "alt+t"});
    ASSERT_EQ(probe.WaitForText("a"), "a");
    User({"key", "Pause"});
    ASSERT_TRUE(ForegroundIs("Macro Abort"));
    User({"key", "Return"});
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor"));
    EXPECT_EQ(probe.Text(), "a");

    User({"sleep", "0.3", "key", "alt+t"});
    EXPECT_EQ(probe.WaitForText("aabc"), "aabc");
    ASSERT_TRUE(ForegroundIs("Macro Scripting Editor"));
    // Cancel: the macro is as it was.
    User({"sleep", "0.3", "key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    EXPECT_NE(Listed().find("Ctrl+Alt+N\tLong\tGLOBAL\ton"), std::string::npos) << Listed();
}

// A person records a macro: the Start/Stop Capture hot key, its message, typing and a click
// into the probe, the hot key again, a hot key given in "Capture Complete". That hot key
// then does it all again, at the same place.
TEST_F(KeyvaneApp, AQuickCaptureRecordsTypingAndClicksThatItsHotKeyPlaysBack) {
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+shift+x"});
    ASSERT_TRUE(ForegroundIs("Start Capture"));
    User({"key", "Return"});
    // Back in the probe without a click: the capture starts where the user was.
    auto& windows = Platform().GetWindows();
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == probe.Window(); }))
        << windows.Title(windows.Foreground());
    User({"type", "Hi <there>"});
    User({"key", "Return", "mousemove", "210", "220", "click", "1"});
    ASSERT_TRUE(probe.WaitForLine("button up left 210 220")) << probe.Describe();
    User({"key", "ctrl+alt+shift+x"});
    ASSERT_TRUE(ForegroundIs("Capture Complete"));
    Shot("capture-complete", "Capture Complete");
    User({"sleep", "0.3", "key", "alt+k", "sleep", "0.3", "key", "ctrl+alt+k", "sleep", "0.3"});
    User({"key", "Tab", "key", "alt+n", "type", "Recorded"});
    User({"key", "alt+o"});
    ASSERT_TRUE(BackToProbeAfterCapture(probe));
    EXPECT_TRUE(ListedSoon("Ctrl+Alt+K\tRecorded\tGLOBAL\ton")) << Listed();
    probe.Clear();
    User({"mousemove", "10", "10", "key", "ctrl+alt+k"});
    EXPECT_EQ(probe.WaitForText("Hi <there>\r"), "Hi <there>\r");
    EXPECT_TRUE(probe.WaitForLine("button down left 210 220")) << probe.Describe();
    EXPECT_TRUE(probe.WaitForLine("button up left 210 220")) << probe.Describe();
}

// Clicks and a drag on the second monitor (the right half of the session's screen) are
// recorded at their X screen positions and played back exactly there.
TEST_F(KeyvaneApp, ACaptureOnTheSecondMonitorPlaysBackAtTheSamePlaces) {
    Profile("[Capture]\nPrompt=No\n");
    Start();
    ProbeClient probe("Probe right", "1500,200,600,400");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+shift+x"});
    ASSERT_TRUE(WaitUntil([&] { return Listed().find("\tCapture\t") != std::string::npos; }));
    User({"mousemove", "1700", "350", "click", "1", "sleep", "0.2", "mousemove", "1600", "300"});
    User(
        {"mousedown", "1", "mousemove", "1750", "380", "mousemove", "1800", "400", "mouseup", "1"});
    ASSERT_TRUE(probe.WaitForLine("button up left 1800 400")) << probe.Describe();
    User({"key", "ctrl+alt+shift+x"});
    ASSERT_TRUE(ForegroundIs("Capture Complete"));
    User({"sleep", "0.3", "key", "alt+k", "sleep", "0.3", "key", "ctrl+alt+j", "sleep", "0.3"});
    User({"key", "Tab", "key", "alt+o"});
    ASSERT_TRUE(BackToProbeAfterCapture(probe));
    probe.Clear();
    User({"mousemove", "10", "10", "key", "ctrl+alt+j"});
    EXPECT_TRUE(probe.WaitForLine("button up left 1800 400")) << probe.Describe();
    const auto buttons = probe.Lines("button ");
    EXPECT_EQ(buttons, (std::vector<std::string>{"down left 1700 350", "up left 1700 350",
                                                 "down left 1600 300", "up left 1800 400"}));
}

// Positions measured from the window in front: the probe moves between the capture and the
// playback, and the click follows it.
TEST_F(KeyvaneApp, AWindowRelativeCaptureFollowsTheWindow) {
    Profile("[Capture]\nPrompt=No\nRelative To Screen=No\nTime=No\n");
    Start();
    ProbeClient probe("Probe window", "100,100,500,400");
    ASSERT_TRUE(probe.Ready());
    auto& windows = Platform().GetWindows();
    const auto before = windows.Rect(probe.Window());
    ASSERT_TRUE(before);
    User({"key", "ctrl+alt+shift+x"});
    ASSERT_TRUE(WaitUntil([&] { return Listed().find("\tCapture\t") != std::string::npos; }));
    ASSERT_TRUE(probe.Focus());
    User({"mousemove", "300", "250", "click", "3"});
    ASSERT_TRUE(probe.WaitForLine("button up right 300 250")) << probe.Describe();
    User({"key", "ctrl+alt+shift+x"});
    ASSERT_TRUE(ForegroundIs("Capture Complete"));
    User({"sleep", "0.3", "key", "alt+k", "sleep", "0.3", "key", "ctrl+alt+j", "sleep", "0.3"});
    User({"key", "Tab", "key", "alt+o"});
    ASSERT_TRUE(BackToProbeAfterCapture(probe));

    windows.Move(probe.Window(), 900, 500);
    std::optional<WindowRect> after;
    ASSERT_TRUE(WaitUntil([&] {
        after = windows.Rect(probe.Window());
        return after && after->left != before->left;
    }));
    probe.Clear();
    User({"key", "ctrl+alt+j"});
    const std::string at = std::to_string(300 + after->left - before->left) + " " +
                           std::to_string(250 + after->top - before->top);
    EXPECT_TRUE(probe.WaitForLine("button up right " + at)) << at << "\n" << probe.Describe();
}

// On a German layout: umlauts, shifted and AltGr characters are recorded as the
// characters they gave, and a shortcut as its keys; played back, the same characters come.
TEST_F(KeyvaneApp, ACaptureOnAGermanLayoutGivesBackTheSameCharacters) {
    ASSERT_EQ(RunCommand({"setxkbmap", "de"}), 0);
    struct UsAgain {
        ~UsAgain() { RunCommand({"setxkbmap", "us"}); }
    } usAgain;
    Profile("[Capture]\nPrompt=No\nTime=No\n");
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+shift+x"});
    ASSERT_TRUE(WaitUntil([&] { return Listed().find("\tCapture\t") != std::string::npos; }));
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e @ 5 \xE2\x82\xAC {\xC3\xB6}";
    User({"type", text});
    ASSERT_EQ(probe.WaitForText(text), text);
    User({"key", "ctrl+alt+shift+x"});
    ASSERT_TRUE(ForegroundIs("Capture Complete"));
    User({"sleep", "0.3", "key", "alt+k", "sleep", "0.3", "key", "ctrl+alt+k", "sleep", "0.3"});
    User({"key", "Tab", "key", "alt+o"});
    ASSERT_TRUE(BackToProbeAfterCapture(probe));
    probe.Clear();
    User({"key", "ctrl+alt+k"});
    EXPECT_EQ(probe.WaitForText(text), text) << probe.Describe();
}

// Start Capture in Capture Macro: the window the user worked in before coming to Keyvane
// gets the focus back, so what is typed at once is recorded there, with no click to get back
// to it; the macro's own hot key stops the capture.
TEST_F(KeyvaneApp, ARecaptureStartsInTheWindowTheUserWorkedIn) {
    Profile("[Capture]\nTime=No\n");
    Add({"-n", "Sig", "-k", "Ctrl+Alt+N", "-t", "old"});
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    Start();
    auto& windows = Platform().GetWindows();
    const WindowId main = WindowTitled("Keyvane (work)");
    ASSERT_NE(main, 0u);
    windows.Activate(main);
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    User({"key", "alt+m", "sleep", "0.3", "key", "c"});
    ASSERT_TRUE(ForegroundIs("Capture Macro"));
    User({"sleep", "0.3", "key", "alt+t"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == probe.Window(); }))
        << windows.Title(windows.Foreground());
    User({"type", "new one"});
    ASSERT_EQ(probe.WaitForText("new one"), "new one");
    User({"key", "ctrl+alt+n"});
    ASSERT_TRUE(ForegroundIs("Capture"));
    User({"sleep", "0.3", "key", "Return"});
    ASSERT_TRUE(BackToProbeAfterCapture(probe));
    EXPECT_NE(KvnOutput("show", file, "5").find("\nText: new one\n"), std::string::npos)
        << KvnOutput("show", file, "5");
    probe.Clear();
    User({"key", "ctrl+alt+n"});
    EXPECT_EQ(probe.WaitForText("new one"), "new one") << probe.Describe();
}

// SYSTEM "Menu of Macros for Top Most Window": the macros of the probe's title, in a menu
// that has the keyboard at once; a key chooses, and the macro plays into the probe.
TEST_F(KeyvaneApp, TheMenuOfTheWindowInFrontTakesAKeyAndPlaysIntoThatWindow) {
    Add({"-n", "Sign", "-k", "Ctrl+Alt+N", "--scope", "window", "--scope-name", "Probe", "-t",
         "signed"});
    Add({"-n", "Other", "-k", "Ctrl+Alt+O", "--scope", "window", "--scope-name", "Mail", "-t",
         "mail"});
    Add({"-n", "Date", "-k", "Ctrl+Alt+M", "--scope", "window", "--scope-name", "probe", "-t",
         "dated"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+shift+z"});
    ASSERT_TRUE(ForegroundIs("Choose A Macro"));
    Shot("popup-menu", "Choose A Macro");
    User({"key", "1"});
    EXPECT_EQ(probe.WaitForText("dated"), "dated") << probe.Describe();
    EXPECT_TRUE(FindWindow("Choose A Macro").empty());
}

// A person builds a popup menu from the main window: Add Macro on a hot key, Popup Menu,
// Build Menu, two macros moved into the menu (one of them a menu itself), the tray box
// ticked. The hot key over the probe shows the menu, a key character plays its macro into
// the probe, the inner menu opens its own menu, and the menu's tray icon shows it too.
TEST_F(KeyvaneApp, APopupMenuBuiltInTheDialogsPlaysItsChoicesFromItsHotKeyAndTrayIcon) {
    Add({"-n", "Hello", "-k", "Ctrl+Alt+1", "-t", "hello"});
    Add({"-n", "World", "-w", "wld", "-t", "world"});
    Add({"-n", "Inner", "-k", "Ctrl+Alt+I", "--menu", "6"});
    Child tray({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                "--height", "24", "--SetDockType", "true"});
    ASSERT_EQ(RunCommand({"xdotool", "search", "--sync", "--name", "^panel$"}), 0);
    auto& windows = Platform().GetWindows();
    ASSERT_NE(AddMacroOnHotKey("ctrl+alt+m"), 0u);
    User({"key", "Tab", "sleep", "0.2", "key", "alt+p", "sleep", "0.2", "key", "alt+b"});
    ASSERT_TRUE(ForegroundIs("Build Macro Menu"));
    User({"sleep", "0.3", "type", "Tools"});
    User({"key", "alt+p", "key", "alt+v", "key", "Down", "type", "Hello"});
    // A pause first, or the list takes "Inner" as more of its search for "Hello".
    User({"key", "alt+a", "sleep", "0.6", "key", "alt+v", "type", "Inner"});
    User({"key", "alt+a", "sleep", "0.3"});
    Shot("build-menu", "Build Macro Menu");
    User({"key", "Return"});
    // Both dialogs gone and the menu stored. Which window the manager then focuses (the main
    // window, or the tray's panel that has just taken the menu's icon) is its own affair.
    ASSERT_TRUE(WaitUntil([&] {
        return FindWindow("Build Macro Menu").empty() && FindWindow("Add Macro").empty() &&
               Listed().find("8\tCtrl+Alt+M\tTools\tPopup Menu\ton") != std::string::npos;
    })) << windows.Title(windows.Foreground())
        << "\n"
        << Listed();
    // Stored with the menu's icon, not the program's.
    EXPECT_NE(KvnOutput("show", file, "8").find("Icon: MENU\n"), std::string::npos);

    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+m"});
    ASSERT_TRUE(ForegroundIs("Choose A Macro"));
    User({"key", "0"});
    EXPECT_EQ(probe.WaitForText("hello"), "hello") << probe.Describe();
    // The inner menu, chosen by its key, shows its own menu; "0" there plays World.
    User({"key", "ctrl+alt+m"});
    ASSERT_TRUE(ForegroundIs("Choose A Macro"));
    const WindowId outer = windows.Foreground();
    User({"key", "1"});
    ASSERT_TRUE(WaitUntil([&] {
        const WindowId front = windows.Foreground();
        return front != outer && windows.Title(front) == "Choose A Macro";
    }));
    User({"key", "0"});
    EXPECT_EQ(probe.WaitForText("helloworld"), "helloworld") << probe.Describe();
    EXPECT_TRUE(WaitUntil([] { return FindWindow("Choose A Macro").empty(); }, 5s));

    // The tray holds the menu's icon alone (Keyvane itself is not in the tray). Its menu
    // plays into the window in front at the click, not the one of the last hot key.
    ProbeClient other("Other window", "500,100,300,200");
    ASSERT_TRUE(other.Ready());
    windows.Activate(other.Window());
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == other.Window(); }));
    User({"search", "--sync", "--name", "^panel$", "mousemove", "--window", "%1", "12", "12",
          "click", "1"});
    ASSERT_TRUE(ForegroundIs("Choose A Macro"));
    Shot("tray-menu", "Choose A Macro");
    User({"key", "0"});
    EXPECT_EQ(other.WaitForText("hello"), "hello") << other.Describe();
    EXPECT_EQ(probe.Text(), "helloworld");
    tray.Stop();
}

// A shared macro file (Network Mode): while Keyvane's Add Macro is open it holds the lock
// and kvn is refused; cancelled, the lock is free again; a macro kvn adds then makes
// Keyvane's next command reload the file, after which the new macro's hot key works.
TEST_F(KeyvaneApp, ASharedFileIsLockedWhileKeyvaneChangesItAndReloadedAfterAnotherChange) {
    Profile("[Network]\nNetwork Mode=Yes\n");
    auto& windows = Platform().GetWindows();
    const WindowId main = AddMacroOnHotKey("ctrl+alt+g");
    ASSERT_NE(main, 0u);
    const std::vector<std::string> add = {"add", file,         "-n", "Shared",
                                          "-k",  "Ctrl+Alt+1", "-t", "shared"};
    EXPECT_EQ(Kvn(add), 1);
    User({"key", "Tab", "sleep", "0.2", "key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    ASSERT_EQ(Kvn(add), 0);

    User({"key", "alt+m", "sleep", "0.3", "key", "a"});
    ASSERT_TRUE(ForegroundIs("Notice"));
    User({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    // Reloaded: the repeated command goes on, and the new macro's hot key is Keyvane's.
    User({"key", "alt+m", "sleep", "0.3", "key", "a"});
    ASSERT_TRUE(ForegroundIs("Add Macro"));
    User({"key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    User({"key", "ctrl+alt+1"});
    EXPECT_EQ(probe.WaitForText("shared"), "shared");
}

// Two users' copies of Keyvane (each with a home of its own) on one shared macro file. A
// switches a macro off; B's next change reloads instead. While A's Add Macro is open, B is
// told the file is in use. A is killed holding the lock: B takes it over once the holder
// has been silent long enough (shortened for the test) and, after reloading, changes the
// file itself.
TEST_F(KeyvaneApp, TwoCopiesShareAFileAndASilentHolderIsTakenOver) {
    Add({"-n", "One", "-k", "Ctrl+Alt+1", "-t", "one"});
    test::TempDir homeB;
    for (const std::string& h : {home.Path().string(), homeB.Path().string()}) {
        std::filesystem::create_directories(h + "/config");
        std::ofstream(h + "/config/KVDEF.INI") << "[Network]\nNetwork Mode=Yes\n";
    }
    auto& windows = Platform().GetWindows();
    auto mainOf = [&](const Child& c) {
        for (WindowId w : windows.TopLevelWindows())
            if (windows.Title(w) == "Keyvane (work)" &&
                windows.ProcessOf(w) == static_cast<int>(c.Pid()))
                return w;
        return WindowId{0};
    };
    auto command = [&](const Child& c, const std::string& key) {
        const WindowId w = mainOf(c);
        // Asked again when the window manager let the request pass: it now and then drops
        // one made just after the other copy's menu closed and its dialog came up, or that
        // dialog, still coming up, takes the focus back a moment later.
        bool inFront = false;
        for (int tries = 0; tries < 5 && !inFront; ++tries) {
            windows.Activate(w);
            inFront = WaitUntil([&] { return windows.Foreground() == w; }, 1s);
            if (inFront) {
                User({"sleep", "0.3"});
                inFront = windows.Foreground() == w;
            }
        }
        ASSERT_TRUE(inFront) << key << ": in front is " << windows.Title(windows.Foreground());
        User({"key", "alt+m", "sleep", "0.3", "key", key});
    };
    // A box of one copy, answered with Enter.
    auto answer = [&](const std::string& caption) {
        ASSERT_TRUE(ForegroundIs(caption))
            << caption << ": in front is " << windows.Title(windows.Foreground());
        User({"key", "Return"});
    };
    auto listed = [&] { return Listed(); };

    keyvane = std::make_unique<Child>(std::vector<std::string>{KEYVANE_PATH, "/F" + file});
    ASSERT_TRUE(WaitUntil([&] { return mainOf(*keyvane) != 0; }, 10s));
    ::setenv("KEYVANE_HOME", homeB.Path().c_str(), 1);
    ::setenv("KEYVANE_TEST_SILENT_HOLDER_MS", "2000", 1);
    Child b({KEYVANE_PATH, "/F" + file});
    ::unsetenv("KEYVANE_TEST_SILENT_HOLDER_MS");
    ::setenv("KEYVANE_HOME", home.Path().c_str(), 1);
    ASSERT_TRUE(WaitUntil([&] { return mainOf(b) != 0; }, 10s));
    answer("Warning"); // A holds the hot keys B wants as well

    command(*keyvane, "v"); // Deactivate the first row, One
    ASSERT_TRUE(WaitUntil([&] { return listed().find("One\tGLOBAL\toff") != std::string::npos; }));
    command(b, "v");
    answer("Notice");
    EXPECT_NE(listed().find("One\tGLOBAL\toff"), std::string::npos);

    command(*keyvane, "a");
    ASSERT_TRUE(ForegroundIs("Add Macro"));
    command(b, "v");
    answer("Error");
    EXPECT_NE(listed().find("One\tGLOBAL\toff"), std::string::npos);

    ::kill(keyvane->Pid(), SIGKILL);
    ASSERT_TRUE(keyvane->WaitExit(5s));
    keyvane.reset();
    User({"sleep", "2.5"});
    command(b, "v");
    answer("Notice"); // taken over: freed, and B reloads first
    command(b, "v");
    EXPECT_TRUE(WaitUntil([&] { return listed().find("One\tGLOBAL\ton") != std::string::npos; }))
        << listed();
    b.Stop();
}

// A script adds macros to the file of a running Keyvane (Network Mode off): Keyvane
// notices, reloads, and the new hot keys work at once; a switch of its own afterwards
// keeps the script's macros.
TEST_F(KeyvaneApp, MacrosAScriptAddsWorkAtOnceInTheRunningKeyvane) {
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    Add({"-n", "Scripted", "-k", "Ctrl+Alt+7", "-t", "seven"});
    Add({"-n", "Also", "-k", "Ctrl+Alt+8", "-t", "eight"});
    // Each change is noticed a moment after it is made: the keys are pressed until they play.
    auto plays = [&](const std::string& key, const std::string& text) {
        for (int i = 0; i < 10; ++i) {
            User({"key", key});
            if (WaitUntil([&] { return probe.Text().ends_with(text); }, 300ms))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(plays("ctrl+alt+7", "seven")) << probe.Describe();
    EXPECT_TRUE(plays("ctrl+alt+8", "eight")) << probe.Describe();
    // The list follows the file: its first row is now the script's Ctrl+Alt+7 macro.
    auto& windows = Platform().GetWindows();
    const WindowId main = WindowTitled("Keyvane (work)");
    windows.Activate(main);
    ASSERT_TRUE(WaitUntil([&] { return windows.Foreground() == main; }));
    User({"key", "alt+m", "sleep", "0.3", "key", "v"});
    EXPECT_TRUE(WaitUntil([&] {
        return Listed().find("Ctrl+Alt+7\tScripted\tGLOBAL\toff") != std::string::npos;
    })) << Listed();
    EXPECT_NE(Listed().find("Ctrl+Alt+8\tAlso\tGLOBAL\ton"), std::string::npos);
}

// "Place in System Tray" with a tray on the desktop (trayer): Keyvane starts as its icon,
// a click on the icon brings the window, going to another window hides it again, and the
// icon's menu ends Keyvane.
TEST_F(KeyvaneApp, InTheTrayKeyvaneLivesAsItsIcon) {
    Add({"-n", "Hello", "-k", "Ctrl+Alt+N", "-t", "hello"});
    Profile("[Misc]\nUse Tray=Yes\n");
    Child tray({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                "--height", "24", "--SetDockType", "true"});
    // The tray's panel, which holds the icons.
    const std::vector<std::string> panel = {"search", "--sync", "--name", "^panel$"};
    ASSERT_EQ(RunCommand({"xdotool", "search", "--sync", "--name", "^panel$"}), 0);
    keyvane = std::make_unique<Child>(std::vector<std::string>{KEYVANE_PATH, "/F" + file});
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    // Running, with no window: its hot keys work (pressed until it has started).
    bool played = false;
    for (int i = 0; i < 20 && !played; ++i) {
        User({"key", "ctrl+alt+n"});
        played = WaitUntil([&] { return probe.Text().ends_with("hello"); }, 500ms);
    }
    EXPECT_TRUE(played);
    EXPECT_TRUE(FindWindow("Keyvane (work)").empty());

    auto clickIcon = [&](const std::string& button) {
        std::vector<std::string> args = panel;
        args.insert(args.end(), {"mousemove", "--window", "%1", "12", "12", "click", button});
        User(args);
    };
    clickIcon("1");
    auto& windows = Platform().GetWindows();
    ASSERT_TRUE(
        WaitUntil([&] { return windows.Title(windows.Foreground()) == "Keyvane (work)"; }, 5s));
    ASSERT_TRUE(probe.Focus());
    EXPECT_TRUE(WaitUntil([] { return FindWindow("Keyvane (work)").empty(); }, 5s));

    // The icon's menu: "&Terminate and Unload".
    clickIcon("3");
    User({"sleep", "0.5", "key", "t"});
    ASSERT_TRUE(keyvane->WaitExit(5s));
    EXPECT_NE(ReadText(home.File("config/KVDEF.INI")).find("Use Tray=Yes"), std::string::npos);
    tray.Stop();
}

// The keysym at `index` of the key that has `find` at `at` in the keymap; 0 when none has.
xcb_keysym_t KeysymBeside(xcb_keysym_t find, int at, int index) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    xcb_keysym_t sym = 0;
    const xcb_keysym_t* syms = r ? xcb_get_keyboard_mapping_keysyms(r) : nullptr;
    for (int i = 0; r && sym == 0 && i < count; ++i) {
        const xcb_keysym_t* row = syms + i * r->keysyms_per_keycode;
        if (row[at] == find)
            sym = row[index];
    }
    free(r);
    xcb_disconnect(c);
    return sym;
}

TEST_F(KeyvaneApp, TheRemappingLastsWhileKeyvaneRunsAndAKilledOneIsMendedAfterwards) {
    // Shift+A types b; 1 types nothing (VoidSymbol), found by its shifted !.
    auto remapped = [] {
        return KeysymBeside('a', 0, 1) == 'b' && KeysymBeside('!', 1, 0) == 0xffffff;
    };
    auto whole = [] { return KeysymBeside('a', 0, 1) == 'A' && KeysymBeside('!', 1, 0) == '1'; };
    ASSERT_EQ(Kvn({"remap", file, "--set", "A=b", "--set", "1=none"}), 0);
    ASSERT_TRUE(whole());
    Start();
    EXPECT_TRUE(WaitUntil(remapped));
    ::kill(keyvane->Pid(), SIGTERM);
    ASSERT_TRUE(keyvane->WaitExit(5s));
    EXPECT_TRUE(whole());

    // Killed: the keyboard stays remapped until `kvn remap --reset` (of any file) mends it.
    Start();
    ASSERT_TRUE(WaitUntil(remapped));
    ::kill(keyvane->Pid(), SIGKILL);
    ASSERT_TRUE(keyvane->WaitExit(5s));
    EXPECT_TRUE(remapped());
    const std::string other = home.File("other.kvn");
    ASSERT_EQ(Kvn({"new", other}), 0);
    ASSERT_EQ(Kvn({"remap", other, "--reset"}), 0);
    EXPECT_TRUE(whole());

    // Killed again: the next start mends it, then lays its own file's remapping (none) on.
    Start();
    ASSERT_TRUE(WaitUntil(remapped));
    ::kill(keyvane->Pid(), SIGKILL);
    ASSERT_TRUE(keyvane->WaitExit(5s));
    ASSERT_EQ(Kvn({"remap", file, "--set", "A=A", "--set", "1=1"}), 0);
    ASSERT_TRUE(remapped()) << "a changed table file alone changes no keyboard";
    Start();
    EXPECT_TRUE(WaitUntil(whole));
}

TEST_F(KeyvaneApp, KvnPlaysIntoTheWindowInFront) {
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    ASSERT_EQ(Kvn({"play", "Hi \xC3\xA9<ENTER>x<SHIFT>y"}), 0);
    EXPECT_EQ(probe.WaitForText("Hi \xC3\xA9\rxY"), "Hi \xC3\xA9\rxY");
}

} // namespace
} // namespace kv::e2e
