#include "platform/evdev/KeyTranslator.h"

#include "engine/activation/HotKeys.h"
#include "engine/capture/Capture.h"
#include "engine/core/Ansi.h"
#include "platform/x11/CaptureKeys.h"
#include "platform/x11/VirtualKeys.h"

#include <string>

namespace kv::evdev {
namespace {

using x11::IsModifierKeysym;
using x11::IsModifierVk;
using x11::OneSided;

constexpr std::uint8_t kVkPause = 0x13;
// evdev numbers keys from 0, XKB from 8 (the X server's offset, which keymaps keep).
constexpr xkb_keycode_t kXkbOffset = 8;

// Key codes, not the buttons of mice, joysticks, pens or touch screens.
bool IsKeyCode(std::uint16_t code) {
    if (code < BTN_MISC)
        return true;
    return code >= KEY_OK && code < BTN_TRIGGER_HAPPY &&
           !(code >= BTN_DPAD_UP && code <= BTN_DPAD_RIGHT);
}

bool ModOn(xkb_state* state, const char* name, xkb_state_component which) {
    return xkb_state_mod_name_is_active(state, name, which) > 0;
}

void SetLock(xkb_state* state, const char* name, bool on) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(xkb_state_get_keymap(state), name);
    if (index == XKB_MOD_INVALID)
        return;
    xkb_mod_mask_t locked = xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED);
    locked = on ? locked | (1u << index) : locked & ~(1u << index);
    xkb_state_update_mask(state, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED), locked,
                          xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_DEPRESSED),
                          xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_LATCHED),
                          xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_LOCKED));
}

} // namespace

KeyTranslator::KeyTranslator(xkb_keymap* keymap, SharedBlock& block, HookListener& listener,
                             SpotOfClick spot)
    : block_(block), listener_(listener), spot_(std::move(spot)) {
    NewState(keymap);
}

KeyTranslator::~KeyTranslator() {
    xkb_state_unref(state_);
}

void KeyTranslator::NewState(xkb_keymap* keymap) {
    // The old layout may hold the only reference to `keymap`.
    xkb_keymap_ref(keymap);
    const bool caps = state_ && CapsLockOn();
    const bool num = state_ && ModOn(state_, XKB_MOD_NAME_NUM, XKB_STATE_MODS_LOCKED);
    const xkb_layout_index_t group =
        state_ ? xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_LOCKED) : 0;
    if (state_)
        xkb_state_unref(state_);
    layout_.reset();
    layout_.emplace(keymap);
    state_ = xkb_state_new(keymap);
    // Keys still held keep their modifiers down in the new state.
    for (xkb_keycode_t k : down_)
        xkb_state_update_key(state_, k, XKB_KEY_DOWN);
    if (group != 0 && group < xkb_keymap_num_layouts(keymap))
        xkb_state_update_mask(state_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED), 0,
                              0, 0, 0, group);
    SetLocks(caps, num);
    group_ = 0;
    FollowGroup();
    xkb_keymap_unref(keymap);
}

void KeyTranslator::SetKeymap(xkb_keymap* keymap) {
    NewState(keymap);
}

void KeyTranslator::Reset() {
    down_.clear();
    NewState(layout_->Keymap());
}

void KeyTranslator::SetLocks(bool capsLock, bool numLock) {
    SetLock(state_, XKB_MOD_NAME_CAPS, capsLock);
    SetLock(state_, XKB_MOD_NAME_NUM, numLock);
}

bool KeyTranslator::CapsLockOn() const {
    return ModOn(state_, XKB_MOD_NAME_CAPS, XKB_STATE_MODS_LOCKED);
}

void KeyTranslator::FollowGroup() {
    // The virtual keys of letters follow the group in force, as they do on X.
    const xkb_layout_index_t group = xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE);
    if (group == group_)
        return;
    group_ = group;
    layout_->SetState(
        xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
        static_cast<std::int32_t>(xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_DEPRESSED)),
        static_cast<std::int32_t>(xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_LATCHED)),
        static_cast<std::int32_t>(xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_LOCKED)));
}

void KeyTranslator::OnEvent(const input_event& e) {
    const std::int64_t ms = static_cast<std::int64_t>(e.input_event_sec) * 1000 +
                            static_cast<std::int64_t>(e.input_event_usec) / 1000;
    OnEvent(e.type, e.code, e.value, ms);
}

