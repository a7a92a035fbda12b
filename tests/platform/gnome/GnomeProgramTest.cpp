// The keyvane program and kvn on GNOME, end to end under a headless gnome-shell with Keyvane's
// extension: hot keys grabbed in the shell play their macros, a Window-scoped macro beats a
// GLOBAL one of the same key, <ACTIVATE: finds a window by its title, characters the user's
// layout lacks arrive exactly, and the keys are the window's again once Keyvane ends.

#include "gnome/support/GnomeSession.h"
#include "platform/gnome/RemoteDesktop.h"
#include "platform/gnome/ShellExtension.h"
#include "platform/gnome/ShellWindows.h"
#include "platform/qt/QtEventPump.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>

namespace kv::gnome::test {
namespace {

// Evdev codes of Ctrl, Alt, G, H and K.
constexpr std::uint32_t kCtrl = 29, kAlt = 56, kG = 34, kH = 35, kK = 37;

// The hot key pressed at once, or a person's way: the modifiers still held `hold` after the
// key, while the macro would play.
void CtrlAlt(RemoteDesktop& keys, std::uint32_t key, Client* holder = nullptr,
             std::chrono::milliseconds hold = {}) {
    for (std::uint32_t code : {kCtrl, kAlt, key})
        keys.Keycode(code, true);
    keys.Keycode(key, false);
    keys.Sync();
    if (holder)
        holder->WaitForLine("never", hold);
    keys.Keycode(kAlt, false);
    keys.Keycode(kCtrl, false);
    keys.Sync();
}

GnomeOptions ShellWithExtension(const std::string& layout = "us") {
    GnomeOptions options;
    options.layout = layout;
    options.shell = true;
    options.extensions = {ShellExtension::kUuid};
    options.extensionFolders = {{ShellExtension::kUuid, KEYVANE_GNOME_EXTENSION_DIR}};
    return options;
}

TEST(GnomeProgram, HotKeysScopesActivationAndCharactersBeyondTheLayout) {
    GnomeSession gnome(ShellWithExtension());
    ASSERT_TRUE(gnome.Ok()) << gnome.Error();
    ASSERT_TRUE(gnome.WaitForName("org.keyvane.Shell")) << gnome.Log();

    const std::string home = gnome.Folder() + "/keyvane";
    const std::map<std::string, std::string> env = {{"KEYVANE_HOME", home}};
    std::filesystem::create_directories(home);
    ASSERT_EQ(gnome.StartClient({KVN_PATH, "new", home + "/KV.KVN"}, env)->WaitExit(10s), 0);
    auto add = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {KVN_PATH, "add", home + "/KV.KVN"});
        return gnome.StartClient(args, env)->WaitExit(10s);
    };
    ASSERT_EQ(add({"-n", "Everywhere", "-k", "Ctrl+Alt+G", "-t", "global"}), 0);
    ASSERT_EQ(add({"-n", "In A", "-k", "Ctrl+Alt+G", "-s", "window", "--scope-name", "Probe A",
                   "-t", "scoped"}),
              0);
    ASSERT_EQ(add({"-n", "To B", "-k", "Ctrl+Alt+H", "-t", "<ACTIVATE:Probe B>found"}), 0);
    // The program behind the window in front, from its process: the GTK probe's.
    ASSERT_EQ(add({"-n", "In GTK", "-k", "Ctrl+Alt+K", "-s", "program", "--scope-name",
                   "keyvane_gtk_probe", "-t", "gtk"}),
              0);

