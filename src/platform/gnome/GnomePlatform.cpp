#include "platform/gnome/GnomePlatform.h"

#include "platform/gnome/GnomeHook.h"
#include "platform/gnome/GnomeLayout.h"
#include "platform/gnome/ShellWindows.h"

#include <QCoreApplication>
#include <QString>

#include <cstdlib>
#include <iostream>

namespace kv::gnome {

namespace {

// GNOME keeps the screen on while the user's input counts, and Keyvane's comes through
// Mutter as the user's: nothing to do.
class NoScreenSaver final : public ScreenSaver {
public:
    void Suppress(bool) override {}
};

xkb_keymap* KeymapOf(const wayland::LayoutName& name) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return nullptr;
    xkb_keymap* keymap = wayland::UserKeymap(context, name);
    xkb_context_unref(context);
    return keymap;
}

} // namespace

wayland::LayoutName CurrentLayout(ShellExtension& extension) {
    if (extension.Ready())
        if (const auto reply = extension.Call("GetLayout"); reply && !reply->arguments().isEmpty())
            if (auto name = LayoutOfSource(reply->arguments().at(0).toString().toStdString()))
                return *name;
    if (auto name = CurrentGnomeLayout())
        return *name;
    const char* layout = std::getenv("XKB_DEFAULT_LAYOUT");
    const char* variant = std::getenv("XKB_DEFAULT_VARIANT");
    return {layout && *layout ? layout : "us", variant ? variant : ""};
}

GnomePlatform::GnomePlatform(QDBusConnection bus,
                             std::unique_ptr<wayland::WaylandConnection> outputs,
                             const wayland::LayoutName& layoutName)
    : bus_(bus), outputs_(std::move(outputs)), extension_(bus), layout_(KeymapOf(layoutName)),
      session_(bus), input_(session_, *outputs_, layout_), pump_([this] { input_.FlushPending(); }),
      windows_(std::make_unique<ShellWindows>(bus, pump_)), desktop_(nullptr) {
    UseLayout(layoutName);
    input_.pause = [this](std::chrono::milliseconds time) { pump_.WaitFor(time); };
    session_.onFailed = [](const std::string& why) {
        std::cerr << "keyvane: nothing can be typed: " << why << "\n";
    };
    input_.onUntypable = [this](char32_t c) {
        std::cerr << "keyvane: the keyboard layout has no key for \""
                  << QString::fromUcs4(&c, 1).toStdString() << "\""
                  << (extension_.Ready() ? ", and Keyvane's own layout could not be put in force"
                                         : ": GNOME types it only through Keyvane's GNOME Shell "
                                           "extension, which is not running")
                  << "\n";
    };
}

void GnomePlatform::EndPlayback() {
    input_.EndPlayback();
    session_.Idle(kSessionLinger);
}

GnomePlatform::~GnomePlatform() {
    xkb_keymap_unref(layout_);
}

void GnomePlatform::UseLayout(const wayland::LayoutName& name) {
    // Characters the layout lacks go on a layout of Keyvane's, which the extension has the
    // shell put in force for the playback.
    input_.SetExtraLayout(
        std::make_unique<ExtraLayout>(name, ExtraLayout::UserFolder()),
        [this] { return extension_.Ready(); },
        [this] {
            const auto reply = extension_.Call(
                "UseLayout", {QString::fromLatin1(ExtraLayout::kName)}, kKeymapCompiles);
            return reply && !reply->arguments().isEmpty() && reply->arguments().at(0).toBool();
        },
        [this, name] {
            const std::string source =
                name.layout + (name.variant.empty() ? "" : "+" + name.variant);
            extension_.Call("RestoreLayout", {QString::fromStdString(source)}, kKeymapCompiles);
        });
}

xkb_keymap* GnomePlatform::FollowLayout(const std::string& source) {
    const auto name = LayoutOfSource(source);
    xkb_keymap* keymap = name ? KeymapOf(*name) : nullptr;
    if (!keymap)
        return nullptr;
    input_.SetLayout(keymap);
    xkb_keymap_unref(layout_);
    layout_ = keymap;
    UseLayout(*name);
    return layout_;
}

std::unique_ptr<Hook> GnomePlatform::MakeHook(SharedBlock& block) {
    return std::make_unique<GnomeHook>(
        bus_, *windows_, input_, session_, layout_, block,
        [this](const std::string& source) { return FollowLayout(source); });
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
    ShellExtension extension(bus);
    const wayland::LayoutName layout = CurrentLayout(extension);
    if (xkb_keymap* keymap = KeymapOf(layout))
        xkb_keymap_unref(keymap);
    else
        return fail("xkbcommon has no keymap for the keyboard layout " + layout.layout);
    // The session opens with the first playback: an open one shows as screen sharing.
    return std::make_unique<GnomePlatform>(bus, std::move(outputs), layout);
}

} // namespace kv::gnome
