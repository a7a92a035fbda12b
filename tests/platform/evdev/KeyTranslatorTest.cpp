// The user's key and button events, as keyboards and mice send them, turned into what the
// hook reports: on real layouts, under each state of the shared block.

#include "platform/evdev/KeyTranslator.h"

#include "EvdevScript.h"

#include <gtest/gtest.h>

#include <functional>

namespace kv::evdev {
namespace {

using test::Events;
using test::LogListener;

struct Keymap {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = nullptr;
    explicit Keymap(const char* layout) {
        xkb_rule_names names{"evdev", "pc105", layout, "", nullptr};
        keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    ~Keymap() {
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
};

using Setup = std::function<void(SharedBlock&)>;

void Playing(SharedBlock& b) {
    b.SetPlaying(true);
}
void HotKeyEntry(SharedBlock& b) {
    b.SetSecWind(1, true);
}
// Ctrl+Alt+K as the hot key of an active macro.
void CtrlAltK(SharedBlock& b) {
    b.SetMacroCount(1);
    b.SetActivation(1,
                    static_cast<std::uint16_t>(HotKeyCode({.vk = 'K', .ctrl = true, .alt = true})));
    b.SetActive(1, true);
    b.SetHotKeys();
}
void ShiftClick(SharedBlock& b) {
    b.SetMacroCount(1);
    b.SetActivation(1,
                    static_cast<std::uint16_t>(HotKeyCode({.button = kButtonLeft, .shift = true})));
    b.SetActive(1, true);
    b.SetHotKeys();
}
// A capture that F12 or the middle button stops.
void Capturing(SharedBlock& b) {
    b.SetCaptureFlag(true);
    b.SetStopKey({.virtualKey = 0x7B});
    b.SetSecondStopKeyPresent(true);
    b.SetSecondStopKey({.mouseButton = 3});
}
Setup Both(Setup a, Setup b) {
    return [a, b](SharedBlock& block) {
        a(block);
        b(block);
    };
}

struct Case {
    const char* layout;
    const char* script;
    const char* log;
    Setup setup = {};
};

std::string Translate(const Case& c, LogListener& listener) {
    Keymap map(c.layout);
    OwnedSharedBlock block;
    if (c.setup)
        c.setup(block);
    const ClickSpot spot{5, 6, true, WindowRect{1, 2, 30, 40}};
    KeyTranslator translator(map.keymap, block, listener, [&] { return spot; });
    for (const input_event& e : Events(c.script))
        translator.OnEvent(e);
    return listener.log;
}

void RunAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        LogListener listener;
        EXPECT_EQ(Translate(c, listener), c.log) << c.layout << ": " << c.script;
    }
}

TEST(KeyTranslator, TypesWhatTheLayoutGivesForTypewords) {
    RunAll({
        {"us", "+LSHIFT h -LSHIFT e l l o RET", "Hello\r"},
        {"us", "KPENTER", "\r"},
        {"de", "z y", "yz"},
        {"de", "a +RALT q -RALT b", "a@b"},
        {"de", "MINUS +LSHIFT MINUS -LSHIFT", "\xDF?"},
        // Caps Lock from its key, and from the lights the compositor sets.
        {"us", "CAPS a CAPS a", "^Aa"},
        {"us", "CAPS_LED_ON a CAPS_LED_OFF a", "^Aa"},
        // Arrows, other keys without a character, clicks and the wheel start afresh.
        {"us", "a LEFT b PAUSE c BTN_LEFT d WHEEL_DOWN e", "a|b|c|d|e"},
        {"us", "+a *a *a -a", "aaa"},
        // Lost events: a Shift whose release never came is not held for ever.
        {"us", "+LSHIFT DROPPED a", "a"},
    });
}

TEST(KeyTranslator, FollowsTheBlockLikeTheX11Hook) {
    RunAll({
        {"us", "a PAUSE b BTN_LEFT", "!", Playing},
        {"us", "a BTN_LEFT RET", "", HotKeyEntry},
        // A hot key in use is the compositor's: neither typed nor a reset.
        {"us", "a +LCTRL +LALT k -LALT -LCTRL b",
         "a\x0b"
         "b"},
        {"us", "a +LCTRL +LALT k -LALT -LCTRL b", "ab", CtrlAltK},
        {"us", "a +LSHIFT BTN_LEFT -LSHIFT b", "ab", ShiftClick},
    });
}

TEST(KeyTranslator, CapturesKeysAndButtonsUntilAStopKey) {
    RunAll({
        {"us", "+LSHIFT a -LSHIFT +F12", "[D10][D41 A a][U41][U10][STOP]", Capturing},
        // AltGr shows only in the character.
        {"de", "+RALT q -RALT", "[D51 @ q][U51]", Capturing},
        // A dead key types nothing; the letter after it, the character both make.
        {"de", "EQUAL e GRAVE SPACE", "[UDD][D45 \xE9 e][U45][UC0][D20 ^  ][U20]", Capturing},
        {"us", "BTN_LEFT WHEEL_DOWN BTN_RIGHT +BTN_MIDDLE",
         "[B0 5,6][b0 5,6][W-1][B1 5,6][b1 5,6][STOP]", Capturing},
        // The press of a hot key in use reaches no window, so it is not recorded.
        {"us", "+LCTRL +LALT k -LALT -LCTRL", "[D11][D12][U4B][U12][U11]",
         Both(Capturing, CtrlAltK)},
        {"us", "a PAUSE", "!", Both(Capturing, Playing)},
        {"us", "a F12", "", Both(Capturing, HotKeyEntry)},
    });
}

TEST(KeyTranslator, ClickCarriesTheWindowInFrontUnlessRelativeToTheScreen) {
    for (bool screen : {false, true}) {
        LogListener listener;
        Translate({"us", "BTN_LEFT", "",
                   [screen](SharedBlock& b) {
                       Capturing(b);
                       b.SetCaptureRelativeToScreen(screen);
                   }},
                  listener);
        ASSERT_EQ(listener.captured.size(), 2u);
        EXPECT_EQ(listener.captured[0].window.has_value(), !screen);
    }
}

TEST(KeyTranslator, KeepsHeldKeysAndLocksAcrossAKeymapChangeAndAReset) {
    Keymap us("us");
    Keymap de("de");
    OwnedSharedBlock block;
    LogListener listener;
    KeyTranslator t(us.keymap, block, listener);
    auto feed = [&](const char* script) {
        for (const input_event& e : Events(script))
            t.OnEvent(e);
    };
    feed("+LSHIFT CAPS");
    EXPECT_TRUE(t.AnyKeyDown());
    t.SetKeymap(de.keymap);
    feed("z -LSHIFT");
    // Shift and Caps Lock together give a small letter.
    EXPECT_EQ(listener.log, "^y");
    EXPECT_FALSE(t.AnyKeyDown());
    feed("+a");
    t.Reset();
    EXPECT_FALSE(t.AnyKeyDown());
    EXPECT_TRUE(t.CapsLockOn());
    t.SetLocks(false, false);
    EXPECT_FALSE(t.CapsLockOn());
}

} // namespace
} // namespace kv::evdev
