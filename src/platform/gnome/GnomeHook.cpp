#include "platform/gnome/GnomeHook.h"

#include <iostream>
#include <utility>

namespace kv::gnome {

GnomeHook::GnomeHook(QDBusConnection bus, Windows& windows, GnomeInput& input,
                     RemoteDesktop& session, xkb_keymap* layout, SharedBlock& block,
                     FollowLayout follow, std::string devices)
    : bus_(std::move(bus)), windows_(windows), input_(input), session_(session),
      layout_(xkb_keymap_ref(layout)), block_(block), follow_(std::move(follow)),
      devices_(std::move(devices)) {}

GnomeHook::~GnomeHook() {
    Uninstall();
    xkb_keymap_unref(layout_);
}

void GnomeHook::OnLayoutChanged(const std::string& source) {
    // Typing, typed characters and the keys hot keys are bound by follow the user's layout.
    xkb_keymap* keymap = follow_ ? follow_(source) : nullptr;
    if (!keymap)
        return;
    xkb_keymap_unref(layout_);
    layout_ = xkb_keymap_ref(keymap);
    if (watcher_)
        watcher_->Translator().SetKeymap(layout_);
    keysyms_ = std::make_unique<x11::KeyboardLayout>(layout_);
    hotKeys_->SetKeysyms(wayland::LayoutKeysyms(keysyms_.get()));
    hotKeys_->Refresh(block_);
}

bool GnomeHook::Install(HookListener& listener, std::string* error) {
    keysyms_ = std::make_unique<x11::KeyboardLayout>(layout_);
    hotKeys_ = std::make_unique<ShellHotKeys>(bus_, wayland::LayoutKeysyms(keysyms_.get()));
    // The window in front is the shell's at the press: Keyvane may read the press late, while
    // a macro plays, when the focus has moved on.
    hotKeys_->onHotKey = [this, &listener](int code, WindowId window) {
        const std::uint16_t caps = CapsLockOn() ? 0x8000 : 0;
        listener.OnHotKey(static_cast<std::uint16_t>(code | caps), window);
    };
    hotKeys_->onTaken = [&listener](int code) { listener.OnHotKeyTaken(code); };
    // Said at start through Shortcoming; later losses (the shell restarting) on the terminal.
    hotKeys_->onProblem = [](const std::string& problem) {
        std::cerr << "keyvane: " << problem << "\n";
    };
    hotKeys_->onLayoutChanged = [this](const std::string& source) { OnLayoutChanged(source); };
    const bool bound = hotKeys_->Available();
    hotKeys_->Refresh(block_);

    input_.onPlaybackEnd = [this] { block_.SetPlaying(false); };
    // The user stopped the sharing GNOME showed: a macro playing stops with it.
    session_.onClosed = [this, &listener] {
        if (block_.Playing())
            listener.OnAbort();
    };
    std::string why;
    watcher_ = evdev::WatchUserDevices(layout_, block_, listener, windows_, devices_, &why);
    // What GNOME Shell knows of the extension, asked once.
    const std::string problem = bound ? std::string() : ShellExtension(bus_).Problem();
    if (!bound && !watcher_) {
        if (error)
            *error = "on this GNOME desktop Keyvane can neither bind hot keys (" + problem +
                     ") nor read the keyboard (" + why + ")";
        return false;
    }
    if (!bound)
        shortcoming_ =
            "Keyvane cannot bind hot keys or see the windows on this GNOME desktop: " + problem +
            "  Typewords and timed macros work, and macros play.";
    else if (!watcher_)
        shortcoming_ = "Keyvane cannot read the keyboard on this GNOME desktop: " + why +
                       ".  Hot keys work, but Typewords, capture and the abort key do not.";
    return true;
}

void GnomeHook::Uninstall() {
    watcher_.reset();
    if (hotKeys_)
        hotKeys_->UnbindAll();
    hotKeys_.reset();
    input_.onPlaybackEnd = {};
    session_.onClosed = {};
}

void GnomeHook::RefreshHotKeys() {
    if (hotKeys_)
        hotKeys_->Refresh(block_);
}

void GnomeHook::WaitForRelease(std::chrono::milliseconds limit) {
    // Mutter gives the windows one keyboard state for every device: a Ctrl the user still
    // holds would go with the macro's keys. The devices say when every key is up; without
    // them the shell says when the modifiers are.
    if (watcher_)
        watcher_->WaitForRelease(limit);
    else if (hotKeys_)
        hotKeys_->WaitForRelease(limit);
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