    auto a = gnome.StartProbe("Probe A", true);
    auto b = gnome.StartProbe("Probe B");
    auto keyvane = gnome.StartClient({KEYVANE_PATH, "/F" + home + "/KV.KVN"}, env);

    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(gnome.BusAddress()),
                                                        QStringLiteral("program-test"));
    qt::QtEventPump pump;
    ShellWindows windows(bus, pump);
    auto find = [&](const std::string& title) -> WindowId {
        for (WindowId w : windows.TopLevelWindows())
            if (windows.Title(w) == title)
                return w;
        return 0;
    };
    // No input device can be read here: Keyvane says so in a box of its own, which comes up
    // a moment after its main window and takes the focus; it goes.
    ASSERT_TRUE(wayland::test::PumpUntil(
        pump, [&] { return find("Keyvane (KV)") != 0; }, 20s));
    auto focus = [&](const std::string& title, Client& probe) {
        for (int i = 0; i < 50 && !(HasFocus(probe) && windows.Foreground() == find(title)); ++i) {
            if (const WindowId box = find("Keyvane"))
                windows.Close(box);
            windows.Activate(find(title));
            probe.WaitForLine("never", 100ms);
        }
        return HasFocus(probe);
    };
    RemoteDesktop& keys = gnome.Keyboard();

    ASSERT_TRUE(focus("Probe A", *a));
    CtrlAlt(keys, kG);
    EXPECT_TRUE(WaitForText(*a, "scoped")) << TextOf(*a);
    // Ctrl and Alt held 100 ms after the key: the macro waits for them, which GNOME would
    // add to its keys ("scoped" as control characters).
    CtrlAlt(keys, kG, a.get(), 100ms);
    EXPECT_TRUE(WaitForText(*a, "scopedscoped")) << TextOf(*a);
    ASSERT_TRUE(focus("Probe B", *b));
    CtrlAlt(keys, kG);
    EXPECT_TRUE(WaitForText(*b, "global")) << TextOf(*b);
    ASSERT_TRUE(focus("Probe A", *a));
    CtrlAlt(keys, kH);
    EXPECT_TRUE(WaitForText(*b, "globalfound")) << TextOf(*b);
    EXPECT_EQ(TextOf(*a), "scopedscoped");
    // The key never reached the windows: the shell kept it.
    EXPECT_EQ(a->WaitForLine("key down g", 0ms), -1);
    // A Program macro plays only where its program's window is in front: not in B (Qt's),
    // in A (the GTK probe's). Pressed once the last macro has ended, so that the test's own
    // change of the focus does not race a hot key queued behind it.
    b->WaitForLine("never", 500ms);
    CtrlAlt(keys, kK);
    ASSERT_TRUE(focus("Probe A", *a));
    CtrlAlt(keys, kK);
    EXPECT_TRUE(WaitForText(*a, "scopedscopedgtk")) << TextOf(*a);
    EXPECT_EQ(TextOf(*b), "globalfound");

    // Characters the US layout lacks, on keys of Keyvane's layout while the macro plays; the
    // user's layout is back after it.
    const std::string beyond = "é ñ ü € ß ç Œ";
    ASSERT_EQ(
        gnome.StartClient({KVN_PATH, "play", "--backend", "gnome", beyond + "q"})->WaitExit(20s),
        0);
    EXPECT_TRUE(WaitForText(*a, "scopedscopedgtk" + beyond + "q")) << TextOf(*a);
    ASSERT_EQ(gnome.StartClient({KVN_PATH, "play", "--backend", "gnome", "zy"})->WaitExit(20s), 0);
    EXPECT_TRUE(WaitForText(*a, "scopedscopedgtk" + beyond + "qzy")) << TextOf(*a);
    // The user's keymap is back: the empty key that carried "é" (the first, <AB11>) types
    // nothing again.
    constexpr std::uint32_t kAB11 = 89, kQ = 16;
    for (std::uint32_t key : {kAB11, kQ}) {
        keys.Keycode(key, true);
        keys.Keycode(key, false);
    }
    keys.Sync();
    EXPECT_TRUE(WaitForText(*a, "scopedscopedgtk" + beyond + "qzyq")) << TextOf(*a);

    keyvane->Stop();
    ASSERT_TRUE(focus("Probe B", *b));
    CtrlAlt(keys, kG);
    EXPECT_GE(b->WaitForLine("key down g", 3s), 0) << testing::PrintToString(b->Lines());
}

// Under a German layout too, into Qt and GTK: what it lacks (ñ ç Œ ¿ and the like) goes on
// Keyvane's layout, what only its dead keys type (é ^) on them, and its own (ß ü) as it is.
TEST(GnomeProgram, EveryCharacterArrivesUnderAGermanLayout) {
    GnomeSession gnome(ShellWithExtension("de"));
    ASSERT_TRUE(gnome.Ok()) << gnome.Error();
    ASSERT_TRUE(gnome.WaitForName("org.keyvane.Shell")) << gnome.Log();
    const std::string text = "ñ ç Œ ¿ Æ ø é ^ ß ü @ zy";
    for (bool gtk : {true, false}) {
        auto probe = gnome.StartProbe("Probe", gtk);
        ASSERT_EQ(gnome.StartClient({KVN_PATH, "play", "--backend", "gnome", text})->WaitExit(20s),
                  0);
        EXPECT_TRUE(WaitForText(*probe, text)) << (gtk ? "GTK: " : "Qt: ") << TextOf(*probe);
        probe->Stop();
    }
}

} // namespace
} // namespace kv::gnome::test
