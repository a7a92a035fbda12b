// Windows from the foreign toplevel protocol, as Keyvane sees them on a wlroots compositor
// without sway's IPC (sway offers the protocol too, so it stands in here).

#include "platform/wayland/ToplevelWindows.h"
#include "platform/qt/QtEventPump.h"
#include "wayland/support/SwaySession.h"

#include <gtest/gtest.h>

namespace kv::wayland {
namespace {

using namespace std::chrono_literals;

TEST(ToplevelWindows, ListsActivatesAndClosesWindowsByTitle) {
    test::SwaySession session;
    ASSERT_TRUE(session.Ok()) << session.Error();
    auto first = session.StartProbe("first \xC3\x84");
    auto second = session.StartProbe("second");
    ASSERT_GE(first->WaitForLine("focus out"), 0);

    WaylandConnection connection(session.WaylandDisplay());
    ASSERT_EQ(connection.Error(), "");
    qt::QtEventPump pump;
    ToplevelWindows windows(connection, pump);
    auto idOf = [&](const std::string& title) {
        WindowId found = 0;
        test::PumpUntil(pump, [&] {
            for (WindowId w : windows.TopLevelWindows())
                if (windows.Title(w) == title)
                    found = w;
            return found != 0;
        });
        return found;
    };
    // Titles in Windows-1252, as every other back end gives them.
    const WindowId a = idOf("first \xC4");
    const WindowId b = idOf("second");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(windows.Foreground(), b);
    EXPECT_EQ(windows.AppId(b), "keyvane_probe");
    EXPECT_FALSE(windows.IsMinimized(a));
    EXPECT_EQ(windows.ProcessOf(a), 0); // the protocol does not tell
    EXPECT_EQ(windows.Rect(a), std::nullopt);

    windows.Activate(a);
    EXPECT_EQ(windows.Foreground(), a);
    EXPECT_GE(first->WaitForLine("focus in", 2s, 2), 0);
    EXPECT_EQ(windows.TopLevelWindows(), (std::vector<WindowId>{a, b}));

    windows.Close(b);
    EXPECT_EQ(windows.TopLevelWindows(), (std::vector<WindowId>{a}));
    EXPECT_GE(second->WaitExit(2s), 0);
}

// kvn without sway's IPC still finds a window by its title for <ACTIVATE: and types into it.
TEST(ToplevelWindows, KvnActivatesByTitleWithoutSwaysIpc) {
    test::SwaySession session;
    ASSERT_TRUE(session.Ok()) << session.Error();
    auto target = session.StartProbe("Target");
    auto other = session.StartProbe("Other");
    auto kvn = session.StartClient({KVN_PATH, "play", "<ACTIVATE:Target>hi"}, {{"SWAYSOCK", ""}});
    ASSERT_EQ(kvn->WaitExit(10s), 0);
    EXPECT_GE(target->WaitForLine("char 105", 2s), 0);
    for (const std::string& line : other->Lines())
        EXPECT_NE(line.rfind("char", 0), 0u) << line;
}

} // namespace
} // namespace kv::wayland
