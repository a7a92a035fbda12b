#include "platform/wayland/WaylandPlatform.h"

#include "platform/wayland/SwayWindows.h"
#include "platform/wayland/ToplevelWindows.h"
#include "platform/wayland/UserLayout.h"
#include "platform/wayland/WaylandHook.h"

#include <QCoreApplication>

#include <cstdlib>

namespace kv::wayland {

namespace {

// Sway has no way for a client to hold the screen saver off without a surface of its own:
// the idle settings stay the user's.
class NoScreenSaver final : public ScreenSaver {
public:
    void Suppress(bool) override {}
};

} // namespace

WaylandPlatform::WaylandPlatform(std::unique_ptr<WaylandConnection> connection,
                                 std::unique_ptr<SwayIpc> ipc, xkb_keymap* layout)
    : connection_(std::move(connection)), ipc_(std::move(ipc)), layout_(xkb_keymap_ref(layout)),
      input_(*connection_, layout_), pump_([this] { input_.FlushPending(); }), desktop_(nullptr) {
    if (!ipc_) {
        windows_ = std::make_unique<ToplevelWindows>(*connection_, pump_);
        return;
    }
    windows_ = std::make_unique<SwayWindows>(*ipc_, pump_);
    // The user switches layouts: Keyvane's keyboard follows, so that its keys mean what the
    // user's do (the hook follows on its own).
    layoutListener_ = ipc_->AddListener([this](SwayEvent kind, const QJsonObject& event) {
        if (kind != SwayEvent::Input)
            return;
        if (xkb_keymap* keymap = KeymapOfLayoutChange(event)) {
            input_.SetLayout(keymap);
            xkb_keymap_unref(layout_);
            layout_ = keymap;
        }
    });
}

WaylandPlatform::~WaylandPlatform() {
    if (ipc_)
        ipc_->RemoveListener(layoutListener_);
    xkb_keymap_unref(layout_);
}

std::unique_ptr<Hook> WaylandPlatform::MakeHook(SharedBlock& block) {
    return std::make_unique<WaylandHook>(ipc_.get(), *windows_, input_, layout_, block);
}

std::unique_ptr<ScreenSaver> WaylandPlatform::MakeScreenSaver() {
    return std::make_unique<NoScreenSaver>();
}

std::unique_ptr<WaylandPlatform> OpenPlatform(std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        return nullptr;
    };
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
        return fail("WAYLAND_DISPLAY is not set: the Wayland back end needs a Wayland session");
    if (!QCoreApplication::instance())
        return fail("the Wayland back end needs a QCoreApplication");
    auto connection = std::make_unique<WaylandConnection>();
    if (!connection->Error().empty())
        return fail(connection->Error());
    // Without sway the windows come from the foreign toplevel protocol, and the hook says
    // that hot keys cannot be bound.
    auto ipc = std::make_unique<SwayIpc>();
    std::string why;
    if (!ipc->Connect({}, &why)) {
        ipc.reset();
        if (!connection->OffersToplevels())
            return fail("Keyvane cannot see the windows of this Wayland desktop: sway's IPC is "
                        "not reachable (" +
                        why + ") and the compositor offers no foreign toplevel list");
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return fail("xkbcommon cannot start");
    std::optional<LayoutName> layout;
    if (ipc)
        if (const auto description = ActiveLayoutDescription(*ipc))
            layout = LayoutOfDescription(*description);
    xkb_keymap* keymap = UserKeymap(context, layout);
    xkb_context_unref(context);
    if (!keymap)
        return fail("xkbcommon has no keymap for the keyboard layout");
    auto platform =
        std::make_unique<WaylandPlatform>(std::move(connection), std::move(ipc), keymap);
    xkb_keymap_unref(keymap);
    if (!platform->WaylandInputPort().Ok())
        return fail("the virtual keyboard cannot be given a keymap");
    return platform;
}

} // namespace kv::wayland
