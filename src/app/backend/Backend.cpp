#include "app/backend/Backend.h"

#include "platform/wayland/WaylandPlatform.h"
#include "platform/x11/X11Hook.h"
#include "platform/x11/X11Platform.h"
#include "platform/x11/X11ScreenSaver.h"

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

class WaylandBackend final : public Backend {
public:
    explicit WaylandBackend(std::unique_ptr<wayland::WaylandPlatform> p) : p_(std::move(p)) {}
    BackendKind Kind() const override { return BackendKind::Wayland; }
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
    std::unique_ptr<wayland::WaylandPlatform> p_;
};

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

std::optional<BackendChoice> ChooseBackend(std::string_view choice,
                                           const std::function<const char*(const char*)>& env,
                                           const WaylandCheck& waylandUsable, std::string* error) {
    std::string_view named = choice;
    if (named.empty() && Set(env("KEYVANE_BACKEND")))
        named = env("KEYVANE_BACKEND");
    if (named == "x11")
        return BackendChoice{BackendKind::X11, {}};
    if (named == "wayland")
        return BackendChoice{BackendKind::Wayland, {}};
    if (!named.empty()) {
        if (error)
            *error = "unknown back end \"" + std::string(named) + "\" (x11 or wayland)";
        return std::nullopt;
    }
    const char* session = env("XDG_SESSION_TYPE");
    if (!Set(env("WAYLAND_DISPLAY")) && !(session && std::strcmp(session, "wayland") == 0))
        return BackendChoice{BackendKind::X11, {}};
    std::string why;
    if (!Set(env("WAYLAND_DISPLAY")) || waylandUsable(&why) || !Set(env("DISPLAY")))
        return BackendChoice{BackendKind::Wayland, {}};
    return BackendChoice{BackendKind::X11,
                         why + "  Keyvane plays through X11 (XWayland) instead, which reaches "
                               "only the programs that run on X11."};
}

bool DisplayReachable(BackendKind kind, std::string* why) {
    if (kind == BackendKind::Wayland)
        return SessionWaylandUsable(why);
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
    return kind == BackendKind::Wayland ? "wayland" : "xcb";
}

const char* NameOf(BackendKind kind) {
    return kind == BackendKind::Wayland ? "wayland" : "x11";
}

std::unique_ptr<Backend> OpenBackend(BackendKind kind, std::string* error) {
    if (kind == BackendKind::Wayland) {
        auto p = wayland::OpenPlatform(error);
        return p ? std::make_unique<WaylandBackend>(std::move(p)) : nullptr;
    }
    auto p = x11::OpenPlatform(error);
    return p ? std::make_unique<X11Backend>(std::move(p)) : nullptr;
}

} // namespace kv
