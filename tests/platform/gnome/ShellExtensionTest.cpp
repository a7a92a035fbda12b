// Keyvane's GNOME Shell extension and its clients under a headless gnome-shell of the test's
// own: windows listed and arranged, hot keys grabbed in the shell, and what happens when the
// extension goes, comes back, or is of another version.

#include "engine/activation/HotKeys.h"
#include "gnome/support/GnomeSession.h"
#include "platform/gnome/RemoteDesktop.h"
#include "platform/gnome/ShellHotKeys.h"
#include "platform/gnome/ShellWindows.h"
#include "platform/qt/QtEventPump.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kv::gnome {
namespace {

using namespace std::chrono_literals;
using test::Client;
using test::GnomeOptions;
using test::GnomeSession;
using wayland::test::PumpUntil;

constexpr const char* kUuid = ShellExtension::kUuid;

GnomeOptions ShellWith(const std::string& extensionFolder) {
    GnomeOptions options;
    options.shell = true;
    options.extensions = {kUuid};
    options.extensionFolders = {{kUuid, extensionFolder}};
    return options;
}

QDBusConnection Connect(const GnomeSession& session, const QString& name) {
    return QDBusConnection::connectToBus(QString::fromStdString(session.BusAddress()), name);
}

int Code(std::uint16_t vk, bool ctrl, bool alt, bool shift = false, bool win = false) {
    return HotKeyCode({vk, kButtonNone, ctrl, alt, shift, win});
}

// Evdev key codes, as Mutter's RemoteDesktop takes them.
constexpr std::uint32_t kCtrl = 29, kAlt = 56, kM = 50, kK = 37, kX = 45;

void Chord(RemoteDesktop& keys, std::initializer_list<std::uint32_t> codes) {
    for (std::uint32_t code : codes)
        keys.Keycode(code, true);
    for (auto it = std::rbegin(codes); it != std::rend(codes); ++it)
        keys.Keycode(*it, false);
    keys.Sync();
}

bool Saw(Client& probe, const std::string& line, std::size_t from) {
    const auto& lines = probe.Lines();
    return std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line) !=
           lines.end();
}

// One shell for the windows and hot key tests: it takes seconds to start.
class ShellExtensionTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        session = new GnomeSession(ShellWith(KEYVANE_GNOME_EXTENSION_DIR));
        if (!session->Ok())
            return;
        ready = session->WaitForName("org.keyvane.Shell");
    }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(session->Ok()) << session->Error();
        ASSERT_TRUE(ready) << "no extension: " << session->Log();
    }

    QDBusConnection bus = Connect(*session, "shell-test");
    qt::QtEventPump pump;
    static GnomeSession* session;
    static bool ready;
};

GnomeSession* ShellExtensionTest::session = nullptr;
bool ShellExtensionTest::ready = false;

