#include "platform/wayland/WaylandInput.h"

#include "platform/x11/VirtualKeys.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace kv::wayland {

namespace vk = x11::vk;

namespace {

// The modifiers that select a level of a key: the rest (Ctrl, Alt, Super) the user's
// shortcut keeps.
constexpr const char* kShortcutMods[] = {XKB_MOD_NAME_CTRL, XKB_MOD_NAME_ALT, XKB_MOD_NAME_LOGO};

// A file of the keymap's text to hand to the compositor; -1 when none can be made.
int KeymapFile(const std::string& text) {
    const int fd = ::memfd_create("keyvane-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const char* p = text.c_str();
    std::size_t left = text.size() + 1; // the compositor reads a C string
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return fd;
}

} // namespace

WaylandInput::WaylandInput(WaylandConnection& connection, xkb_keymap* layout)
    : connection_(connection), keymap_(std::make_unique<VirtualKeymap>(layout)) {
    if (!connection_.Error().empty())
        return;
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        connection_.KeyboardManager(), connection_.Seat());
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(connection_.PointerManager(),
                                                                      connection_.Seat());
    // The keyboard needs a keymap before its first key, and the clients need time to take
    // it in: it is given now, long before anything is typed.
    if (!Upload({})) {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        keyboard_ = nullptr;
    }
    connection_.Sync();
    // Sway takes a new keyboard in over its first moments (it configures it and gives the
    // window in front the keyboard anew). A Ctrl sent meanwhile reached a Qt client after the
    // key it was held for, about one time in four on a busy machine; waiting here, before
    // Keyvane does anything else, never lost one.
    connection_.Pause(kNewKeyboardSettles);
}

WaylandInput::~WaylandInput() {
    if (keyboard_) {
        FlushPending();
        // Nothing stays held for the clients after Keyvane.
        for (auto it = pressed_.rbegin(); it != pressed_.rend(); ++it)
            zwp_virtual_keyboard_v1_key(keyboard_, Now(), *it - 8, WL_KEYBOARD_KEY_STATE_RELEASED);
        if (!pressed_.empty())
            zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    }
    if (pointer_)
        zwlr_virtual_pointer_v1_destroy(pointer_);
    connection_.Sync();
    xkb_state_unref(state_);
}

void WaylandInput::SetLayout(xkb_keymap* layout) {
    if (!Ok())
        return;
    FlushPending();
    keymap_ = std::make_unique<VirtualKeymap>(layout);
    Upload({});
    connection_.Flush();
}

std::uint32_t WaylandInput::Now() const {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start_)
                                          .count());
}

bool WaylandInput::Upload(const std::vector<xkb_keysym_t>& extras) {
    if (!keymap_->Place(extras))
        return false;
    const int fd = KeymapFile(keymap_->Text());
    if (fd < 0)
        return false;
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(keymap_->Text().size() + 1));
    ::close(fd);
    ++uploads_;
    layout_ = std::make_unique<x11::KeyboardLayout>(keymap_->Keymap(), keymap_->PlacedKeys());
    // The keys still held go on in the new keymap, and so does the lock state.
    const xkb_mod_mask_t locked =
        state_ ? xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED) : 0;
    xkb_state_unref(state_);
    state_ = xkb_state_new(keymap_->Keymap());
    for (xkb_keycode_t k : pressed_)
        xkb_state_update_key(state_, k, XKB_KEY_DOWN);
    xkb_state_update_mask(state_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED), 0,
                          locked, 0, 0, 0);
    sentMods_ = {~0U, ~0U, ~0U, ~0U};
    SendModifiers(xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED));
    return true;
}

void WaylandInput::SendModifiers(xkb_mod_mask_t depressed) {
    const std::array<xkb_mod_mask_t, 4> mods = {
        depressed, xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE)};
    if (mods == sentMods_)
        return;
    sentMods_ = mods;
    zwp_virtual_keyboard_v1_modifiers(keyboard_, mods[0], mods[1], mods[2], mods[3]);
}

void WaylandInput::Sent() {
    if (++sinceSync_ >= kSyncEvery) {
        sinceSync_ = 0;
        connection_.Sync();
    }
}

