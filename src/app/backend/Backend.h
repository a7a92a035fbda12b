#pragma once
// The back end Keyvane plays through, chosen once at start-up: X11, Wayland on a wlroots
// compositor (sway), or GNOME's Wayland. Both programs, keyvane and kvn, open it here and
// nowhere else.

#include "engine/core/SharedBlock.h"
#include "engine/ports/Desktop.h"
#include "engine/ports/DurableFiles.h"
#include "engine/ports/EventPump.h"
#include "engine/ports/Hook.h"
#include "engine/ports/Input.h"
#include "engine/ports/KeyRemap.h"
#include "engine/ports/ScreenSaver.h"
#include "engine/ports/Windows.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

enum class BackendKind { X11, Wayland, Gnome };

struct BackendChoice {
    BackendKind kind = BackendKind::X11;
    // Why the session's Wayland was passed over for X11, for the user; empty when it was not.
    std::string note;
};

// Whether the session's Wayland compositor offers what Keyvane types with; the reason when not.
using WaylandCheck = std::function<bool(std::string* why)>;
bool SessionWaylandUsable(std::string* why);
// Whether the session's GNOME offers what Keyvane types with (Mutter's RemoteDesktop).
bool SessionGnomeUsable(std::string* why);

// The back end for this session: an explicit choice ("x11", "wayland" or "gnome"; empty for
// none), else KEYVANE_BACKEND, else, where the session is Wayland (WAYLAND_DISPLAY,
// XDG_SESSION_TYPE), GNOME's when XDG_CURRENT_DESKTOP names GNOME and Mutter can be typed
// on, else Wayland; X11 otherwise. A Wayland session whose compositor Keyvane cannot type on
// (KDE's) gets X11 through XWayland where there is one, with a note saying so.
// nullopt, with the reason, for a choice it does not know.
std::optional<BackendChoice> ChooseBackend(std::string_view choice,
                                           const std::function<const char*(const char*)>& env,
                                           const WaylandCheck& waylandUsable,
                                           const WaylandCheck& gnomeUsable, std::string* error);
// Whether the back end's display can be reached at all, the reason when not: asked before the
// toolkit starts, which would abort on a display it cannot open.
bool DisplayReachable(BackendKind kind, std::string* why);

// The Qt platform plugin that puts Keyvane's own windows on the same display.
const char* QtPlatformFor(BackendKind kind);
const char* NameOf(BackendKind kind);

class Backend {
public:
    virtual ~Backend() = default;

    virtual BackendKind Kind() const = 0;
    virtual Input& GetInput() = 0;
    virtual Windows& GetWindows() = 0;
    virtual Desktop& GetDesktop() = 0;
    virtual EventPump& Pump() = 0;
    // The program's hook over the shared block; kvn plays without one.
    virtual std::unique_ptr<Hook> MakeHook(SharedBlock& block) = 0;
    virtual std::unique_ptr<ScreenSaver> MakeScreenSaver() = 0;
    // The key remapper's keyboard, nullptr where the desktop's keyboard cannot be remapped.
    // The record of a remapping an earlier Keyvane left is kept in `runtimeDir`.
    virtual KeyRemap* Remap(const std::string& runtimeDir, DurableFiles* durable) = 0;
    // A playback has ended.
    virtual void EndPlayback() = 0;
};

// Opens the back end on the session's display. Needs the QGuiApplication, made on the
// platform QtPlatformFor names. nullptr with a message in `error` when it cannot.
std::unique_ptr<Backend> OpenBackend(BackendKind kind, std::string* error);

} // namespace kv
