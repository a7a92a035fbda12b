#pragma once
// What the user typed while Keyvane played, kept to be typed after the macro.
//
// During a playback the user's keyboards are held away from the windows, so nothing the
// user holds or types mixes with the macro's keys. The keys that were down when the hold
// began are let go on the core keyboard (they would otherwise combine with every key the
// macro types). Each key the user presses meanwhile is kept with the modifiers held with
// it; afterwards they are typed in the order they came, each with its own modifiers, and
// the modifiers the user still holds go down again, so the keyboard is as the user's hands
// left it.
//
// A hot key pressed meanwhile plays after the macro; what the user typed after it waits for
// that macro in turn.

#include <xkbcommon/xkbcommon.h>

#include <deque>
#include <functional>
#include <set>
#include <vector>

namespace kv::x11 {

class HeldKeys {
public:
    struct Event {
        xkb_keycode_t keycode = 0;
        bool up = false;
        bool operator==(const Event&) const = default;
    };

    // Whether a key is a modifier (Shift, Ctrl, Alt, AltGr, the logo keys).
    explicit HeldKeys(std::function<bool(xkb_keycode_t)> isModifier)
        : isModifier_(std::move(isModifier)) {}

    // The hold begins with these keys down on the core keyboard (not Keyvane's own), of
    // which the user's hands hold `held` (the rest, a program typing through XTest).
    // Returns the releases that clear them for the playback.
    std::vector<Event> Begin(const std::vector<xkb_keycode_t>& down,
                             const std::vector<xkb_keycode_t>& held);
    // A key of the user's. A key that was `taken` (a hot key, the abort key) is not typed
    // again; a hot key also makes the keys that follow wait for its macro.
    void Press(xkb_keycode_t keycode, bool taken, bool hotKey);
    void Release(xkb_keycode_t keycode);

    // A playback has ended: the keys typed before the first hot key pressed during it, and
    // the hold goes on for that hot key's macro. With no hot key waiting (or `all`):
    // everything kept, then the modifiers the user still holds, and the hold is over.
    std::vector<Event> End(bool all);

    bool Holding() const { return holding_; }
    // A hot key pressed during the hold is still to play.
    bool HotKeyWaiting() const;
    // The keys the user holds now, as far as the hold has seen.
    const std::set<xkb_keycode_t>& Down() const { return down_; }

private:
    struct Typed {
        xkb_keycode_t keycode = 0; // 0: a hot key; what follows waits for its macro
        std::set<xkb_keycode_t> modifiers;
    };

    void SetModifiers(const std::set<xkb_keycode_t>& wanted, std::vector<Event>& out);

    std::function<bool(xkb_keycode_t)> isModifier_;
    bool holding_ = false;
    std::set<xkb_keycode_t> down_;    // held by the user
    std::set<xkb_keycode_t> pressed_; // modifiers pressed on the core keyboard for the user
    std::deque<Typed> queue_;
};

} // namespace kv::x11