void KeyTranslator::OnEvent(std::uint16_t type, std::uint16_t code, std::int32_t value,
                            std::int64_t ms) {
    if (type == EV_SYN) {
        // The device's buffer ran over: what follows up to the next report is incomplete,
        // and which keys are still held is unknown.
        if (code == SYN_DROPPED) {
            dropping_ = true;
        } else if (code == SYN_REPORT && dropping_) {
            dropping_ = false;
            Reset();
        }
        return;
    }
    if (dropping_)
        return;
    switch (type) {
    case EV_KEY:
        if (code >= BTN_MOUSE && code < BTN_JOYSTICK) {
            if (value != 2)
                OnButton(code, value == 1, ms);
        } else if (IsKeyCode(code)) {
            OnKey(code + kXkbOffset, value, ms);
        }
        break;
    case EV_REL:
        if (code == REL_WHEEL)
            OnWheel(value, ms);
        else if (code == REL_HWHEEL)
            OnWheel(0, ms);
        break;
    case EV_LED:
        // The compositor sets the lights from its own lock state, and every reader of the
        // device hears it: this catches a lock a macro or another keyboard changed.
        if (code == LED_CAPSL)
            SetLock(state_, XKB_MOD_NAME_CAPS, value != 0);
        else if (code == LED_NUML)
            SetLock(state_, XKB_MOD_NAME_NUM, value != 0);
        break;
    default:
        break;
    }
}

bool KeyTranslator::Capturing() const {
    return block_.CaptureFlag() && !block_.Playing() && !block_.HotKeyEntryFlag();
}

void KeyTranslator::OnKey(xkb_keycode_t keycode, int value, std::int64_t ms) {
    const bool press = value != 0;
    const std::uint8_t vk = layout_->VkForKeycode(keycode);
    if (press)
        down_.insert(keycode);
    else
        down_.erase(keycode);
    // Autorepeat (2) counts as another press, as X's repeated presses do: the window in front
    // gets repeated characters too. The kernel repeats at its own rate, not the compositor's,
    // so the counts may differ; only the end of the Typeword buffer matters.
    const bool capturing = Capturing();
    // A sequence begun before the capture is none of its business.
    if (capturing && !capturing_)
        composer_.Reset();
    capturing_ = capturing;
    if (capturing)
        CaptureKey(keycode, vk, press, ms);
    else if (press)
        OnUserKey(keycode, vk);
    // The state moves after the key is judged: a key's own character comes from the
    // modifiers held before it.
    if (value != 2) {
        xkb_state_update_key(state_, keycode, press ? XKB_KEY_DOWN : XKB_KEY_UP);
        FollowGroup();
    }
}

HotKeyParts KeyTranslator::HeldWith(std::uint8_t vk, std::uint16_t button) const {
    HotKeyParts parts;
    parts.vk = vk;
    parts.button = button;
    parts.shift = ModOn(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_DEPRESSED);
    parts.ctrl = ModOn(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_DEPRESSED);
    parts.alt = ModOn(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_DEPRESSED);
    parts.win = ModOn(state_, XKB_MOD_NAME_LOGO, XKB_STATE_MODS_DEPRESSED);
    return parts;
}

bool KeyTranslator::IsHotKeyInUse(std::uint8_t vk) const {
    const int code = vk && !IsModifierVk(vk) ? HotKeyCode(HeldWith(vk, kButtonNone)) : -1;
    return code >= 0 && block_.HotKeyFlag(code);
}

bool KeyTranslator::IsButtonHotKeyInUse(std::uint16_t button) const {
    const int code = HotKeyCode(HeldWith(0, button));
    for (int place = 1; code >= 0 && place <= block_.MacroCount(); ++place) {
        if (block_.Activation(place) == code && block_.Active(place))
            return true;
    }
    return false;
}

