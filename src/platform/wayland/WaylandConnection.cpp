#include "platform/wayland/WaylandConnection.h"

#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

#include <wayland-client.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace kv::wayland {

namespace {

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    static_cast<WaylandConnection*>(data)->OnGlobal(registry, name, interface, version);
}

void GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    static_cast<WaylandConnection*>(data)->OnGlobalRemove(name);
}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

WaylandConnection::Output* OutputOf(void* data, wl_output* output) {
    return static_cast<WaylandConnection*>(data)->FindOutput(output);
}

// wlroots tells every output at 0,0 here; xdg-output, where offered, tells the truth.
void OutputGeometry(void* data, wl_output* output, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
    if (auto* o = OutputOf(data, output); o && !o->logical) {
        o->x = x;
        o->y = y;
    }
}

void OutputMode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
    if (auto* o = OutputOf(data, output); o && !o->logical && (flags & WL_OUTPUT_MODE_CURRENT)) {
        o->width = width;
        o->height = height;
    }
}

WaylandConnection::Output* XdgOutputOf(void* data, zxdg_output_v1* output) {
    return static_cast<WaylandConnection*>(data)->FindOutput(output);
}

void XdgPosition(void* data, zxdg_output_v1* output, std::int32_t x, std::int32_t y) {
    if (auto* o = XdgOutputOf(data, output)) {
        o->logical = true;
        o->x = x;
        o->y = y;
    }
}

void XdgSize(void* data, zxdg_output_v1* output, std::int32_t width, std::int32_t height) {
    if (auto* o = XdgOutputOf(data, output)) {
        o->logical = true;
        o->width = width;
        o->height = height;
        o->scale = 1; // logical pixels already
    }
}

void XdgNothing(void*, zxdg_output_v1*) {}
void XdgText(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgOutputListener = {XdgPosition, XdgSize, XdgNothing, XdgText,
                                                    XdgText};

void OutputScale(void* data, wl_output* output, std::int32_t factor) {
    if (auto* o = OutputOf(data, output); o && !o->logical)
        o->scale = std::max(1, factor);
}

void OutputNothing(void*, wl_output*) {}
void OutputText(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputNothing,
                                            OutputScale,    OutputText, OutputText};

void SyncDone(void* data, wl_callback*, std::uint32_t) {
    *static_cast<bool*>(data) = true;
}

const wl_callback_listener kSyncListener = {SyncDone};

} // namespace

WaylandConnection::WaylandConnection(const std::string& display, bool virtualInput) {
    display_ = wl_display_connect(display.empty() ? nullptr : display.c_str());
    if (!display_) {
        error_ = "Keyvane cannot connect to the Wayland compositor (" +
                 std::string(std::strerror(errno)) + ").";
        return;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The globals, then the first events of the objects bound meanwhile (the outputs).
    if (!Sync() || !Sync()) {
        error_ = "The Wayland compositor does not answer.";
        return;
    }
    if (!seat_)
        error_ = "The Wayland compositor offers no seat to type on.";
    else if (virtualInput && !keyboards_)
        error_ = "The Wayland compositor offers no virtual keyboard "
                 "(zwp_virtual_keyboard_manager_v1), so Keyvane cannot type.";
    else if (virtualInput && !pointers_)
        error_ = "The Wayland compositor offers no virtual pointer "
                 "(zwlr_virtual_pointer_manager_v1), so Keyvane cannot use the mouse.";
    // Events (output changes) are read as they come; nothing else waits for them. Without an
    // event loop (a look at the compositor before Keyvane starts) nothing is read.
    if (!QCoreApplication::instance())
        return;
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        if (!ReadEvents(0))
            notifier_->setEnabled(false);
    });
}

WaylandConnection::~WaylandConnection() {
    notifier_.reset();
    if (!display_)
        return;
    if (keyboard_)
        wl_keyboard_destroy(keyboard_);
    for (Output& o : outputs_) {
        if (o.xdg)
            zxdg_output_v1_destroy(o.xdg);
        wl_output_destroy(o.output);
    }
    if (xdgOutputs_)
        zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (keyboards_)
        zwp_virtual_keyboard_manager_v1_destroy(keyboards_);
    if (pointers_)
        zwlr_virtual_pointer_manager_v1_destroy(pointers_);
    if (toplevels_) {
        zwlr_foreign_toplevel_manager_v1_stop(toplevels_);
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(toplevels_));
    }
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void WaylandConnection::OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                                 std::uint32_t version) {
    const std::string_view i = interface;
    if (i == wl_seat_interface.name && !seat_) {
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (i == zwp_virtual_keyboard_manager_v1_interface.name) {
        keyboards_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (i == zwlr_virtual_pointer_manager_v1_interface.name) {
        pointers_ = static_cast<zwlr_virtual_pointer_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, std::min(version, 2U)));
    } else if (i == zxdg_output_manager_v1_interface.name) {
        xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
            registry, name, &zxdg_output_manager_v1_interface, std::min(version, 3U)));
        WatchOutputs();
    } else if (i == zwlr_foreign_toplevel_manager_v1_interface.name) {
        toplevelsName_ = name;
        toplevelsVersion_ = std::min(version, 3U);
    } else if (i == wl_output_interface.name) {
        Output o;
        o.name = name;
        o.output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2U)));
        outputs_.push_back(o);
        wl_output_add_listener(o.output, &kOutputListener, this);
        WatchOutputs();
    }
}

