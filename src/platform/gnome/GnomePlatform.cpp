#include "platform/gnome/GnomePlatform.h"

#include "platform/gnome/GnomeHook.h"
#include "platform/gnome/GnomeLayout.h"
#include "platform/x11/ProcFs.h"
#include "platform/x11/VirtualKeys.h"

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>

namespace kv::gnome {

namespace {

// Without Keyvane's shell extension GNOME tells a client nothing of the other windows: the
// processes are all Keyvane knows.
class NoWindows final : public Windows {
public:
    std::vector<WindowId> TopLevelWindows() override { return {}; }
    std::string Title(WindowId) override { return {}; }
    WindowId Foreground() override { return 0; }
    WindowId Parent(WindowId) override { return 0; }
    bool IsMinimized(WindowId) override { return false; }
    void Activate(WindowId) override {}
    void Restore(WindowId) override {}
    void Maximize(WindowId) override {}
    void Minimize(WindowId) override {}
    void Close(WindowId) override {}
    void Show(WindowId) override {}
    void Hide(WindowId) override {}
    void Quit(WindowId) override {}
    void Resize(WindowId, int, int) override {}
    void Move(WindowId, int, int) override {}
    std::optional<WindowRect> Rect(WindowId) override { return std::nullopt; }
    int ProcessOf(WindowId) override { return 0; }
    std::vector<ProcessInfo> Processes() override { return x11::ListProcesses(); }
    std::string ProgramOf(int pid) override {
        return pid > 0 ? x11::ProgramOfProcess(pid) : std::string();
    }
};

// GNOME keeps the screen on while the user's input counts, and Keyvane's comes through
// Mutter as the user's: nothing to do.
class NoScreenSaver final : public ScreenSaver {
public:
    void Suppress(bool) override {}
};

} // namespace

GnomePlatform::GnomePlatform(QDBusConnection bus,
                             std::unique_ptr<wayland::WaylandConnection> outputs,
                             xkb_keymap* layout)
    : bus_(bus), outputs_(std::move(outputs)), layout_(xkb_keymap_ref(layout)), session_(bus),
      input_(session_, *outputs_, layout_), pump_([this] { input_.FlushPending(); }),
      windows_(std::make_unique<NoWindows>()), desktop_(nullptr) {
    input_.pause = [this](std::chrono::milliseconds time) { pump_.WaitFor(time); };
    input_.onUntypable = [](char32_t c) {
        std::cerr << "keyvane: the keyboard layout has no key for the character U+" << std::hex
                  << static_cast<std::uint32_t>(c) << std::dec
                  << ", which GNOME cannot type without one\n";
    };
}

void GnomePlatform::EndPlayback() {
    input_.EndPlayback();
    session_.Idle(kSessionLinger);
}

GnomePlatform::~GnomePlatform() {
    xkb_keymap_unref(layout_);
}

std::unique_ptr<Hook> GnomePlatform::MakeHook(SharedBlock& block) {
    return std::make_unique<GnomeHook>(*windows_, input_, session_, layout_, block);
}

std::unique_ptr<ScreenSaver> GnomePlatform::MakeScreenSaver() {
    return std::make_unique<NoScreenSaver>();
}

bool GnomeUsable(QDBusConnection bus, std::string* why) {
    if (RemoteDesktop::Offered(bus))
        return true;
    if (why)
        *why = bus.isConnected() ? "GNOME's Mutter offers no remote desktop service on the "
                                   "session bus (org.gnome.Mutter.RemoteDesktop)."
                                 : "The session bus is not reachable.";
    return false;
}

std::unique_ptr<GnomePlatform> OpenPlatform(std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        return nullptr;
    };
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
        return fail("WAYLAND_DISPLAY is not set: the GNOME back end needs GNOME's Wayland session");
    if (!QCoreApplication::instance())
        return fail("the GNOME back end needs a QCoreApplication");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (std::string why; !GnomeUsable(bus, &why))
        return fail(why);
    auto outputs = std::make_unique<wayland::WaylandConnection>(std::string(), false);
    if (!outputs->Error().empty())
        return fail(outputs->Error());
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return fail("xkbcommon cannot start");
    xkb_keymap* keymap = wayland::UserKeymap(context, CurrentGnomeLayout());
    xkb_context_unref(context);
    if (!keymap)
        return fail("xkbcommon has no keymap for the keyboard layout");
    // The session opens with the first playback: an open one shows as screen sharing.
    auto platform = std::make_unique<GnomePlatform>(bus, std::move(outputs), keymap);
    xkb_keymap_unref(keymap);
    return platform;
}

} // namespace kv::gnome
