// Keyvane on GNOME, end to end: kvn plays into a Qt and a GTK probe on a headless Mutter's
// Wayland through Mutter's RemoteDesktop session, under US and German layouts.

#include "gnome/support/GnomeSession.h"
#include "platform/gnome/GnomeLayout.h"
#include "platform/gnome/RemoteDesktop.h"
#include "platform/qt/QtEventPump.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QString>

namespace kv::gnome::test {
namespace {

int Play(GnomeSession& gnome, const std::string& macro) {
    auto kvn = gnome.StartClient({KVN_PATH, "play", "--backend", "gnome", macro});
    return kvn->WaitExit(20s);
}

TEST(GnomeLayout, InputSourcesNameTheLayout) {
    struct Row {
        std::string sources;
        std::optional<std::string> first;
    };
    const Row rows[] = {
        {"[('xkb', 'de'), ('xkb', 'us')]\n", "de"},
        {"[('ibus', 'anthy'), ('xkb', 'de+nodeadkeys')]", "de+nodeadkeys"},
        {"@a(ss) []\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FirstXkbSource(r.sources), r.first) << r.sources;
    EXPECT_EQ(LayoutOfSource("de+nodeadkeys"), (wayland::LayoutName{"de", "nodeadkeys"}));
    EXPECT_EQ(LayoutOfSource("us"), (wayland::LayoutName{"us", ""}));
    EXPECT_EQ(LayoutOfSource(""), std::nullopt);
}

// Every character of the layout arrives exactly, into Qt and GTK alike: the layout's own,
// the ones it has only with Shift or AltGr, the ones only a dead key types (^ and the
// accented letters on a German keyboard), Alt codes, and the first key of the first macro.
TEST(GnomeTyping, TextArrivesExactlyIntoQtAndGtkUnderUsAndGermanLayouts) {
    const std::map<std::string, std::string> texts = {
        {"us", "Hello, World! yz YZ @ [{|}] ~ 0123 <>^"},
        {"de", "Hello, World! yz YZ @€ [{|}] ~ ß ÄÖÜäöü áàâ 0123 <>^°"},
    };
    for (const auto& [layout, text] : texts) {
        GnomeOptions options;
        options.layout = layout;
        GnomeSession gnome(options);
        ASSERT_TRUE(gnome.Ok()) << gnome.Error();
        for (bool gtk : {false, true}) {
            // "<" and ">" begin tags in macro text: typed here as the characters they are.
            std::string macro = text;
            const auto lt = macro.find("<>");
            macro.replace(lt, 2, "<ALT:060><ALT:062>");
            auto probe = gnome.StartProbe("Typing probe", gtk);
            ASSERT_EQ(Play(gnome, macro), 0);
            EXPECT_TRUE(WaitForText(*probe, text))
                << layout << (gtk ? " GTK: " : " Qt: ") << TextOf(*probe);
        }
    }
}

// Chords reach the window as the keys they are, and clicks land at places of the layout,
// on the second of two monitors too: a probe filling a monitor reports the monitor's places.
TEST(GnomeTyping, ChordsAndClicksOnTwoMonitors) {
    GnomeOptions options;
    options.monitors = {"1024x768", "800x600"};
    GnomeSession gnome(options);
    ASSERT_TRUE(gnome.Ok()) << gnome.Error();
    struct Click {
        int monitor, x, y;
        std::string expected;
    };
    for (const Click& click : {Click{1, 1300, 250, "button down left 276 250"},
                               Click{0, 100, 50, "button down left 100 50"}}) {
        auto probe = gnome.StartClient({KEYVANE_GTK_PROBE_PATH, "--title", "Click probe",
                                        "--fullscreen", std::to_string(click.monitor)});
        ASSERT_GE(probe->WaitForLine("focus in", 10s), 0);
        probe->WaitForLine("never", 300ms); // made fullscreen after it was shown
        char macro[64];
        std::snprintf(macro, sizeof macro, "<MMS:%05d,%05d><LCLK>", click.x, click.y);
        ASSERT_EQ(Play(gnome, macro), 0);
        EXPECT_GE(probe->WaitForLine(click.expected, 5s), 0)
            << testing::PrintToString(probe->Lines());
        if (click.monitor != 0)
            continue;
        ASSERT_EQ(Play(gnome, "<CTRL>a<ALT>f<CTRL><ALT>x"), 0);
        const std::vector<std::string> expected = {"Control_L", "a",     "Alt_L", "f",
                                                   "Control_L", "Alt_L", "x"};
        probe->WaitForLine("key down x", 5s);
        EXPECT_EQ(KeyDowns(*probe), expected);
        // GTK gives Ctrl+A and Ctrl+Alt+X as control characters, and Alt+F as no text.
        EXPECT_EQ(TextOf(*probe), "\x01\x18");
    }
}

// GNOME ends the session when the user stops the sharing it shows: the rest of that playback
// is dropped, not typed into a new session, and the next playback opens one.
TEST(GnomeTyping, ASessionGnomeEndsDropsTheRestOfThePlaybackOnly) {
    GnomeSession gnome;
    ASSERT_TRUE(gnome.Ok()) << gnome.Error();
    auto probe = gnome.StartProbe("Session probe", true);
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(gnome.BusAddress()),
                                                        QStringLiteral("session-test"));
    qt::QtEventPump pump;
    RemoteDesktop session(bus);
    int closed = 0;
    session.onClosed = [&] { ++closed; };
    constexpr std::uint32_t kA = 30, kB = 48, kC = 46;
    auto tap = [&](std::uint32_t key) {
        session.Keycode(key, true);
        session.Keycode(key, false);
        session.Sync();
    };
    tap(kA);
    ASSERT_TRUE(session.IsOpen());
    EXPECT_TRUE(WaitForText(*probe, "a"));
    bus.call(QDBusMessage::createMethodCall("org.gnome.Mutter.RemoteDesktop", session.Path(),
                                            "org.gnome.Mutter.RemoteDesktop.Session", "Stop"));
    ASSERT_TRUE(wayland::test::PumpUntil(pump, [&] { return closed == 1; }));
    tap(kB);
    EXPECT_FALSE(session.IsOpen());
    session.Idle(0ms); // the playback's end
    tap(kC);
    EXPECT_TRUE(WaitForText(*probe, "ac")) << TextOf(*probe);
    // A session left idle ends by itself, and the sharing GNOME shows with it.
    session.Idle(50ms);
    EXPECT_TRUE(wayland::test::PumpUntil(pump, [&] { return !session.IsOpen(); }));
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace kv::gnome::test