TEST_F(ShellExtensionTest, WindowsAreListedArrangedAndFollowedThroughTheShell) {
    ShellWindows windows(bus, pump);
    std::vector<WindowId> focusSeen;
    windows.onFocusChanged = [&](WindowId w) { focusSeen.push_back(w); };
    ASSERT_TRUE(windows.Available());

    auto first = session->StartProbe("first \xC3\x84");
    auto second = session->StartProbe("second");
    ASSERT_TRUE(first && second);
    // Settled: the first has heard that it lost the focus, so a later focus is news.
    ASSERT_GE(first->WaitForLine("focus out"), 0);
    auto idOf = [&](const std::string& title) {
        WindowId found = 0;
        PumpUntil(pump, [&] {
            for (WindowId w : windows.TopLevelWindows()) {
                if (windows.Title(w) == title)
                    found = w;
            }
            return found != 0;
        });
        return found;
    };
    // Titles in Windows-1252, as the engine keeps them.
    const WindowId firstId = idOf("first \xC4"), secondId = idOf("second");
    ASSERT_NE(firstId, 0u);
    ASSERT_NE(secondId, 0u);

    // Front to back: the probe started last has the focus.
    const auto all = windows.TopLevelWindows();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all, (std::vector<WindowId>{secondId, firstId}));
    EXPECT_EQ(windows.Foreground(), secondId);
    EXPECT_EQ(windows.ProcessOf(firstId), first->Pid());
    EXPECT_EQ(windows.ProgramOf(windows.ProcessOf(secondId)), "keyvane_probe");
    EXPECT_EQ(windows.Window(firstId)->appId, "keyvane_probe");
    EXPECT_EQ(windows.Window(firstId)->wmClass, "") << "a Wayland window has no X11 class";
    EXPECT_EQ(windows.Parent(firstId), 0u);

    // Activate returns once the window has the focus, and the shell says so.
    std::size_t seen = first->Lines().size();
    windows.Activate(firstId);
    EXPECT_EQ(windows.Foreground(), firstId);
    EXPECT_EQ(windows.TopLevelWindows().front(), firstId);
    EXPECT_GE(first->WaitForLine("focus in", 3000ms, seen), 0);
    EXPECT_TRUE(PumpUntil(pump, [&] { return !focusSeen.empty() && focusSeen.back() == firstId; }));

    // The frame is placed and sized where asked, title bar included.
    windows.Move(firstId, 100, 50);
    windows.Resize(firstId, 400, 300);
    EXPECT_EQ(windows.Rect(firstId), (WindowRect{100, 50, 500, 350}));

    windows.Minimize(firstId);
    EXPECT_TRUE(windows.IsMinimized(firstId));
    windows.Restore(firstId);
    EXPECT_FALSE(windows.IsMinimized(firstId));

    windows.Maximize(secondId);
    EXPECT_TRUE(windows.Window(secondId)->maximized);
    EXPECT_EQ(windows.Rect(secondId)->right - windows.Rect(secondId)->left, 1024);
    // A maximised window moved is restored first, as on Windows.
    windows.Move(secondId, 30, 40);
    EXPECT_FALSE(windows.Window(secondId)->maximized);
    EXPECT_EQ(windows.Rect(secondId)->left, 30);
    EXPECT_EQ(windows.Rect(secondId)->top, 40);

    windows.Hide(secondId);
    EXPECT_TRUE(windows.Window(secondId)->minimized);
    EXPECT_FALSE(windows.IsMinimized(secondId)) << "hidden, not minimised";
    windows.Show(secondId);
    EXPECT_FALSE(windows.Window(secondId)->minimized);

    // A window that is not there: nothing happens and nothing waits.
    const auto before = std::chrono::steady_clock::now();
    windows.Activate(999999);
    windows.Move(999999, 1, 1);
    EXPECT_EQ(windows.Title(999999), "");
    EXPECT_EQ(windows.Rect(999999), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);

    windows.Close(firstId);
    EXPECT_EQ(windows.Window(firstId), std::nullopt);
    EXPECT_EQ(first->WaitExit(3000ms), 0);
    windows.Quit(secondId);
    second->WaitExit(3000ms);
    EXPECT_FALSE(second->Running());
}

