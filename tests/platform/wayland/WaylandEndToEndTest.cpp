// Keyvane on sway, end to end: kvn and the keyvane program play into a Qt probe (and a
// terminal of no toolkit) on Wayland through the virtual keyboard and pointer, and the
// program's hot keys, keys and mouse buttons, are sway bindings.

#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandInput.h"
#include "wayland/support/SwaySession.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>

namespace kv::wayland::test {
namespace {

// Where the content of the view with this title begins on the layout.
std::pair<int, int> ContentOrigin(SwaySession& sway, const std::string& title) {
    std::function<std::optional<std::pair<int, int>>(const QJsonObject&)> find =
        [&](const QJsonObject& node) -> std::optional<std::pair<int, int>> {
        if (node.value("name").toString().toStdString() == title) {
            const QJsonObject r = node.value("rect").toObject();
            const QJsonObject w = node.value("window_rect").toObject();
            return std::pair{r.value("x").toInt() + w.value("x").toInt(),
                             r.value("y").toInt() + w.value("y").toInt()};
        }
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node.value(children).toArray())
                if (auto found = find(child.toObject()))
                    return found;
        return std::nullopt;
    };
    const auto tree =
        QJsonDocument::fromJson(QByteArray::fromStdString(sway.Msg({"-t", "get_tree"})));
    return find(tree.object()).value_or(std::pair{-1, -1});
}

// The app id of the window that has the focus.
std::string FocusedAppId(SwaySession& sway) {
    std::function<std::string(const QJsonObject&)> find = [&](const QJsonObject& node) {
        if (node.value("focused").toBool())
            return node.value("app_id").toString().toStdString();
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node.value(children).toArray())
                if (std::string id = find(child.toObject()); !id.empty())
                    return id;
        return std::string();
    };
    const auto tree =
        QJsonDocument::fromJson(QByteArray::fromStdString(sway.Msg({"-t", "get_tree"})));
    return find(tree.object());
}

bool HasView(SwaySession& sway, const std::string& title) {
    return sway.Msg({"-t", "get_tree"}).find("\"name\": \"" + title + "\"") != std::string::npos;
}

