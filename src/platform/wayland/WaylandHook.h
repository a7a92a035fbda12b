#pragma once
// The input hook on a Wayland desktop (sway). No client sees the user's keys there, so the
// hook has two sources: the compositor binds the hot keys in use and says when one is pressed
// (SwayHotKeys), and the input devices, where the user may read them, give the typed
// characters, the abort key and a capture's input (EvdevWatcher). Without the devices hot
// keys still work; the hook says once what is missing.
//
// Keyvane's own input never reaches either source, so nothing has to be told apart: the
// end-of-playback marker clears the playing byte as soon as the compositor has handled
// everything sent before it.

#include "engine/core/SharedBlock.h"
#include "engine/ports/Hook.h"
#include "platform/evdev/EvdevWatcher.h"
#include "platform/wayland/SwayHotKeys.h"
#include "platform/wayland/WaylandInput.h"

#include <memory>
#include <string>

namespace kv::wayland {

class WaylandHook final : public Hook {
public:
    // `layout` is the user's keyboard layout (a reference is taken); `devices` where the
    // input devices are; `ipc` nullptr on a compositor other than sway, where no hot key can
    // be bound.
    WaylandHook(SwayIpc* ipc, Windows& windows, WaylandInput& input, xkb_keymap* layout,
                SharedBlock& block, std::string devices = "/dev/input");
    ~WaylandHook() override;

    bool Install(HookListener& listener, std::string* error) override;
    void Uninstall() override;
    void RefreshHotKeys() override;
    void WaitForRelease(std::chrono::milliseconds limit) override;
    void WaitForPlaybackEnd(std::chrono::milliseconds limit) override;
    bool CapsLockOn() override;
    std::string Shortcoming() const override { return shortcoming_; }

    SwayHotKeys* HotKeys() { return hotKeys_.get(); }

private:
    void FollowLayouts();

    SwayIpc* ipc_;
    Windows& windows_;
    WaylandInput& input_;
    xkb_keymap* layout_;
    SharedBlock& block_;
    std::string devices_;
    std::unique_ptr<x11::KeyboardLayout> keysyms_; // what hot keys are bound by
    std::unique_ptr<SwayHotKeys> hotKeys_;
    std::unique_ptr<evdev::EvdevWatcher> watcher_;
    std::string shortcoming_;
    std::size_t layoutListener_ = 0;
};

} // namespace kv::wayland
