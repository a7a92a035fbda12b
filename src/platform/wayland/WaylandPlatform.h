#pragma once
// The Wayland back end, put together: Keyvane's own connection to the compositor for its
// virtual keyboard and pointer, sway's IPC for windows and hot keys (without it, the foreign
// toplevel protocol for windows, and no hot keys), and the user's layout.
// Needs a QCoreApplication (the event loop, sounds and the clipboard are Qt's); Keyvane's
// windows go to the same compositor through Qt's wayland platform.

#include "engine/core/SharedBlock.h"
#include "engine/ports/Hook.h"
#include "engine/ports/ScreenSaver.h"
#include "platform/qt/QtEventPump.h"
#include "platform/wayland/SwayIpc.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandInput.h"
#include "platform/x11/X11Desktop.h"

#include <memory>
#include <string>

namespace kv::wayland {

class WaylandPlatform {
public:
    // `layout`: the user's keyboard layout (a reference is taken).
    // `ipc` is nullptr on a compositor other than sway.
    WaylandPlatform(std::unique_ptr<WaylandConnection> connection, std::unique_ptr<SwayIpc> ipc,
                    xkb_keymap* layout);
    ~WaylandPlatform();

    Input& GetInput() { return input_; }
    Windows& GetWindows() { return *windows_; }
    Desktop& GetDesktop() { return desktop_; }
    EventPump& Pump() { return pump_; }
    std::unique_ptr<Hook> MakeHook(SharedBlock& block);
    std::unique_ptr<ScreenSaver> MakeScreenSaver();

    WaylandInput& WaylandInputPort() { return input_; }
    SwayIpc* Ipc() { return ipc_.get(); }
    WaylandConnection& Connection() { return *connection_; }
    xkb_keymap* Layout() const { return layout_; }

    void EndPlayback() { input_.EndPlayback(); }

private:
    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<SwayIpc> ipc_;
    xkb_keymap* layout_;
    WaylandInput input_;
    qt::QtEventPump pump_;
    std::unique_ptr<Windows> windows_;
    x11::X11Desktop desktop_;
    std::size_t layoutListener_ = 0;
};

// Opens the back end on $WAYLAND_DISPLAY and $SWAYSOCK; nullptr with a message in `error`
// when it cannot.
std::unique_ptr<WaylandPlatform> OpenPlatform(std::string* error);

} // namespace kv::wayland
