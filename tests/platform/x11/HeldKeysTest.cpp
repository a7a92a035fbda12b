#include "platform/x11/HeldKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::x11 {
namespace {

// Keycodes of a US keyboard: Shift 50, Ctrl 37, Alt 64; letters a 38, b 56, c 54, m 58.
constexpr int kShift = 50, kCtrl = 37, kAlt = 64, kA = 38, kB = 56, kC = 54, kM = 58;

HeldKeys Keys() {
    return HeldKeys([](xkb_keycode_t k) {
        return k == xkb_keycode_t{kShift} || k == xkb_keycode_t{kCtrl} || k == xkb_keycode_t{kAlt};
    });
}

// Events written as "+38 -38": a press and a release of keycode 38.
std::string Said(const std::vector<HeldKeys::Event>& events) {
    std::string s;
    for (const HeldKeys::Event& e : events)
        s += (s.empty() ? "" : " ") + std::string(e.up ? "-" : "+") + std::to_string(e.keycode);
    return s;
}

// What the user does during one playback, and what is typed for it afterwards.
struct Case {
    const char* name;
    std::vector<xkb_keycode_t> downAtStart;
    // Steps: a keycode pressed (>0) or released (<0); 1000 + keycode: a hot key.
    std::vector<int> steps;
    const char* atStart;
    const char* atEnd;
    bool stillHolding;
};

TEST(HeldKeys, WhatTheUserDidDuringAPlaybackIsTypedAfterIt) {
    const Case cases[] = {
        {"nothing held, nothing typed", {}, {}, "", "", false},
        {"the hot key's modifiers, let go during the macro",
         {kCtrl, kAlt},
         {-kCtrl, -kAlt},
         "-37 -64",
         "",
         false},
        {"the hot key's modifiers, still held at the end",
         {kCtrl, kAlt},
         {},
         "-37 -64",
         "+37 +64",
         false},
        {"letters, in the order typed",
         {},
         {kA, -kA, kB, -kB, kC, -kC},
         "",
         "+38 -38 +56 -56 +54 -54",
         false},
        {"a capital: Shift with the letter only",
         {},
         {kShift, kA, -kA, -kShift, kB, -kB},
         "",
         "+50 +38 -38 -50 +56 -56",
         false},
        {"Shift held from the start counts for a letter",
         {kShift},
         {kA, -kA},
         "-50",
         "+50 +38 -38",
         false},
        {"a letter held when the macro began is not typed again",
         {kM},
         {-kM, kA, -kA},
         "-58",
         "+38 -38",
         false},
        {"autorepeat types the letter each time",
         {},
         {kA, kA, kA, -kA},
         "",
         "+38 -38 +38 -38 +38 -38",
         false},
        {"a bare modifier tap types nothing", {}, {kAlt, -kAlt}, "", "", false},
        {"a hot key: what came before it now, the rest after its macro",
         {kCtrl, kAlt},
         {-kCtrl, -kAlt, kA, -kA, kCtrl, kAlt, 1000 + kM, -kM, -kAlt, -kCtrl, kB, -kB},
         "-37 -64",
         "+38 -38",
         true},
        {"a hot key whose modifiers are still held: the keyboard stays clear for its macro",
         {},
         {kCtrl, kAlt, 1000 + kM, kA, -kA},
         "",
         "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldKeys keys = Keys();
        EXPECT_EQ(Said(keys.Begin(c.downAtStart, c.downAtStart)), c.atStart);
        for (int step : c.steps) {
            if (step >= 1000)
                keys.Press(static_cast<xkb_keycode_t>(step - 1000), true, true);
            else if (step > 0)
                keys.Press(static_cast<xkb_keycode_t>(step), false, false);
            else
                keys.Release(static_cast<xkb_keycode_t>(-step));
        }
        EXPECT_EQ(Said(keys.End(false)), c.atEnd);
        EXPECT_EQ(keys.Holding(), c.stillHolding);
    }
}

TEST(HeldKeys, TheKeysAfterAHotKeyFollowItsMacroWithTheModifiersStillHeld) {
    HeldKeys keys = Keys();
    keys.Begin({}, {});
    keys.Press(kCtrl, false, false);
    keys.Press(kAlt, false, false);
    keys.Press(kM, true, true); // Ctrl+Alt+M, a hot key: it plays next
    keys.Release(kM);
    keys.Press(kShift, false, false);
    keys.Press(kA, false, false);
    EXPECT_EQ(Said(keys.End(false)), "");
    EXPECT_TRUE(keys.Holding());
    // The next macro plays with the keyboards still taken, and ends; Shift+A is typed with
    // the modifiers held then, and Ctrl, Alt and Shift, still held, go down again.
    EXPECT_EQ(Said(keys.End(false)), "+37 +50 +64 +38 -38");
    EXPECT_FALSE(keys.Holding());
    EXPECT_EQ(keys.Down(), (std::set<xkb_keycode_t>{kShift, kCtrl, kAlt, kA}));
}

TEST(HeldKeys, KeysAProgramHoldsAreLetGoButNotPressedAgain) {
    HeldKeys keys = Keys();
    // Ctrl and Alt held through XTest by another program, Shift by the user's hand.
    EXPECT_EQ(Said(keys.Begin({kCtrl, kShift, kAlt}, {kShift})), "-37 -50 -64");
    EXPECT_EQ(Said(keys.End(false)), "+50");
}

TEST(HeldKeys, TakenAgainAfterADialogTheKeyboardsSayWhatIsStillHeld) {
    HeldKeys keys = Keys();
    EXPECT_EQ(Said(keys.Begin({kCtrl}, {kCtrl})), "-37");
    keys.Press(kA, false, false);
    // A dialog of the playback had the keyboards; Ctrl was let go there, Shift pressed.
    EXPECT_EQ(Said(keys.Begin({kShift}, {kShift})), "-50");
    EXPECT_EQ(Said(keys.End(false)), "+37 +38 -38 -37 +50");
}

TEST(HeldKeys, WhenNoMacroFollowsAHotKeyEverythingIsTypedAtOnce) {
    HeldKeys keys = Keys();
    keys.Begin({}, {});
    keys.Press(kM, true, true);
    keys.Release(kM);
    keys.Press(kA, false, false);
    keys.Release(kA);
    EXPECT_EQ(Said(keys.End(false)), "");
    EXPECT_EQ(Said(keys.End(true)), "+38 -38");
    EXPECT_FALSE(keys.Holding());
    EXPECT_EQ(Said(keys.End(true)), "");
}

} // namespace
} // namespace kv::x11
