// "Network Considerations": what the boxes show, and what closing it does to the settings
// and the sync timer.

#include "ui/mainwin/NetworkForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(NetworkForm, TheSyncBoxesShowOnlyWithFileLocking) {
    Settings s;
    s.networkMode = false;
    s.syncMinutes = 7;
    ui::NetworkForm form(s);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Network Considerations");
    EXPECT_EQ(form.Minutes()->text(), "7");
    EXPECT_FALSE(form.AutoSync()->isVisible());
    EXPECT_FALSE(form.Minutes()->isVisible());
    QTest::mouseClick(form.FileLocking(), Qt::LeftButton);
    EXPECT_TRUE(form.AutoSync()->isVisible());
    EXPECT_TRUE(form.Minutes()->isVisible());
    // Two digits at most, and only digits.
    form.Minutes()->clear();
    QTest::keyClicks(form.Minutes(), "1x23");
    EXPECT_EQ(form.Minutes()->text(), "12");
    const NetworkBoxes boxes = form.Boxes();
    EXPECT_TRUE(boxes.networkMode);
    EXPECT_EQ(boxes.minutes, "12");
}

TEST(NetworkForm, ClosingStoresTheBoxesAndSaysWhatTheTimersDo) {
    struct Case {
        bool networkBefore, autoSyncBefore;
        NetworkBoxes boxes;
        bool networkAfter, autoSyncAfter;
        int minutes;
        bool syncTimer, resetTicks, readSync;
    };
    const Case cases[] = {
        {false, false, {true, true, " 5 "}, true, true, 5, true, true, true},
        {true, true, {true, true, "10"}, true, true, 10, true, false, false},
        // 0 minutes (or none) turns Auto Sync off.
        {true, true, {true, true, "0"}, true, false, 0, false, false, false},
        {true, false, {true, true, ""}, true, false, 0, false, false, false},
        // Auto Sync without file locking keeps its box but runs no timer.
        {true, true, {false, true, "10"}, false, true, 10, false, false, false},
        {false, true, {true, true, "3"}, true, true, 3, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.minutes);
        Settings s;
        s.networkMode = c.networkBefore;
        s.autoSync = c.autoSyncBefore;
        const NetworkChange change = CloseNetworkConsiderations(s, c.boxes);
        EXPECT_EQ(s.networkMode, c.networkAfter);
        EXPECT_EQ(s.autoSync, c.autoSyncAfter);
        EXPECT_EQ(s.syncMinutes, c.minutes);
        EXPECT_EQ(change.syncTimer, c.syncTimer);
        EXPECT_EQ(change.resetTicks, c.resetTicks);
        EXPECT_EQ(change.readSync, c.readSync);
    }
}

} // namespace
