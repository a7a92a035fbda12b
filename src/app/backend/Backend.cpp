#include "app/backend/Backend.h"

#include "platform/gnome/GnomePlatform.h"
#include "platform/wayland/WaylandPlatform.h"
#include "platform/x11/X11Hook.h"
#include "platform/x11/X11Platform.h"
#include "platform/x11/X11ScreenSaver.h"

#include <QDBusConnection>

#include <cstdlib>
#include <cstring>

namespace kv {

namespace {

class X11Backend final : public Backend {
public:
    explicit X11Backend(std::unique_ptr<x11::X11Platform> p) : p_(std::move(p)) {}
    BackendKind Kind() const override { return BackendKind::X11; }
    Input& GetInput() override { return p_->GetInput(); }
    Windows& GetWindows() override { return p_->GetWindows(); }
    Desktop& GetDesktop() override { return p_->GetDesktop(); }
    EventPump& Pump() override { return p_->Pump(); }
    std::unique_ptr<Hook> MakeHook(SharedBlock& block) override {
        return std::make_unique<x11::X11Hook>(p_->Connection(), p_->X11InputPort(),
                                              p_->X11WindowsPort(), block);
    }
    std::unique_ptr<ScreenSaver> MakeScreenSaver() override {
        return std::make_unique<x11::X11ScreenSaver>(p_->Connection());
    }
    KeyRemap* Remap(const std::string& runtimeDir, DurableFiles* durable) override {
        p_->Remap().SetRecordFile(x11::X11KeyRemap::RecordFileName(runtimeDir), durable);
        return &p_->Remap();
    }
    void EndPlayback() override { p_->EndPlayback(); }

private:
    std::unique_ptr<x11::X11Platform> p_;
};

// A Wayland desktop's back end (sway's, GNOME's): the platform holds every port.
template <typename Platform, BackendKind kKind>
class WaylandFamilyBackend final : public Backend {
public:
    explicit WaylandFamilyBackend(std::unique_ptr<Platform> p) : p_(std::move(p)) {}
    BackendKind Kind() const override { return kKind; }
    Input& GetInput() override { return p_->GetInput(); }
    Windows& GetWindows() override { return p_->GetWindows(); }
    Desktop& GetDesktop() override { return p_->GetDesktop(); }
    EventPump& Pump() override { return p_->Pump(); }
    std::unique_ptr<Hook> MakeHook(SharedBlock& block) override { return p_->MakeHook(block); }
    std::unique_ptr<ScreenSaver> MakeScreenSaver() override { return p_->MakeScreenSaver(); }
    // The compositor owns the keyboard's keymap: no client can change it for the others.
    KeyRemap* Remap(const std::string&, DurableFiles*) override { return nullptr; }
    void EndPlayback() override { p_->EndPlayback(); }

private:
    std::unique_ptr<Platform> p_;
};

using WaylandBackend = WaylandFamilyBackend<wayland::WaylandPlatform, BackendKind::Wayland>;
using GnomeBackend = WaylandFamilyBackend<gnome::GnomePlatform, BackendKind::Gnome>;

bool Set(const char* value) {
    return value && *value;
}

} // namespace

bool SessionWaylandUsable(std::string* why) {
    wayland::WaylandConnection connection;
    if (why)
        *why = connection.Error();
    return connection.Error().empty();
}

bool SessionGnomeUsable(std::string* why) {
    // Asked before the toolkit starts: a connection of its own, closed again.
    const QString name = QStringLiteral("keyvane-gnome-check");
    bool usable = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        usable = gnome::GnomeUsable(bus, why);
    }
    QDBusConnection::disconnectFromBus(name);
    return usable;
}

namespace {

// XDG_CURRENT_DESKTOP is a colon-separated list ("ubuntu:GNOME").
bool NamesGnome(const char* desktops) {
    if (!Set(desktops))
        return false;
    std::string_view rest = desktops;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        if (rest.substr(0, colon) == "GNOME")
            return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

} // namespace

std::optional<BackendChoice> ChooseBackend(std::string_view choice,
                                           const std::function<const char*(const char*)>& env,
                                           const WaylandCheck& waylandUsable,
                                           const WaylandCheck& gnomeUsable, std::string* error) {
    std::string_view named = choice;
    if (named.empty() && Set(env("KEYVANE_BACKEND")))
        named = env("KEYVANE_BACKEND");
    if (named == "x11")
        return BackendChoice{BackendKind::X11, {}};
    if (named == "wayland")
        return BackendChoice{BackendKind::Wayland, {}};
    if (named == "gnome")
        return BackendChoice{BackendKind::Gnome, {}};
    if (!named.empty()) {
        if (error)
            *error = "unknown back end \"" + std::string(named) + "\" (x11, wayland or gnome)";
        return std::nullopt;
    }
    const char* session = env("XDG_SESSION_TYPE");
    if (!Set(env("WAYLAND_DISPLAY")) && !(session && std::strcmp(session, "wayland") == 0))
        return BackendChoice{BackendKind::X11, {}};
    std::string why;
    if (Set(env("WAYLAND_DISPLAY")) && NamesGnome(env("XDG_CURRENT_DESKTOP"))) {
        if (gnomeUsable(&why))
            return BackendChoice{BackendKind::Gnome, {}};
        if (!Set(env("DISPLAY")))
            return BackendChoice{BackendKind::Gnome, {}};
        return BackendChoice{BackendKind::X11,
                             why + "  Keyvane plays through X11 (XWayland) instead, which "
                                   "reaches only the programs that run on X11."};
    }
    if (!Set(env("WAYLAND_DISPLAY")) || waylandUsable(&why) || !Set(env("DISPLAY")))
        return BackendChoice{BackendKind::Wayland, {}};
    return BackendChoice{BackendKind::X11,
                         why + "  Keyvane plays through X11 (XWayland) instead, which reaches "
                               "only the programs that run on X11."};
}

bool DisplayReachable(BackendKind kind, std::string* why) {
    if (kind == BackendKind::Wayland)
        return SessionWaylandUsable(why);
    if (kind == BackendKind::Gnome) {
        wayland::WaylandConnection connection({}, false);
        if (why)
            *why = connection.Error();
        return connection.Error().empty() && SessionGnomeUsable(why);
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (why)
            *why = "no X display (DISPLAY is not set)";
        return false;
    }
    if (x11::XcbConnection(display).Ok())
        return true;
    if (why)
        *why = "cannot open the X display " + std::string(display);
    return false;
}

const char* QtPlatformFor(BackendKind kind) {
    return kind == BackendKind::X11 ? "xcb" : "wayland";
}

const char* NameOf(BackendKind kind) {
    return kind == BackendKind::Wayland ? "wayland" : kind == BackendKind::Gnome ? "gnome" : "x11";
}

std::unique_ptr<Backend> OpenBackend(BackendKind kind, std::string* error) {
    if (kind == BackendKind::Wayland) {
        auto p = wayland::OpenPlatform(error);
        return p ? std::make_unique<WaylandBackend>(std::move(p)) : nullptr;
    }
    if (kind == BackendKind::Gnome) {
        auto p = gnome::OpenPlatform(error);
        return p ? std::make_unique<GnomeBackend>(std::move(p)) : nullptr;
    }
    auto p = x11::OpenPlatform(error);
    return p ? std::make_unique<X11Backend>(std::move(p)) : nullptr;
}

} // namespace kv