void WaylandInput::SendKey(xkb_keycode_t keycode, bool down) {
    if (keycode < 8)
        return;
    zwp_virtual_keyboard_v1_key(keyboard_, Now(), keycode - 8,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
    if (down)
        pressed_.insert(keycode);
    else
        pressed_.erase(keycode);
    xkb_state_update_key(state_, keycode, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    SendModifiers(xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED));
    Sent();
}

xkb_keycode_t WaylandInput::ExtraKey(xkb_keysym_t sym) {
    if (const xkb_keycode_t k = keymap_->KeyOf(sym))
        return k;
    // The newest first: when the keys run out, the oldest placed keysyms give way.
    std::vector<xkb_keysym_t> extras = {sym};
    for (const auto& [placed, key] : keymap_->Placed())
        extras.push_back(placed);
    Upload(extras);
    return keymap_->KeyOf(sym);
}

xkb_keycode_t WaylandInput::Resolve(std::uint8_t v) {
    if (xkb_keycode_t k = layout_->KeycodeForVk(v))
        return k;
    const xkb_keysym_t sym = x11::FallbackKeysymForVk(v);
    return sym == 0 ? 0 : ExtraKey(sym);
}

std::optional<KeyScan> WaylandInput::VkKeyScan(char c) {
    if (!Ok())
        return std::nullopt;
    if (auto control = x11::ControlCharScan(c))
        return KeyScan{control->vk, control->shiftState};
    const char32_t u = x11::Cp1252ToUnicode(static_cast<unsigned char>(c));
    if (auto key = layout_->FindChar(u))
        return KeyScan{key->vk, key->shiftState};
    // The player sends key 0xFF for it next; that key types this character.
    missing_ = u;
    return std::nullopt;
}

void WaylandInput::Key(std::uint8_t v, bool up) {
    if (!Ok())
        return;
    if (v == vk::kExecute) {
        if (up) {
            FlushPending();
            connection_.Sync();
            sinceSync_ = 0;
            if (onPlaybackEnd)
                onPlaybackEnd();
        }
    } else if (v == vk::kNoKey) {
        if (!up && missing_) {
            FlushPending();
            const xkb_keysym_t sym = xkb_utf32_to_keysym(missing_);
            missingDown_ = sym ? ExtraKey(sym) : 0;
            if (missingDown_)
                SendKey(missingDown_, true);
        } else if (up && missingDown_) {
            SendKey(missingDown_, false);
            missingDown_ = 0;
            missing_ = 0;
        }
    } else {
        PressVk(v, up);
    }
    connection_.Flush();
}

void WaylandInput::PressKey(xkb_keycode_t keycode, std::uint8_t) {
    SendKey(keycode, true);
}

void WaylandInput::ReleaseKey(xkb_keycode_t keycode, std::uint8_t) {
    SendKey(keycode, false);
}

bool WaylandInput::HasLevel3(xkb_keycode_t keycode) {
    return layout_->HasLevel3(keycode);
}

xkb_keycode_t WaylandInput::Level3Key() {
    return layout_->Level3Key();
}

void WaylandInput::PrepareToType(std::string_view characters) {
    if (!Ok())
        return;
    std::vector<xkb_keysym_t> needed;
    bool missing = false;
    for (char c : characters) {
        if (x11::ControlCharScan(c))
            continue;
        const char32_t u = x11::Cp1252ToUnicode(static_cast<unsigned char>(c));
        if (layout_->FindChar(u))
            continue;
        if (const xkb_keysym_t sym = xkb_utf32_to_keysym(u)) {
            needed.push_back(sym);
            missing = missing || keymap_->KeyOf(sym) == 0;
        }
    }
    // A keymap the clients already have serves again; a new one costs each client a compile.
    if (!missing)
        return;
    for (const auto& [placed, key] : keymap_->Placed())
        if (std::find(needed.begin(), needed.end(), placed) == needed.end())
            needed.push_back(placed);
    Upload(needed);
    connection_.Flush();
}

void WaylandInput::TypeSym(xkb_keysym_t sym) {
    const char32_t u = xkb_keysym_to_utf32(sym);
    FlushPending();
    xkb_keycode_t key = keymap_->KeyOf(sym);
    xkb_mod_mask_t levelMods = 0;
    bool onLayout = false;
    if (!key) {
        if (auto found = layout_->FindChar(u)) {
            // The layout's own key, with exactly the modifiers of the level that has it.
            const xkb_layout_index_t group = xkb_state_key_get_layout(state_, found->keycode);
            const xkb_level_index_t levels =
                xkb_keymap_num_levels_for_key(keymap_->Keymap(), found->keycode, group);
            for (xkb_level_index_t level = 0; level < levels && !onLayout; ++level) {
                const xkb_keysym_t* syms = nullptr;
                if (xkb_keymap_key_get_syms_by_level(keymap_->Keymap(), found->keycode, group,
                                                     level, &syms) == 1 &&
                    syms[0] == sym &&
                    xkb_keymap_key_get_mods_for_level(keymap_->Keymap(), found->keycode, group,
                                                      level, &levelMods, 1) > 0) {
                    key = found->keycode;
                    onLayout = true;
                }
            }
        }
    }
    if (!key)
        key = ExtraKey(sym);
    if (!key)
        return;
    if (!onLayout) {
        SendKey(key, true);
        SendKey(key, false);
        return;
    }
    const xkb_mod_mask_t depressed = xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED);
    xkb_mod_mask_t kept = 0;
    for (const char* name : kShortcutMods)
        if (xkb_mod_index_t i = xkb_keymap_mod_get_index(keymap_->Keymap(), name);
            i != XKB_MOD_INVALID)
            kept |= depressed & (1U << i);
    // Caps Lock must not turn the character's case: nothing is locked for it.
    const auto saved = sentMods_;
    zwp_virtual_keyboard_v1_modifiers(keyboard_, kept | levelMods, 0, 0, saved[3]);
    sentMods_ = {kept | levelMods, 0, 0, saved[3]};
    SendKey(key, true);
    SendKey(key, false);
    SendModifiers(depressed);
}

