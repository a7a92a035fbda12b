#pragma once
// Virtual keys pressed on a keyboard of XKB keycodes (XTest on X11, the virtual keyboard on
// Wayland), with Windows' spelling of AltGr.
//
// The player types a character of the third level as Ctrl, Alt, key (Windows spells AltGr
// Ctrl+Alt), but Ctrl+Alt selects no level on X or Wayland. So Ctrl and Alt presses are held
// back until something else happens; when the next thing is a key with a third level, they
// become the layout's AltGr key. The event pump flushes them between the player's steps, so
// "<CTRL><ALT>q" stays a real Ctrl+Alt+Q.

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdint>

namespace kv::x11 {

class VirtualKeyPresser {
public:
    virtual ~VirtualKeyPresser() = default;

    // Sends the Ctrl and Alt presses held back so far.
    void FlushPending();

protected:
    // A press or release of a virtual key: Ctrl and Alt held back, every other key at once.
    void PressVk(std::uint8_t vk, bool up);

    virtual xkb_keycode_t Resolve(std::uint8_t vk) = 0;
    virtual void PressKey(xkb_keycode_t keycode, std::uint8_t vk) = 0;
    virtual void ReleaseKey(xkb_keycode_t keycode, std::uint8_t vk) = 0;
    virtual bool HasLevel3(xkb_keycode_t keycode) = 0;
    virtual xkb_keycode_t Level3Key() = 0;

    std::array<xkb_keycode_t, 256> down_{}; // the keycode each virtual key went down on

private:
    enum Mod { kCtrl, kAlt, kModCount };
    struct HeldBack {
        bool pending = false;  // pressed by the player, not yet sent
        bool absorbed = false; // turned into AltGr
    };

    void ModifierKey(Mod mod, std::uint8_t vk, bool up);

    std::array<HeldBack, kModCount> held_{};
    xkb_keycode_t level3Down_ = 0;
};

} // namespace kv::x11
