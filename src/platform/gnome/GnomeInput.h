#pragma once
// Input synthesis on GNOME, in Windows virtual-key terms, through Mutter's RemoteDesktop
// session. Mutter types on the user's own keyboard state and keymap, as XTest does on X: a
// virtual key goes down on the layout's key, and a character's level is chosen by the
// Shift and AltGr keys the player presses, as VkKeyScan said. Characters beyond the player's
// reach (Alt codes, and what only a dead key types) go on the layout's keys too, a dead key
// first where the toolkits' compose table makes the character of the two; what no key types
// goes as a keysym, which Mutter types where some key of its keymap has it.
//
// The pointer moves relatively (absolute motion needs a screen cast, which GNOME shows to
// the user as screen sharing): to the layout's top left corner, then by the place's
// offsets, unaccelerated for a virtual device. The corner is the top left one of the monitor
// that lies furthest left and up, as on every side-by-side or stacked arrangement.

#include "engine/ports/Input.h"
#include "platform/gnome/ExtraLayout.h"
#include "platform/gnome/RemoteDesktop.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/x11/KeyboardLayout.h"
#include "platform/x11/VirtualKeyPresser.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace kv::gnome {

class GnomeInput final : public Input, public x11::VirtualKeyPresser {
public:
    // `layout` is the user's keyboard layout (a reference is taken); `outputs` tells where
    // the monitors lie.
    GnomeInput(RemoteDesktop& desktop, wayland::WaylandConnection& outputs, xkb_keymap* layout);
    ~GnomeInput() override;

    std::optional<KeyScan> VkKeyScan(char c) override;
    void Key(std::uint8_t vk, bool up) override;
    void AltCode(std::string_view digits) override;
    void Button(PointerButton button, bool up) override;
    void Wheel(int notches) override;
    void MoveTo(int x, int y) override;
    ScreenSize Screen() override;
    void PrepareToType(std::string_view characters) override;

    // The user switched to another layout.
    void SetLayout(xkb_keymap* layout);

    // Characters no key of the user's layout types go on keys of `extra`, a layout of
    // Keyvane's that `use` has Mutter take (false when it cannot) and `restore` undoes at
    // the end of the playback, where `ready` says it can be used. Without it they go behind
    // the layout's dead keys, else as keysyms, and are said once.
    void SetExtraLayout(std::unique_ptr<ExtraLayout> extra, std::function<bool()> ready,
                        std::function<bool()> use, std::function<void()> restore);

    // The playback is over: what was held back is sent.
    void EndPlayback();

    // Told once Mutter has taken every event sent before the end-of-playback marker (the
    // release of VK_EXECUTE).
    std::function<void()> onPlaybackEnd;
    // Waits in the event loop (the platform's pump).
    std::function<void(std::chrono::milliseconds)> pause;
    // Qt's compose input method applies a dead key's character as soon as it reads the key,
    // ahead of the keys before it that it has yet to deliver: before a dead key Keyvane lets
    // those through.
    static constexpr std::chrono::milliseconds kBeforeDeadKey{30};

    // A text holds characters that no key of the layout types: said once per character.
    std::function<void(char32_t)> onUntypable;

    // Events sent between two waits for Mutter, which would otherwise queue without bound.
    static constexpr int kSyncEvery = 64;
    // How long the last keys of a playback are given to reach the programs before the user's
    // keymap comes back.
    static constexpr std::chrono::milliseconds kKeysSettle{30};
    // How long a new keymap may take to reach the programs.
    static constexpr std::chrono::milliseconds kKeymapArrives{1000};
    // Steps from monitor to monitor on the way to the layout's corner: enough for four.
    static constexpr int kMonitorHops = 8;

private:
    xkb_keycode_t Resolve(std::uint8_t vk) override;
    void PressKey(xkb_keycode_t keycode, std::uint8_t vk) override;
    void ReleaseKey(xkb_keycode_t keycode, std::uint8_t vk) override;
    bool HasLevel3(xkb_keycode_t keycode) override;
    xkb_keycode_t Level3Key() override;
    void Sent();
    // Types a character the player could not: on the layout's key, on Keyvane's layout's key,
    // behind a dead key, or as a keysym.
    void TypeCharacter(char32_t c);
    void KnowDeadKeyPairs();
    bool TypeableByDeadKey(char32_t c);
    void TypeLayoutKey(const x11::LayoutKey& key);
    void TypeKeysym(xkb_keysym_t sym);
    void RestoreLayout();

    RemoteDesktop& desktop_;
    wayland::WaylandConnection& outputs_;
    std::unique_ptr<x11::KeyboardLayout> layout_;
    xkb_keymap* keymap_ = nullptr;
    // What a dead key followed by another key types, worked out at the first need.
    std::map<char32_t, std::pair<x11::LayoutKey, x11::LayoutKey>> deadKeyPairs_;
    bool pairsKnown_ = false;
    char32_t missing_ = 0; // the last character the layout lacked, typed by key 0xFF
    std::set<char32_t> reported_;
    std::unique_ptr<ExtraLayout> extra_;
    std::function<bool()> extraReady_;
    std::function<bool()> useExtra_;
    std::function<void()> restoreExtra_;
    bool extraInUse_ = false;
    int sinceSync_ = 0;
};

} // namespace kv::gnome
