#include "platform/x11/X11Platform.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdlib>

namespace kv::x11 {

X11Platform::X11Platform(std::unique_ptr<XcbConnection> connection)
    : x_(std::move(connection)), input_(*x_), pump_([this] { input_.FlushPending(); }),
      windows_(*x_, pump_), desktop_(x_.get()),
      remap_(*x_, [this](xcb_keycode_t k) { return input_.Keyboard().Spares().InPool(k); }) {
    input_.Sync().SetWaiter([this](std::chrono::milliseconds ms) { pump_.WaitFor(ms); });
    input_.Keyboard().SetUnremapped(
        [this](xkb_keycode_t k, xkb_layout_index_t group, xkb_level_index_t level) {
            return remap_.Unremapped(static_cast<xcb_keycode_t>(k), group, level);
        });
    // What the server tells (a keymap someone else changed) is handled as soon as the event
    // loop has a moment, not only when Keyvane next types: the remapping follows at once.
    // Events that a reply brought in with it wait in xcb's queue, where the socket shows
    // nothing; they are handled before the loop sleeps.
    events_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x_->Raw()),
                                                QSocketNotifier::Read);
    QObject::connect(events_.get(), &QSocketNotifier::activated, [this] {
        // A lost connection stays readable: stop watching it rather than spin.
        if (xcb_connection_has_error(x_->Raw()))
            events_->setEnabled(false);
        x_->DispatchEvents();
    });
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        beforeSleep_ = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock,
                                        [this] { x_->DispatchEvents(); });
}

X11Platform::~X11Platform() {
    input_.Keyboard().SetUnremapped({});
    QObject::disconnect(beforeSleep_);
    events_.reset();
    // While the event loop can still run for the wait; the input's own clean-up then
    // finds nothing left to do.
    input_.RestoreSpareKeys();
    input_.Sync().SetWaiter({});
    remap_.Restore();
}

std::unique_ptr<X11Platform> OpenPlatform(std::string* error) {
    auto fail = [&](const char* message) {
        if (error)
            *error = message;
        return nullptr;
    };
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return fail("DISPLAY is not set: playing needs an X display");
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fail("the X11 back end needs a QGuiApplication");
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return fail("the X11 back end needs Qt's xcb platform (QT_QPA_PLATFORM=xcb)");
    auto connection = std::make_unique<XcbConnection>(display);
    if (!connection->Ok())
        return fail("cannot open the X display in DISPLAY");
    auto platform = std::make_unique<X11Platform>(std::move(connection));
    if (!platform->X11InputPort().Ok())
        return fail("the X display lacks the XTEST or XKEYBOARD extension");
    return platform;
}

} // namespace kv::x11
