#pragma once
// The GNOME back end (Wayland under Mutter), put together: Mutter's RemoteDesktop session for
// the keyboard and pointer, Keyvane's own Wayland connection for where the monitors lie,
// Keyvane's GNOME Shell extension for the windows, the hot keys and the layout in force, and
// the user's layout from GNOME's input sources. Needs a QCoreApplication (the event loop and
// the session bus are Qt's); Keyvane's windows go to the same compositor through Qt's
// wayland platform.

#include "engine/core/SharedBlock.h"
#include "engine/ports/Hook.h"
#include "engine/ports/ScreenSaver.h"
#include "engine/ports/Windows.h"
#include "platform/gnome/GnomeInput.h"
#include "platform/gnome/RemoteDesktop.h"
#include "platform/gnome/ShellExtension.h"
#include "platform/qt/QtEventPump.h"
#include "platform/wayland/UserLayout.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/x11/X11Desktop.h"

#include <memory>
#include <string>

namespace kv::gnome {

class GnomePlatform {
public:
    // `layout`: the user's keyboard layout, `layoutName` its name.
    GnomePlatform(QDBusConnection bus, std::unique_ptr<wayland::WaylandConnection> outputs,
                  const wayland::LayoutName& layoutName);
    ~GnomePlatform();

    Input& GetInput() { return input_; }
    Windows& GetWindows() { return *windows_; }
    Desktop& GetDesktop() { return desktop_; }
    EventPump& Pump() { return pump_; }
    std::unique_ptr<Hook> MakeHook(SharedBlock& block);
    std::unique_ptr<ScreenSaver> MakeScreenSaver();

    RemoteDesktop& Session() { return session_; }
    GnomeInput& GnomeInputPort() { return input_; }
    ShellExtension& Extension() { return extension_; }

    // The user switched to the layout of this input source ("de+nodeadkeys"): typing follows
    // it. Its keymap, or nullptr when xkbcommon does not know it (nothing changes then).
    xkb_keymap* FollowLayout(const std::string& source);

    void EndPlayback();

    // How long the input session outlives a playback: macros in a row share one, and the
    // desktop's sharing indicator does not blink between them.
    static constexpr std::chrono::milliseconds kSessionLinger{3000};
    // How much longer than other calls the shell may take to put a keymap in force: it
    // compiles it and gives it to every program before it answers.
    static constexpr std::chrono::milliseconds kKeymapCompiles{2000};

private:
    void UseLayout(const wayland::LayoutName& name);

    QDBusConnection bus_;
    std::unique_ptr<wayland::WaylandConnection> outputs_;
    ShellExtension extension_;
    xkb_keymap* layout_ = nullptr;
    RemoteDesktop session_;
    GnomeInput input_;
    qt::QtEventPump pump_;
    std::unique_ptr<Windows> windows_;
    x11::X11Desktop desktop_;
};

// Whether this session's GNOME can be typed on (Mutter's RemoteDesktop on the session bus);
// the reason when not.
bool GnomeUsable(QDBusConnection bus, std::string* why);

// The layout the user types with: the shell's input source in force (through the extension),
// else GNOME's settings, else the XKB_DEFAULT_* variables, else US.
wayland::LayoutName CurrentLayout(ShellExtension& extension);

// Opens the back end on $WAYLAND_DISPLAY and the session bus; nullptr with a message in
// `error` when it cannot.
std::unique_ptr<GnomePlatform> OpenPlatform(std::string* error);

} // namespace kv::gnome