void WaylandInput::AltCode(std::string_view digits) {
    if (!Ok())
        return;
    const xkb_keysym_t sym = x11::AltCodeKeysym(digits);
    if (sym == 0)
        return;
    // Enter, Tab, Backspace and Escape are the layout's own keys.
    if (const std::uint8_t control = x11::VkForKeysym(sym);
        control && xkb_keysym_to_utf32(sym) < 32) {
        Key(control, false);
        Key(control, true);
    } else {
        TypeSym(sym);
    }
    connection_.Flush();
}

void WaylandInput::Frame() {
    zwlr_virtual_pointer_v1_frame(pointer_);
    Sent();
    connection_.Flush();
}

void WaylandInput::Button(PointerButton button, bool up) {
    if (!Ok())
        return;
    FlushPending();
    const std::uint32_t code = button == PointerButton::Left     ? BTN_LEFT
                               : button == PointerButton::Middle ? BTN_MIDDLE
                                                                 : BTN_RIGHT;
    zwlr_virtual_pointer_v1_button(pointer_, Now(), code,
                                   up ? WL_POINTER_BUTTON_STATE_RELEASED
                                      : WL_POINTER_BUTTON_STATE_PRESSED);
    Frame();
}

void WaylandInput::Wheel(int notches) {
    if (!Ok())
        return;
    FlushPending();
    // Forward (away from the user) scrolls up, which Wayland counts negative. One frame per
    // notch, as a wheel sends them.
    const int step = notches > 0 ? -1 : 1;
    for (int i = 0; i < std::abs(notches); ++i) {
        zwlr_virtual_pointer_v1_axis_source(pointer_, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(pointer_, Now(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                              wl_fixed_from_int(15 * step), step);
        Frame();
    }
}

void WaylandInput::MoveTo(int x, int y) {
    if (!Ok())
        return;
    FlushPending();
    const LayoutBox box = connection_.Layout();
    if (box.width <= 0 || box.height <= 0)
        return;
    // The pointer goes to x / extent of the layout's width: the last pixel is width - 1.
    const auto px = static_cast<std::uint32_t>(std::clamp(x - box.left, 0, box.width - 1));
    const auto py = static_cast<std::uint32_t>(std::clamp(y - box.top, 0, box.height - 1));
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, Now(), px, py,
                                            static_cast<std::uint32_t>(box.width),
                                            static_cast<std::uint32_t>(box.height));
    Frame();
}

ScreenSize WaylandInput::Screen() {
    const LayoutBox box = connection_.Layout();
    return ScreenSize{box.width, box.height};
}

void WaylandInput::EndPlayback() {
    if (!Ok())
        return;
    FlushPending();
    connection_.Flush();
}

} // namespace kv::wayland