TEST_F(ShellExtensionTest, HotKeysAreGrabbedInTheShellAndComeBackWithTheExtension) {
    ShellHotKeys hotKeys(bus);
    std::vector<int> pressed, taken;
    std::vector<std::string> problems;
    hotKeys.onHotKey = [&](int code, WindowId) { pressed.push_back(code); };
    hotKeys.onTaken = [&](int code) { taken.push_back(code); };
    hotKeys.onProblem = [&](const std::string& problem) { problems.push_back(problem); };
    EXPECT_EQ(hotKeys.Layout(), "us");

    auto probe = session->StartProbe("hot keys");
    ASSERT_TRUE(probe);
    RemoteDesktop keys(bus);
    std::string error;
    ASSERT_TRUE(keys.Open(&error)) << error;

    // Every kind of key the shell takes by name. A mouse hot key it cannot take, nor Super+1,
    // GNOME's own key for the first favourite application.
    const int ctrlAltM = Code('M', true, true);
    const int click = HotKeyCode({0, kButtonRight, true, false, false, false});
    const int superOne = Code('1', false, false, false, true);
    const std::set<int> keysWanted = {ctrlAltM,
                                      Code(0x74, false, false, true),
                                      Code(0x6F, true, false),
                                      Code(0xBA, true, false),
                                      Code(0x21, false, false),
                                      Code(0x09, false, false, true)};
    std::set<int> wanted = keysWanted;
    wanted.insert({click, superOne});
    hotKeys.Bind(wanted);
    EXPECT_EQ(hotKeys.Bound(), keysWanted);
    EXPECT_EQ(taken, (std::vector<int>{click, superOne}));

    // Pressed, the key is Keyvane's alone: the window sees the next key but not it.
    std::size_t seen = probe->Lines().size();
    Chord(keys, {kCtrl, kAlt, kM});
    Chord(keys, {kX});
    EXPECT_TRUE(PumpUntil(pump, [&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<int>{ctrlAltM});
    EXPECT_GE(probe->WaitForLine("key down x", 3000ms, seen), 0);
    EXPECT_FALSE(Saw(*probe, "key down m", seen));

    // Another client cannot take a key that is bound.
    {
        QDBusConnection otherBus = Connect(*session, "shell-test-other");
        ShellHotKeys other(otherBus);
        std::vector<int> otherTaken;
        other.onTaken = [&](int code) { otherTaken.push_back(code); };
        other.Bind({ctrlAltM});
        EXPECT_TRUE(other.Bound().empty());
        EXPECT_EQ(otherTaken, std::vector<int>{ctrlAltM});
    }
    QDBusConnection::disconnectFromBus("shell-test-other");

    // A client that leaves the bus without a word loses its keys.
    auto leaving = session->StartClient(
        {"/usr/bin/python3", "-c",
         "import dbus, time\n"
         "shell = dbus.Interface(dbus.SessionBus().get_object('org.keyvane.Shell', "
         "'/org/keyvane/Shell'), 'org.keyvane.Shell')\n"
         "print('refused', list(shell.BindHotKeys([(7, '<Control><Alt>k')])), flush=True)\n"
         "time.sleep(60)\n"});
    ASSERT_GE(leaving->WaitForLine("refused []"), 0);
    seen = probe->Lines().size();
    Chord(keys, {kCtrl, kAlt, kK});
    Chord(keys, {kX});
    EXPECT_GE(probe->WaitForLine("key down x", 3000ms, seen), 0);
    EXPECT_FALSE(Saw(*probe, "key down k", seen));
    leaving->Stop();
    seen = probe->Lines().size();
    // The shell learns of it from the bus, in its own time.
    EXPECT_TRUE(PumpUntil(
        pump,
        [&] {
            Chord(keys, {kCtrl, kAlt, kK});
            return probe->WaitForLine("key down k", 200ms, seen) >= 0;
        },
        3000ms));

    // The extension switched off takes the name away; on again, the keys are bound anew.
    QDBusMessage disable = QDBusMessage::createMethodCall(
        "org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Extensions", "DisableExtension");
    disable.setArguments({QString(kUuid)});
    ASSERT_EQ(bus.call(disable).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(PumpUntil(pump, [&] { return !hotKeys.Available(); }));
    EXPECT_TRUE(hotKeys.Bound().empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("is turned off"), std::string::npos) << problems[0];
    seen = probe->Lines().size();
    Chord(keys, {kCtrl, kAlt, kM});
    EXPECT_GE(probe->WaitForLine("key down m", 3000ms, seen), 0) << "no grab left behind";

    ASSERT_TRUE(ShellExtension::Enable(bus));
    EXPECT_TRUE(PumpUntil(
        pump, [&] { return hotKeys.Bound() == keysWanted; }, 5000ms));
    pressed.clear();
    seen = probe->Lines().size();
    Chord(keys, {kCtrl, kAlt, kM});
    EXPECT_TRUE(PumpUntil(pump, [&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<int>{ctrlAltM});
    EXPECT_EQ(taken, (std::vector<int>{click, superOne})) << "taken keys are said once";

    hotKeys.UnbindAll();
    EXPECT_TRUE(hotKeys.Bound().empty());
    seen = probe->Lines().size();
    Chord(keys, {kCtrl, kAlt, kM});
    EXPECT_GE(probe->WaitForLine("key down m", 3000ms, seen), 0);
}

TEST_F(ShellExtensionTest, TheLayoutIsTheInputSourcesAndFollowsIt) {
    ShellHotKeys hotKeys(bus);
    std::vector<std::string> layouts;
    hotKeys.onLayoutChanged = [&](const std::string& layout) { layouts.push_back(layout); };
    EXPECT_EQ(hotKeys.Layout(), "us");

    // The user picks other input sources; GNOME's settings tell the shell at once.
    const std::string settings = session->Folder() + "/home/.config/glib-2.0/settings/keyfile";
    auto setSources = [&](const std::string& from, const std::string& to) {
        std::ifstream in(settings);
        std::stringstream text;
        text << in.rdbuf();
        std::string keyfile = text.str();
        const auto at = keyfile.find(from);
        ASSERT_NE(at, std::string::npos) << keyfile;
        keyfile.replace(at, from.size(), to);
        in.close();
        // Written whole and then put in place: the shell never reads half a file.
        std::ofstream(settings + ".new") << keyfile;
        std::filesystem::rename(settings + ".new", settings);
    };
    setSources("sources=[('xkb', 'us')]", "sources=[('xkb', 'de+nodeadkeys'), ('xkb', 'us')]");
    EXPECT_TRUE(PumpUntil(
        pump, [&] { return !layouts.empty(); }, 5000ms));
    EXPECT_EQ(layouts, std::vector<std::string>{"de+nodeadkeys"});
    EXPECT_EQ(hotKeys.Layout(), "de+nodeadkeys");

    setSources("sources=[('xkb', 'de+nodeadkeys'), ('xkb', 'us')]", "sources=[('xkb', 'us')]");
    EXPECT_TRUE(PumpUntil(
        pump, [&] { return layouts.size() == 2; }, 5000ms));
    EXPECT_EQ(hotKeys.Layout(), "us");
}

TEST_F(ShellExtensionTest, AShellThatDoesNotAnswerCostsOneShortWaitAndIsSaidOnce) {
    ShellWindows windows(bus, pump);
    std::vector<std::string> problems;
    windows.onProblem = [&](const std::string& problem) { problems.push_back(problem); };
    ASSERT_TRUE(windows.Available());

    // Stopped, the shell keeps its name on the bus but answers nothing.
    const pid_t shell = session->CompositorPid();
    ASSERT_EQ(::kill(shell, SIGSTOP), 0);
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{shell};
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(windows.TopLevelWindows().empty());
    EXPECT_EQ(windows.Foreground(), 0u);
    EXPECT_EQ(windows.Title(1), "");
    windows.Activate(1);
    EXPECT_LT(std::chrono::steady_clock::now() - before, ShellExtension::kCallLimit + 400ms)
        << "one call waits its limit; the rest fail at once";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("does not answer"), std::string::npos) << problems[0];

    ::kill(shell, SIGCONT);
    EXPECT_TRUE(PumpUntil(
        pump, [&] { return windows.Available(); }, 5000ms));
    EXPECT_EQ(problems.size(), 1u);
}

// An extension of another version (a Keyvane updated without a new login) is not used: no
// windows, no hot keys, said once, and nothing waits.
TEST(ShellExtensionVersion, AnotherVersionIsRefusedAndSaidOnce) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("keyvane-ext-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::copy(KEYVANE_GNOME_EXTENSION_DIR, folder, fs::copy_options::recursive);
    {
        std::ifstream in(folder / "extension.js");
        std::stringstream text;
        text << in.rdbuf();
        std::string js = text.str();
        const std::string was = "const KEYVANE_VERSION = 1;";
        const auto at = js.find(was);
        ASSERT_NE(at, std::string::npos);
        js.replace(at, was.size(), "const KEYVANE_VERSION = 2;");
        std::ofstream(folder / "extension.js") << js;
    }
    GnomeSession session(ShellWith(folder.string()));
    fs::remove_all(folder);
    ASSERT_TRUE(session.Ok()) << session.Error();
    ASSERT_TRUE(session.WaitForName("org.keyvane.Shell")) << session.Log();
    QDBusConnection bus = Connect(session, "version-test");
    qt::QtEventPump pump;

    ShellWindows windows(bus, pump);
    std::vector<std::string> problems;
    windows.onProblem = [&](const std::string& problem) { problems.push_back(problem); };
    auto probe = session.StartProbe("probe");
    EXPECT_FALSE(windows.Available());
    EXPECT_TRUE(windows.TopLevelWindows().empty());
    EXPECT_EQ(windows.Foreground(), 0u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("another version"), std::string::npos) << problems[0];

    ShellHotKeys hotKeys(bus);
    hotKeys.onProblem = [&](const std::string& problem) { problems.push_back(problem); };
    hotKeys.Bind({Code('M', true, true)});
    hotKeys.Bind({Code('M', true, true), Code('N', true, true)});
    EXPECT_TRUE(hotKeys.Bound().empty());
    EXPECT_EQ(problems.size(), 2u) << "each says it once";
}

} // namespace
} // namespace kv::gnome
