#include "platform/gnome/GnomeHook.h"

#include <utility>

namespace kv::gnome {

GnomeHook::GnomeHook(Windows& windows, GnomeInput& input, RemoteDesktop& session,
                     xkb_keymap* layout, SharedBlock& block, std::string devices)
    : windows_(windows), input_(input), session_(session), layout_(xkb_keymap_ref(layout)),
      block_(block), devices_(std::move(devices)) {}

GnomeHook::~GnomeHook() {
    Uninstall();
    xkb_keymap_unref(layout_);
}

bool GnomeHook::Install(HookListener& listener, std::string* error) {
    input_.onPlaybackEnd = [this] { block_.SetPlaying(false); };
    // The user stopped the sharing GNOME showed: a macro playing stops with it.
    session_.onClosed = [this, &listener] {
        if (block_.Playing())
            listener.OnAbort();
    };
    watcher_ = evdev::WatchUserDevices(layout_, block_, listener, windows_, devices_, error);
    if (!watcher_) {
        shortcoming_ = "Keyvane cannot read the keyboard on this GNOME desktop: " +
                       (error ? *error : std::string()) +
                       ".  Typewords, capture and the abort key do not work.";
        if (error)
            error->clear();
    }
    return true;
}

void GnomeHook::Uninstall() {
    watcher_.reset();
    input_.onPlaybackEnd = {};
    session_.onClosed = {};
}

void GnomeHook::RefreshHotKeys() {}

void GnomeHook::WaitForRelease(std::chrono::milliseconds limit) {
    if (watcher_)
        watcher_->WaitForRelease(limit);
}

void GnomeHook::WaitForPlaybackEnd(std::chrono::milliseconds) {
    // The marker clears the byte once Mutter has taken everything before it; one still set
    // belongs to a playback that sent none, which is given up.
    block_.SetPlaying(false);
}

bool GnomeHook::CapsLockOn() {
    return watcher_ && watcher_->Translator().CapsLockOn();
}

} // namespace kv::gnome