// A session bus of the test's own, which sway (as nobody) and root's clients both reach.
class SessionBus {
public:
    SessionBus() {
        char base[] = "/tmp/kv-bus-XXXXXX";
        if (!::mkdtemp(base))
            return;
        dir_ = base;
        std::filesystem::permissions(dir_, std::filesystem::perms(0755));
        std::ofstream(dir_ + "/bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << dir_
            << "/bus</listen><auth>EXTERNAL</auth>"
               "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "</policy></busconfig>\n";
        daemon_ = std::make_unique<Client>(
            std::vector<std::string>{"dbus-daemon", "--config-file=" + dir_ + "/bus.conf",
                                     "--nofork", "--print-address"},
            Environment({}));
        if (daemon_->WaitForLine([](const std::string& l) { return !l.empty(); }) == 0)
            address_ = daemon_->Lines()[0];
    }
    ~SessionBus() {
        daemon_.reset();
        std::error_code ignored;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& Address() const { return address_; }
    // dbus-send's reply, a line each.
    std::vector<std::string> Send(SwaySession& sway, std::vector<std::string> args) {
        args.insert(args.begin(), {"dbus-send", "--bus=" + address_, "--print-reply"});
        auto send = sway.StartClient(args);
        send->WaitExit(5s);
        return send->Lines();
    }

private:
    std::string dir_;
    std::string address_;
    std::unique_ptr<Client> daemon_;
};

int Play(SwaySession& sway, const std::string& text, const std::string& layout = "us") {
    auto kvn = sway.StartClient({KVN_PATH, "play", text}, {{"XKB_DEFAULT_LAYOUT", layout}});
    return kvn->WaitExit(10s);
}

// Every character of every layout arrives exactly: the layout's own, the ones it has only
// with AltGr, and the ones it lacks, which ride on keys of Keyvane's keymap.
TEST(WaylandTyping, TextArrivesExactlyUnderUsAndGermanLayouts) {
    const std::string text = "Hello, World! yz YZ @€ [{|}] ~ñ ß ÄÖÜäöü ¿ÆØ 0123 <>^°";
    // "<" and ">" begin tags in macro text: typed here as the characters they are.
    const std::string macro =
        "Hello, World! yz YZ @€ [{|}] ~ñ ß ÄÖÜäöü ¿ÆØ 0123 <ALT:060><ALT:062>^°";
    for (const std::string layout : {"us", "de"}) {
        SwayOptions options;
        options.layout = layout;
        SwaySession sway(options);
        ASSERT_TRUE(sway.Ok()) << sway.Error();
        auto probe = sway.StartProbe("Typing probe");
        ASSERT_EQ(Play(sway, macro, layout), 0);
        EXPECT_TRUE(WaitForText(*probe, text)) << layout << ": " << TextOf(*probe);

        // The same into a client of no toolkit that reads the keymaps itself: a terminal
        // whose shell writes what arrives, byte for byte, to a file.
        const std::string received =
            std::filesystem::path(sway.ConfigFile()).parent_path() / ("received-" + layout);
        auto terminal =
            sway.StartClient({"foot", "--log-level=error", "--app-id", "typing-terminal", "sh",
                              "-c", "stty raw -echo; : > \"$0\"; exec cat > \"$0\"", received});
        bool ready = false;
        for (int i = 0; i < 200 && !ready; ++i) {
            ready = FocusedAppId(sway) == "typing-terminal" && std::filesystem::exists(received);
            if (!ready)
                terminal->WaitForLine("never", 25ms);
        }
        ASSERT_TRUE(ready) << "the terminal did not come up";
        ASSERT_EQ(Play(sway, macro, layout), 0);
        std::string got;
        for (int i = 0; i < 200 && got != text; ++i) {
            terminal->WaitForLine("never", 25ms);
            std::ifstream in(received, std::ios::binary);
            got.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_EQ(got, text) << layout;
    }
}

// The click lands on a second monitor, right of the first: the pointer goes to a place of
// the whole layout.
TEST(WaylandTyping, ChordsAndAClickAtAPositionOnTheSecondMonitor) {
    SwayOptions options;
    options.outputs = 2;
    options.extraConfig = "output HEADLESS-2 resolution 800x600 position 1024 0\n"
                          "workspace 2 output HEADLESS-2\n";
    SwaySession sway(options);
    ASSERT_TRUE(sway.Ok()) << sway.Error();
    sway.Msg({"workspace", "2"});
    auto probe = sway.StartProbe("Chord probe");
    // Sway names the window in its tree a moment after the window is shown.
    for (int i = 0; i < 100 && ContentOrigin(sway, "Chord probe").first < 0; ++i)
        probe->WaitForLine("never", 20ms);
    ASSERT_GE(ContentOrigin(sway, "Chord probe").first, 1024);
    ASSERT_EQ(Play(sway, "<CTRL>a<ALT>f<CTRL><ALT>x<MMS:01300,00250><LCLK>"), 0);
    ASSERT_GE(probe->WaitForLine([](const std::string& l) { return l.rfind("button up", 0) == 0; }),
              0)
        << testing::PrintToString(probe->Lines());
    const std::vector<std::string> keys = KeyDowns(*probe);
    const std::vector<std::string> expected = {"Control_L", "a",     "Alt_L", "f",
                                               "Control_L", "Alt_L", "x"};
    EXPECT_EQ(keys, expected);
    // Qt gives Ctrl+A and Ctrl+Alt+X as control characters, Alt+F as the letter.
    EXPECT_EQ(TextOf(*probe), "\x01"
                              "f\x18");
    // Qt on Wayland knows no window's place: the probe reports the point in its window, or,
    // once Qt has placed the monitor, moved by the monitor's place.
    const auto [left, top] = ContentOrigin(sway, "Chord probe");
    const std::string y = " " + std::to_string(250 - top);
    const std::string local = "button down left " + std::to_string(1300 - left) + y;
    const std::string onMonitor = "button down left " + std::to_string(1300 - left + 1024) + y;
    EXPECT_GE(
        probe->WaitForLine([&](const std::string& l) { return l == local || l == onMonitor; }, 1s),
        0)
        << "content at " << left << "," << top << "\n"
        << testing::PrintToString(probe->Lines());
}

// The program itself: its hot keys are bound in sway and play their macros, a Window-scoped
// macro beats a GLOBAL one of the same key, <ACTIVATE: finds a window by its title, the menu
// of the window in front works, and the bindings go when Keyvane ends.
TEST(WaylandProgram, HotKeysScopesAndActivation) {
    SwaySession sway;
    ASSERT_TRUE(sway.Ok()) << sway.Error();
    const std::string home = std::filesystem::path(sway.ConfigFile()).parent_path() / "home";
    const std::map<std::string, std::string> env = {{"KEYVANE_HOME", home}};
    ASSERT_EQ(sway.StartClient({KVN_PATH, "new", home + "/KV.KVN"}, env)->WaitExit(10s), 0);
    auto add = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {KVN_PATH, "add", home + "/KV.KVN"});
        return sway.StartClient(args, env)->WaitExit(10s);
    };
    ASSERT_EQ(add({"-n", "Everywhere", "-k", "Ctrl+Alt+G", "-t", "global"}), 0);
    ASSERT_EQ(add({"-n", "In A", "-k", "Ctrl+Alt+G", "-s", "window", "--scope-name", "Probe A",
                   "-t", "scoped"}),
              0);
    ASSERT_EQ(add({"-n", "To B", "-k", "Ctrl+Alt+H", "-t", "<ACTIVATE:Probe B>found"}), 0);
    ASSERT_EQ(add({"-n", "Clicked", "-k", "Middle Button", "-t", "clicked"}), 0);

    auto a = sway.StartProbe("Probe A");
    auto b = sway.StartProbe("Probe B");
    auto keyvane = sway.StartClient({KEYVANE_PATH, "/F" + home + "/KV.KVN"}, env);
    // No input device can be read here: Keyvane says so once, in a box of its own, and the
    // hot keys are bound all the same.
    auto hasView = [&](const std::string& title) { return HasView(sway, title); };
    for (int i = 0; i < 100 && !hasView("Keyvane"); ++i)
        keyvane->WaitForLine("never", 100ms);
    ASSERT_TRUE(hasView("Keyvane"));
    sway.Msg({"[title=\"^Keyvane$\"] kill"});

    auto press = [&](const char* key) {
        return sway.Run({"wtype", "-M", "ctrl", "-M", "alt", key, "-m", "alt", "-m", "ctrl"});
    };
    sway.Msg({"[title=\"^Probe A$\"] focus"});
    ASSERT_EQ(press("g"), 0);
    EXPECT_TRUE(WaitForText(*a, "scoped")) << TextOf(*a);
    sway.Msg({"[title=\"^Probe B$\"] focus"});
    ASSERT_EQ(press("g"), 0);
    EXPECT_TRUE(WaitForText(*b, "global")) << TextOf(*b);
    // Pressed again the instant the first press is let go, while its macro plays: the
    // second plays after the first, whole.
    ASSERT_EQ(sway.Run({"wtype", "-M", "ctrl", "-M", "alt", "-k", "g", "-k", "g", "-m", "alt", "-m",
                        "ctrl"}),
              0);
    EXPECT_TRUE(WaitForText(*b, "globalglobalglobal")) << TextOf(*b);
    sway.Msg({"[title=\"^Probe A$\"] focus"});
    ASSERT_EQ(press("h"), 0);
    EXPECT_TRUE(WaitForText(*b, "globalglobalglobalfound")) << TextOf(*b);
    EXPECT_EQ(TextOf(*a), "scoped");
    EXPECT_TRUE(hasView("Keyvane (KV)"));

    // The menu of the window in front (a SYSTEM hot key): Keyvane's dialog takes the key,
    // then the window gets its macro.
    sway.Msg({"[title=\"^Probe A$\"] focus"});
    ASSERT_EQ(sway.Run({"wtype", "-M", "ctrl", "-M", "alt", "-M", "shift", "z", "-m", "shift", "-m",
                        "alt", "-m", "ctrl"}),
              0);
    for (int i = 0; i < 100 && !hasView("Choose A Macro"); ++i)
        keyvane->WaitForLine("never", 50ms);
    ASSERT_TRUE(hasView("Choose A Macro"));
    ASSERT_EQ(sway.Run({"wtype", "-s", "200", "0"}), 0);
    EXPECT_TRUE(WaitForText(*a, "scopedscoped")) << TextOf(*a);

    // A mouse hot key, clicked over the window: sway's binding takes the click, its release
    // included.
    const auto [left, top] = ContentOrigin(sway, "Probe A");
    char click[64];
    std::snprintf(click, sizeof click, "<MMS:%05d,%05d><MCLK>", left + 40, top + 40);
    ASSERT_EQ(Play(sway, click), 0);
    EXPECT_TRUE(WaitForText(*a, "scopedscopedclicked")) << TextOf(*a);
    EXPECT_EQ(a->WaitForLine([](const std::string& l) { return l.rfind("button", 0) == 0; }, 0ms),
              -1);

    keyvane->Stop();
    sway.Msg({"[title=\"^Probe A$\"] focus"});
    // Unbound: the key reaches the window as it is. wtype's keyboard is new to the probe,
    // which takes a moment to attach to it: the key waits for that.
    ASSERT_EQ(
        sway.Run({"wtype", "-s", "300", "-M", "ctrl", "-M", "alt", "g", "-m", "alt", "-m", "ctrl"}),
        0);
    EXPECT_GE(a->WaitForLine("key down g", 2s), 0);
    ASSERT_EQ(Play(sway, click), 0);
    const int down = a->WaitForLine(
        [](const std::string& l) { return l.rfind("button down middle", 0) == 0; }, 2s);
    EXPECT_GE(down, 0);
    EXPECT_GE(
        a->WaitForLine([](const std::string& l) { return l.rfind("button up middle", 0) == 0; }, 2s,
                       static_cast<std::size_t>(std::max(down, 0))),
        0);
}

// The tray on sway: swaybar hosts Keyvane's icon. Its click (Activate) opens the main window;
// its right click (ContextMenu, as swaybar cannot show a menu itself) brings the icon's menu
// as a small floating window, whose "Terminate and Unload" ends Keyvane.
TEST(WaylandProgram, TheTrayIconOpensKeyvaneAndItsMenuEndsIt) {
    SessionBus bus;
    ASSERT_FALSE(bus.Address().empty());
    SwayOptions options;
    options.extraConfig = "bar {\n  position top\n  tray_output *\n}\n";
    options.environment = {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
    SwaySession sway(options);
    ASSERT_TRUE(sway.Ok()) << sway.Error();
    // The user's keyboard: there before any window of Keyvane's, as a real one is.
    WaylandConnection connection(sway.WaylandDisplay());
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names us{nullptr, nullptr, "us", nullptr, nullptr};
    xkb_keymap* layout = xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS);
    auto keyboard = std::make_unique<WaylandInput>(connection, layout);
    ASSERT_TRUE(keyboard->Ok());

    const std::string home = std::filesystem::path(sway.ConfigFile()).parent_path() / "home";
    std::filesystem::create_directories(home + "/config");
    std::ofstream(home + "/config/KVDEF.INI") << "[Misc]\nUse Tray=Yes\n";
    const std::map<std::string, std::string> env = {{"KEYVANE_HOME", home},
                                                    {"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
    ASSERT_EQ(sway.StartClient({KVN_PATH, "new", home + "/KV.KVN"}, env)->WaitExit(10s), 0);
    auto keyvane = sway.StartClient({KEYVANE_PATH, "/F" + home + "/KV.KVN"}, env);

    // The icon, as swaybar has it: "service/path".
    std::string item;
    for (int i = 0; i < 100 && item.empty(); ++i) {
        for (const std::string& line :
             bus.Send(sway, {"--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                             "org.freedesktop.DBus.Properties.Get",
                             "string:org.kde.StatusNotifierWatcher",
                             "string:RegisteredStatusNotifierItems"}))
            if (const auto q = line.find("string \""); q != std::string::npos)
                item = line.substr(q + 8, line.rfind('"') - q - 8);
        if (item.empty())
            keyvane->WaitForLine("never", 100ms);
    }
    ASSERT_NE(item.find('/'), std::string::npos) << "no tray icon: " << item;
    const std::string service = item.substr(0, item.find('/'));
    const std::string path = item.substr(item.find('/'));
    auto click = [&](const std::string& method) {
        bus.Send(sway, {"--dest=" + service, path, "org.kde.StatusNotifierItem." + method,
                        "int32:1014", "int32:11"});
    };
    // Nothing can read the keyboard here: that notice is closed first.
    for (int i = 0; i < 100 && !HasView(sway, "Keyvane"); ++i)
        keyvane->WaitForLine("never", 100ms);
    sway.Msg({"[title=\"^Keyvane$\"] kill"});
    for (int i = 0; i < 100 && HasView(sway, "Keyvane"); ++i)
        keyvane->WaitForLine("never", 50ms);
    EXPECT_FALSE(HasView(sway, "Keyvane (KV)"));

    click("Activate");
    for (int i = 0; i < 100 && !HasView(sway, "Keyvane (KV)"); ++i)
        keyvane->WaitForLine("never", 50ms);
    EXPECT_TRUE(HasView(sway, "Keyvane (KV)"));

    click("ContextMenu");
    bool menu = false;
    for (int i = 0; i < 100 && !menu; ++i) {
        menu = FocusedAppId(sway) == "org.keyvane.Keyvane" && HasView(sway, "Keyvane");
        if (!menu)
            keyvane->WaitForLine("never", 50ms);
    }
    ASSERT_TRUE(menu);
    EXPECT_NE(sway.Msg({"-t", "get_tree"}).find("\"type\": \"floating_con\""), std::string::npos);
    keyboard->Key('T', false);
    keyboard->Key('T', true);
    keyboard->EndPlayback();
    EXPECT_EQ(keyvane->WaitExit(5s), 0);
    std::ifstream profile(home + "/config/KVDEF.INI");
    const std::string ini((std::istreambuf_iterator<char>(profile)), {});
    EXPECT_NE(ini.find("Use Tray=Yes"), std::string::npos);
    keyboard.reset();
    xkb_keymap_unref(layout);
    xkb_context_unref(context);
}

} // namespace
} // namespace kv::wayland::test
