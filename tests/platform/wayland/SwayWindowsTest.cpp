#include "platform/wayland/SwayWindows.h"
#include "platform/qt/QtEventPump.h"
#include "wayland/support/SwaySession.h"

#include <gtest/gtest.h>

namespace kv::wayland {
namespace {

using namespace std::chrono_literals;

class SwayWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Ok()) << session.Error();
        std::string error;
        ASSERT_TRUE(ipc.Connect(session.SwaySock(), &error)) << error;
        first = session.StartProbe("first \xC3\x84");
        second = session.StartProbe("second");
        // Settled: the first has heard that it lost the focus, so a later focus is news.
        ASSERT_GE(first->WaitForLine("focus out"), 0);
        firstId = IdOf("first \xC4");
        secondId = IdOf("second");
        ASSERT_NE(firstId, 0u);
        ASSERT_NE(secondId, 0u);
    }

    WindowId IdOf(const std::string& title) {
        WindowId found = 0;
        test::PumpUntil(pump, [&] {
            for (WindowId w : windows.TopLevelWindows()) {
                if (windows.Title(w) == title)
                    found = w;
            }
            return found != 0;
        });
        return found;
    }

    test::SwaySession session;
    SwayIpc ipc;
    qt::QtEventPump pump;
    SwayWindows windows{ipc, pump};
    std::unique_ptr<test::Client> first, second;
    WindowId firstId = 0, secondId = 0;
};

TEST_F(SwayWindowsTest, ListsWindowsFrontToBackWithTitlesAndProcesses) {
    // The probe started last has the focus.
    EXPECT_EQ(windows.TopLevelWindows(), (std::vector<WindowId>{secondId, firstId}));
    EXPECT_EQ(windows.Foreground(), secondId);
    EXPECT_EQ(windows.ProcessOf(firstId), first->Pid());
    EXPECT_EQ(windows.ProgramOf(windows.ProcessOf(secondId)), "keyvane_probe");
    EXPECT_EQ(windows.AppId(firstId), "keyvane_probe");
    EXPECT_EQ(windows.Parent(firstId), 0u);
    // Tiled side by side on the 1024x768 output, title bars included.
    auto left = windows.Rect(firstId), right = windows.Rect(secondId);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->top, 0);
    EXPECT_EQ(left->bottom, 768);
    EXPECT_EQ(left->right, right->left);
    EXPECT_EQ(windows.Rect(999999), std::nullopt);
    EXPECT_EQ(windows.Title(999999), "");
}

TEST_F(SwayWindowsTest, ActivateReturnsOnceTheWindowHasTheFocus) {
    const std::size_t seen = first->Lines().size();
    windows.Activate(firstId);
    EXPECT_EQ(windows.Foreground(), firstId);
    EXPECT_GE(first->WaitForLine("focus in", 3000ms, seen), 0);
    windows.Activate(secondId);
    EXPECT_EQ(windows.TopLevelWindows().front(), secondId);
    windows.Activate(999999); // gone: nothing happens, nothing waits
}

TEST_F(SwayWindowsTest, MoveAndResizePlaceTheOuterFrameOfAFloatingWindow) {
    windows.Move(firstId, 100, 50);
    windows.Resize(firstId, 400, 300);
    EXPECT_EQ(windows.Rect(firstId), (WindowRect{100, 50, 500, 350}));
    EXPECT_TRUE(windows.View(firstId)->floating);
    windows.Move(firstId, 20, 30);
    EXPECT_EQ(windows.Rect(firstId)->left, 20);
    EXPECT_EQ(windows.Rect(firstId)->top, 30);
}

TEST_F(SwayWindowsTest, MinimizeHideAndMaximizeComeBackWithRestoreAndShow) {
    windows.Minimize(firstId);
    EXPECT_TRUE(windows.IsMinimized(firstId));
    EXPECT_EQ(windows.TopLevelWindows().back(), firstId);
    windows.Restore(firstId);
    EXPECT_FALSE(windows.IsMinimized(firstId));
    EXPECT_FALSE(windows.View(firstId)->floating) << "tiled again, as before";

    windows.Maximize(secondId);
    EXPECT_EQ(windows.Rect(secondId), (WindowRect{0, 0, 1024, 768}));
    windows.Restore(secondId);
    EXPECT_FALSE(windows.View(secondId)->fullscreen);

    windows.Hide(secondId);
    EXPECT_TRUE(windows.View(secondId)->inScratchpad);
    EXPECT_FALSE(windows.IsMinimized(secondId));
    windows.Show(secondId);
    EXPECT_FALSE(windows.View(secondId)->inScratchpad);
}

TEST_F(SwayWindowsTest, CloseAndQuitEndTheProgram) {
    windows.Close(firstId);
    EXPECT_EQ(windows.View(firstId), std::nullopt);
    EXPECT_EQ(first->WaitExit(3000ms), 0);
    windows.Quit(secondId);
    EXPECT_GE(second->WaitExit(3000ms), -1);
    EXPECT_FALSE(second->Running());
}

} // namespace
} // namespace kv::wayland