zwlr_foreign_toplevel_manager_v1* WaylandConnection::BindToplevelManager() {
    if (!toplevelsName_ || toplevels_)
        return nullptr;
    toplevels_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
        registry_, toplevelsName_, &zwlr_foreign_toplevel_manager_v1_interface, toplevelsVersion_));
    return toplevels_;
}

void WaylandConnection::OnGlobalRemove(std::uint32_t name) {
    auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                             [name](const Output& o) { return o.name == name; });
    if (gone != outputs_.end()) {
        if (gone->xdg)
            zxdg_output_v1_destroy(gone->xdg);
        wl_output_destroy(gone->output);
        outputs_.erase(gone);
    }
}

void WaylandConnection::WatchOutputs() {
    if (!xdgOutputs_)
        return;
    for (Output& o : outputs_) {
        if (!o.xdg) {
            o.xdg = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, o.output);
            zxdg_output_v1_add_listener(o.xdg, &kXdgOutputListener, this);
        }
    }
}

WaylandConnection::Output* WaylandConnection::FindOutput(zxdg_output_v1* output) {
    for (Output& o : outputs_)
        if (o.xdg == output)
            return &o;
    return nullptr;
}

WaylandConnection::Output* WaylandConnection::FindOutput(wl_output* output) {
    for (Output& o : outputs_)
        if (o.output == output)
            return &o;
    return nullptr;
}

LayoutBox WaylandConnection::Layout() const {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Output& o : outputs_) {
        if (o.width <= 0 || o.height <= 0)
            continue;
        left = std::min(left, o.x);
        top = std::min(top, o.y);
        right = std::max(right, o.x + o.width / o.scale);
        bottom = std::max(bottom, o.y + o.height / o.scale);
    }
    if (left > right)
        return {};
    return {left, top, right - left, bottom - top};
}

void WaylandConnection::Flush() {
    if (display_)
        wl_display_flush(display_);
}

bool WaylandConnection::ReadEvents(int timeoutMs) {
    // The reading protocol of libwayland: announce the read, poll, then read or cancel.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0)
            return false;
    }
    wl_display_flush(display_);
    pollfd p{wl_display_get_fd(display_), POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready <= 0) {
        wl_display_cancel_read(display_);
        return ready == 0 || errno == EINTR;
    }
    if (wl_display_read_events(display_) < 0)
        return false;
    return wl_display_dispatch_pending(display_) >= 0;
}

void WaylandConnection::Pause(std::chrono::milliseconds time) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + time;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (!display_ || left.count() <= 0 || !ReadEvents(static_cast<int>(left.count())))
            return;
    }
}

namespace {

void KeyboardKeymap(void* data, wl_keyboard*, std::uint32_t, int fd, std::uint32_t) {
    ::close(fd);
    static_cast<WaylandConnection*>(data)->OnKeymap();
}
void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void KeyboardKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void KeyboardModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t, std::uint32_t) {}

const wl_keyboard_listener kKeyboardListener = {KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                                KeyboardKey,    KeyboardModifiers, nullptr};

} // namespace

int WaylandConnection::KeymapsSeen() {
    if (!keyboard_ && seat_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
        Sync();
    }
    return keymaps_;
}

bool WaylandConnection::WaitForKeymap(int seen, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + limit;
    while (keymaps_ <= seen) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (!display_ || left.count() <= 0 || !ReadEvents(static_cast<int>(left.count())))
            return false;
    }
    return true;
}

bool WaylandConnection::Sync(std::chrono::milliseconds limit) {
    if (!display_ || wl_display_get_error(display_))
        return false;
    bool done = false;
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &kSyncListener, &done);
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + limit;
    while (!done) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0 || !ReadEvents(static_cast<int>(left.count())))
            break;
    }
    // A late answer to a destroyed callback is dropped by the library.
    wl_callback_destroy(callback);
    return done;
}

} // namespace kv::wayland