void KeyTranslator::OnUserKey(xkb_keycode_t keycode, std::uint8_t vk) {
    const bool playing = block_.Playing();
    // Keyvane never types Pause itself.
    if (playing && vk == kVkPause)
        return listener_.OnAbort();
    // A dialog waits for a hot key: the key is its, not a Typeword's. AltGr has no virtual
    // key of its own here, yet must not break the word it helps to type.
    if (IsModifierVk(vk) || IsModifierKeysym(xkb_state_key_get_one_sym(state_, keycode)) ||
        block_.HotKeyEntryFlag())
        return;
    // The compositor keeps a hot key in use from every window, and reports it itself.
    if (IsHotKeyInUse(vk))
        return;
    // What the user types into a playback makes no Typeword.
    if (playing)
        return;
    const int caps = CapsLockOn() ? 2 : 0;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, keycode);
    if (sym == XKB_KEY_Return || sym == XKB_KEY_KP_Enter)
        return listener_.OnTyped(caps, '\r');
    char utf8[16] = {};
    // Arrows, function keys and characters Windows-1252 lacks: what was typed before no
    // longer leads anywhere.
    if (xkb_state_key_get_utf8(state_, keycode, utf8, sizeof utf8) <= 0 || !Utf8FitsAnsi(utf8))
        return listener_.OnTyped(1, 0);
    const std::string ansi = Utf8ToAnsi(utf8);
    if (ansi.size() != 1)
        return listener_.OnTyped(1, 0);
    listener_.OnTyped(caps, ansi[0]);
}

void KeyTranslator::CaptureKey(xkb_keycode_t keycode, std::uint8_t vk, bool press,
                               std::int64_t ms) {
    // AltGr shows in the characters it gives, not as a key of its own.
    const x11::CapturedKey key =
        x11::ReadCapturedKey(state_, keycode, press ? &composer_ : nullptr);
    if (vk == 0 || key.level3)
        return;
    CapturedInput in;
    in.ms = ms;
    if (press) {
        if (IsCaptureStop(block_, HeldWith(vk, 0)))
            return listener_.OnCaptureStop();
        // A hot key in use reaches no window: nothing is recorded.
        if (IsHotKeyInUse(vk))
            return;
        // A dead key, or a key of a compose sequence: the character comes with its last.
        if (key.composing)
            return;
        in.character = key.character;
        in.plainCharacter = key.plainCharacter;
    }
    in.kind = press ? CapturedInput::Kind::KeyDown : CapturedInput::Kind::KeyUp;
    in.vk = OneSided(vk);
    listener_.OnCaptured(in);
}

void KeyTranslator::PlaceAt(CapturedInput& in) const {
    if (!spot_) {
        in.placed = false;
        return;
    }
    ClickSpot s = spot_();
    in.x = s.x;
    in.y = s.y;
    in.placed = s.placed;
    // Positions measured from the window in front need its frame at this moment.
    if (!block_.CaptureRelativeToScreen())
        in.window = s.window;
}

void KeyTranslator::OnButton(std::uint16_t code, bool press, std::int64_t ms) {
    const std::uint16_t button = code == BTN_LEFT     ? kButtonLeft
                                 : code == BTN_RIGHT  ? kButtonRight
                                 : code == BTN_MIDDLE ? kButtonMiddle
                                                      : kButtonNone;
    if (Capturing()) {
        if (button == kButtonNone)
            return; // extra buttons: no tag plays them
        if (press && IsCaptureStop(block_, HeldWith(0, button)))
            return listener_.OnCaptureStop();
        CapturedInput in;
        in.ms = ms;
        in.kind = press ? CapturedInput::Kind::ButtonDown : CapturedInput::Kind::ButtonUp;
        in.button = button == kButtonLeft    ? PointerButton::Left
                    : button == kButtonRight ? PointerButton::Right
                                             : PointerButton::Middle;
        PlaceAt(in);
        return listener_.OnCaptured(in);
    }
    if (!press || block_.HotKeyEntryFlag())
        return;
    if (button != kButtonNone && IsButtonHotKeyInUse(button))
        return;
    if (!block_.Playing())
        listener_.OnTyped(1, 0); // a click moves the caret: start a new abbreviation
}

void KeyTranslator::OnWheel(int notches, std::int64_t ms) {
    if (Capturing()) {
        if (notches == 0)
            return; // sideways: no tag plays it
        CapturedInput in;
        in.ms = ms;
        in.kind = CapturedInput::Kind::Wheel;
        in.notches = notches;
        PlaceAt(in);
        return listener_.OnCaptured(in);
    }
    // Scrolling, like a click, leaves the caret's place uncertain.
    if (!block_.HotKeyEntryFlag() && !block_.Playing())
        listener_.OnTyped(1, 0);
}

} // namespace kv::evdev
