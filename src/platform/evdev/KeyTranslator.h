#pragma once
// The user's keys and buttons as the input devices report them (evdev), turned into what the
// hook tells Keyvane: typed characters for Typewords, the abort key, and a capture's input.
// Hot keys are not its business: where the devices are read directly (Wayland), the
// compositor grabs and reports them, so a hot key in use is neither typed nor captured here.
//
// It keeps its own keyboard state (held modifiers, Caps Lock, the layout group) from the
// same key stream, as the compositor does from the same devices. Keyvane's own playback
// never comes through the devices, so everything seen here is the user's. Pointer motion is
// relative on these devices: a capture gets clicks and the wheel, never moves.

#include "engine/activation/HotKeys.h"
#include "engine/capture/CapturedInput.h"
#include "engine/core/SharedBlock.h"
#include "engine/ports/Hook.h"
#include "platform/x11/Composer.h"
#include "platform/x11/KeyboardLayout.h"

#include <linux/input.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

namespace kv::evdev {

// Where a click happened, as far as the desktop lets Keyvane know.
struct ClickSpot {
    int x = 0;
    int y = 0;
    bool placed = true;               // false: x and y are unknown
    std::optional<WindowRect> window; // the frame of the window in front
};

class KeyTranslator {
public:
    // Asked at each click while a capture runs. The devices give only relative motion, so
    // without it a click is reported with no place and no window.
    using SpotOfClick = std::function<ClickSpot()>;

    // `keymap` is the user's layout (the compositor's keymap); takes its own reference.
    KeyTranslator(xkb_keymap* keymap, SharedBlock& block, HookListener& listener,
                  SpotOfClick spot = {});
    ~KeyTranslator();
    KeyTranslator(const KeyTranslator&) = delete;
    KeyTranslator& operator=(const KeyTranslator&) = delete;

    void OnEvent(const input_event& e);
    // `ms`: the event's time in milliseconds from any fixed origin.
    void OnEvent(std::uint16_t type, std::uint16_t code, std::int32_t value, std::int64_t ms);

    // The layout changed: keys still held stay held, the locks and the group carry over.
    void SetKeymap(xkb_keymap* keymap);
    // The lock keys' state as a device's lights show it.
    void SetLocks(bool capsLock, bool numLock);
    // Forgets every key held (a device went away, or events were lost); locks stay.
    void Reset();

    bool CapsLockOn() const;
    bool AnyKeyDown() const { return !down_.empty(); }

private:
    void OnKey(xkb_keycode_t keycode, int value, std::int64_t ms);
    void OnButton(std::uint16_t code, bool press, std::int64_t ms);
    void OnWheel(int notches, std::int64_t ms);
    void OnUserKey(xkb_keycode_t keycode, std::uint8_t vk);
    void CaptureKey(xkb_keycode_t keycode, std::uint8_t vk, bool press, std::int64_t ms);
    // A click or a notch where the desktop says the pointer is.
    void PlaceAt(CapturedInput& in) const;
    bool Capturing() const;
    HotKeyParts HeldWith(std::uint8_t vk, std::uint16_t button) const;
    bool IsHotKeyInUse(std::uint8_t vk) const;
    bool IsButtonHotKeyInUse(std::uint16_t button) const;
    void NewState(xkb_keymap* keymap);
    void FollowGroup();

    SharedBlock& block_;
    HookListener& listener_;
    SpotOfClick spot_;
    std::optional<x11::KeyboardLayout> layout_;
    xkb_state* state_ = nullptr;
    xkb_layout_index_t group_ = 0;
    std::set<xkb_keycode_t> down_;
    bool dropping_ = false;  // after SYN_DROPPED, until the next SYN_REPORT
    bool capturing_ = false; // the last key was captured
    x11::Composer composer_; // dead keys and compose sequences of a capture
};

} // namespace kv::evdev
