#include "platform/wayland/WaylandHook.h"

#include "platform/wayland/UserLayout.h"

#include <utility>

namespace kv::wayland {

WaylandHook::WaylandHook(SwayIpc* ipc, Windows& windows, WaylandInput& input, xkb_keymap* layout,
                         SharedBlock& block, std::string devices)
    : ipc_(ipc), windows_(windows), input_(input), layout_(xkb_keymap_ref(layout)), block_(block),
      devices_(std::move(devices)) {}

WaylandHook::~WaylandHook() {
    Uninstall();
    xkb_keymap_unref(layout_);
}

void WaylandHook::FollowLayouts() {
    // Typed characters and the keys hot keys are bound by follow the user's layout switches.
    layoutListener_ = ipc_->AddListener([this](SwayEvent kind, const QJsonObject& event) {
        if (kind != SwayEvent::Input)
            return;
        xkb_keymap* keymap = KeymapOfLayoutChange(event);
        if (!keymap)
            return;
        xkb_keymap_unref(layout_);
        layout_ = keymap;
        if (watcher_)
            watcher_->Translator().SetKeymap(layout_);
        if (hotKeys_) {
            keysyms_ = std::make_unique<x11::KeyboardLayout>(layout_);
            hotKeys_->SetKeysyms(LayoutKeysyms(keysyms_.get()));
            hotKeys_->Refresh(block_);
        }
    });
}

bool WaylandHook::Install(HookListener& listener, std::string* error) {
    if (ipc_ && ipc_->Connected()) {
        keysyms_ = std::make_unique<x11::KeyboardLayout>(layout_);
        hotKeys_ = std::make_unique<SwayHotKeys>(*ipc_, LayoutKeysyms(keysyms_.get()));
        hotKeys_->onHotKey = [this, &listener](int code) {
            const std::uint16_t caps = CapsLockOn() ? 0x8000 : 0;
            listener.OnHotKey(static_cast<std::uint16_t>(code | caps), windows_.Foreground());
        };
        hotKeys_->onTaken = [&listener](int code) { listener.OnHotKeyTaken(code); };
        hotKeys_->Refresh(block_);
        FollowLayouts();
    }
    input_.onPlaybackEnd = [this] { block_.SetPlaying(false); };

    std::string why;
    watcher_ = evdev::WatchUserDevices(layout_, block_, listener, windows_, devices_, &why);
    const bool reading = watcher_ != nullptr;
    if (!hotKeys_ && !reading) {
        if (error)
            *error = "this Wayland desktop binds no hot key for other programs (it is not sway) "
                     "and " +
                     why;
        return false;
    }
    if (!hotKeys_)
        shortcoming_ = "Keyvane cannot bind hot keys on this Wayland desktop: only sway lets a "
                       "program bind them.  Typewords and timed macros work.";
    else if (!reading)
        shortcoming_ = "Keyvane cannot read the keyboard on this Wayland desktop: " + why +
                       ".  Hot keys work, but Typewords, capture and the abort key do not.";
    return true;
}

void WaylandHook::Uninstall() {
    if (layoutListener_)
        ipc_->RemoveListener(std::exchange(layoutListener_, 0));
    watcher_.reset();
    if (hotKeys_)
        hotKeys_->UnbindAll();
    hotKeys_.reset();
    input_.onPlaybackEnd = {};
}

void WaylandHook::RefreshHotKeys() {
    if (hotKeys_)
        hotKeys_->Refresh(block_);
}

void WaylandHook::WaitForRelease(std::chrono::milliseconds limit) {
    // Without the devices the keys held are unknown; the virtual keyboard's own modifiers
    // are what the clients see during the playback in any case.
    if (watcher_)
        watcher_->WaitForRelease(limit);
}

void WaylandHook::WaitForPlaybackEnd(std::chrono::milliseconds) {
    // The marker clears the byte as it is sent; one still set belongs to a playback that
    // sent none, which is given up.
    block_.SetPlaying(false);
}

bool WaylandHook::CapsLockOn() {
    return watcher_ && watcher_->Translator().CapsLockOn();
}

} // namespace kv::wayland
