#pragma once
// Input synthesis on Wayland, in Windows virtual-key terms: one virtual keyboard and one
// virtual pointer that live as long as Keyvane, since a client attaches to a new keyboard
// late and would lose its first keys.
//
// The keyboard carries a keymap of Keyvane's own: the user's layout, plus whatever characters
// a text needs beyond it, placed on keys the layout leaves empty; it is uploaded again only
// when a text needs a character it lacks. The compositor does not work out the modifiers from
// a virtual keyboard's keys, so Keyvane keeps the keyboard's state itself and sends the
// modifiers with every change. Windows' Ctrl+Alt spelling of AltGr is VirtualKeyPresser's.

#include "engine/ports/Input.h"
#include "platform/wayland/VirtualKeymap.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/x11/KeyboardLayout.h"
#include "platform/x11/VirtualKeyPresser.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <set>

struct zwp_virtual_keyboard_v1;
struct zwlr_virtual_pointer_v1;

namespace kv::wayland {

class WaylandInput final : public Input, public x11::VirtualKeyPresser {
public:
    // `layout` is the user's keyboard layout (a reference is taken).
    WaylandInput(WaylandConnection& connection, xkb_keymap* layout);
    ~WaylandInput() override;

    bool Ok() const { return keyboard_ && pointer_; }

    std::optional<KeyScan> VkKeyScan(char c) override;
    void Key(std::uint8_t vk, bool up) override;
    void AltCode(std::string_view digits) override;
    void Button(PointerButton button, bool up) override;
    void Wheel(int notches) override;
    void MoveTo(int x, int y) override;
    ScreenSize Screen() override;
    void PrepareToType(std::string_view characters) override;

    // The user switched to another layout: the keyboard takes it on from the next key (keys
    // held stay held).
    void SetLayout(xkb_keymap* layout);

    // The playback is over: what was sent is flushed.
    void EndPlayback();

    // Told once the compositor has handled every event sent before the end-of-playback
    // marker (the release of VK_EXECUTE).
    std::function<void()> onPlaybackEnd;

    // How many keymaps were uploaded so far (the first, the user's layout, included).
    int Uploads() const { return uploads_; }
    // Events sent between two waits for the compositor: its buffer for a client is small.
    static constexpr int kSyncEvery = 32;
    // How long a new keyboard takes to be taken in (see the constructor).
    static constexpr std::chrono::milliseconds kNewKeyboardSettles{100};

private:
    bool Upload(const std::vector<xkb_keysym_t>& extras);
    void SendKey(xkb_keycode_t keycode, bool down);
    void SendModifiers(xkb_mod_mask_t depressed);
    void Sent();
    std::uint32_t Now() const;
    // The key for a keysym the layout lacks: placed already, or placed now.
    xkb_keycode_t ExtraKey(xkb_keysym_t sym);
    xkb_keycode_t Resolve(std::uint8_t vk) override;
    void PressKey(xkb_keycode_t keycode, std::uint8_t vk) override;
    void ReleaseKey(xkb_keycode_t keycode, std::uint8_t vk) override;
    bool HasLevel3(xkb_keycode_t keycode) override;
    xkb_keycode_t Level3Key() override;
    // Types one character: on the layout's key with the modifiers its level needs, or on a
    // placed key.
    void TypeSym(xkb_keysym_t sym);
    void Frame();

    WaylandConnection& connection_;
    std::unique_ptr<VirtualKeymap> keymap_;
    std::unique_ptr<x11::KeyboardLayout> layout_;
    xkb_state* state_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    std::set<xkb_keycode_t> pressed_; // keys held, to carry over to a new keymap
    char32_t missing_ = 0;            // the last character the layout lacked, typed by key 0xFF
    xkb_keycode_t missingDown_ = 0;
    std::array<xkb_mod_mask_t, 4> sentMods_{};
    int sinceSync_ = 0;
    int uploads_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace kv::wayland
