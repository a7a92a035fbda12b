#pragma once
// The input hook on GNOME. As on sway, no client sees the user's keys: the shell grabs the
// hot keys in use through Keyvane's extension and says when one is pressed, and the input
// devices, where the user may read them, give the typed characters, the abort key and a
// capture's input. Without the extension Typewords still work; without the devices hot keys
// still work; the hook says once what is missing.

#include "engine/core/SharedBlock.h"
#include "engine/ports/Hook.h"
#include "engine/ports/Windows.h"
#include "platform/evdev/EvdevWatcher.h"
#include "platform/gnome/GnomeInput.h"
#include "platform/gnome/ShellHotKeys.h"
#include "platform/x11/KeyboardLayout.h"

#include <functional>
#include <memory>
#include <string>

namespace kv::gnome {

class GnomeHook final : public Hook {
public:
    // Follows the user to the layout of an input source: the platform's keymap of it, nullptr
    // when it has none.
    using FollowLayout = std::function<xkb_keymap*(const std::string& source)>;

    // `layout` is the user's keyboard layout (a reference is taken); `devices` where the
    // input devices are.
    GnomeHook(QDBusConnection bus, Windows& windows, GnomeInput& input, RemoteDesktop& session,
              xkb_keymap* layout, SharedBlock& block, FollowLayout follow,
              std::string devices = "/dev/input");
    ~GnomeHook() override;

    bool Install(HookListener& listener, std::string* error) override;
    void Uninstall() override;
    void RefreshHotKeys() override;
    void WaitForRelease(std::chrono::milliseconds limit) override;
    void WaitForPlaybackEnd(std::chrono::milliseconds limit) override;
    bool CapsLockOn() override;
    std::string Shortcoming() const override { return shortcoming_; }

private:
    void OnLayoutChanged(const std::string& source);

    QDBusConnection bus_;
    Windows& windows_;
    GnomeInput& input_;
    RemoteDesktop& session_;
    xkb_keymap* layout_;
    SharedBlock& block_;
    FollowLayout follow_;
    std::string devices_;
    std::unique_ptr<x11::KeyboardLayout> keysyms_; // what hot keys are bound by
    std::unique_ptr<ShellHotKeys> hotKeys_;
    std::unique_ptr<evdev::EvdevWatcher> watcher_;
    std::string shortcoming_;
};

} // namespace kv::gnome
