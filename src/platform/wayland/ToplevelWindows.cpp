#include "platform/wayland/ToplevelWindows.h"

#include "engine/core/Ansi.h"
#include "platform/x11/ProcFs.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

#include <wayland-client.h>

#include <algorithm>

namespace kv::wayland {

namespace {

using Toplevel = ToplevelWindows::Toplevel;

ToplevelWindows* Owner(void* data) {
    return static_cast<ToplevelWindows*>(data);
}

void OnTitle(void* data, zwlr_foreign_toplevel_handle_v1* h, const char* title) {
    if (Toplevel* t = Owner(data)->Find(h))
        t->title = title ? title : "";
}

void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1* h, const char* appId) {
    if (Toplevel* t = Owner(data)->Find(h))
        t->appId = appId ? appId : "";
}

void OnOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

void OnState(void* data, zwlr_foreign_toplevel_handle_v1* h, wl_array* states) {
    Toplevel* t = Owner(data)->Find(h);
    if (!t)
        return;
    bool minimized = false, maximized = false, fullscreen = false, activated = false;
    const auto* s = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
        minimized = minimized || s[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED;
        maximized = maximized || s[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED;
        fullscreen = fullscreen || s[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN;
        activated = activated || s[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    }
    t->minimized = minimized;
    t->maximized = maximized;
    t->fullscreen = fullscreen;
    // Activation orders the windows, so it is applied with the rest at "done".
    t->activatedPending = activated;
}

void OnDone(void* data, zwlr_foreign_toplevel_handle_v1* h) {
    if (Toplevel* t = Owner(data)->Find(h))
        Owner(data)->Done(*t);
}

void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* h) {
    if (Toplevel* t = Owner(data)->Find(h))
        Owner(data)->Closed(*t);
}

void OnParent(void* data, zwlr_foreign_toplevel_handle_v1* h,
              zwlr_foreign_toplevel_handle_v1* parent) {
    if (Toplevel* t = Owner(data)->Find(h))
        t->parent = parent;
}

const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    OnTitle, OnAppId, OnOutput, OnOutput, OnState, OnDone, OnClosed, OnParent};

void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                zwlr_foreign_toplevel_handle_v1* handle) {
    Owner(data)->Added(handle);
}

void OnFinished(void*, zwlr_foreign_toplevel_manager_v1*) {}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {OnToplevel, OnFinished};

} // namespace

ToplevelWindows::ToplevelWindows(WaylandConnection& connection, EventPump& pump)
    : connection_(connection), pump_(pump) {
    if (zwlr_foreign_toplevel_manager_v1* manager = connection_.BindToplevelManager()) {
        zwlr_foreign_toplevel_manager_v1_add_listener(manager, &kManagerListener, this);
        // The windows there are now, and their first descriptions.
        connection_.Sync();
        connection_.Sync();
    }
}

ToplevelWindows::~ToplevelWindows() {
    for (Toplevel& t : toplevels_)
        zwlr_foreign_toplevel_handle_v1_destroy(t.handle);
}

void ToplevelWindows::Added(zwlr_foreign_toplevel_handle_v1* handle) {
    Toplevel t;
    t.handle = handle;
    t.id = nextId_++;
    toplevels_.push_back(t);
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, this);
}

Toplevel* ToplevelWindows::Find(zwlr_foreign_toplevel_handle_v1* handle) {
    for (Toplevel& t : toplevels_)
        if (t.handle == handle)
            return &t;
    return nullptr;
}

Toplevel* ToplevelWindows::Find(WindowId w) {
    Refresh();
    for (Toplevel& t : toplevels_)
        if (t.id == w)
            return &t;
    return nullptr;
}

void ToplevelWindows::Done(Toplevel& t) {
    if (t.activatedPending && !t.activated)
        t.activatedAt = ++activations_;
    t.activated = t.activatedPending;
    pump_.Wake();
}

void ToplevelWindows::Closed(Toplevel& t) {
    zwlr_foreign_toplevel_handle_v1_destroy(t.handle);
    const WindowId id = t.id;
    toplevels_.remove_if([id](const Toplevel& o) { return o.id == id; });
    pump_.Wake();
}

void ToplevelWindows::Refresh() {
    if (wl_display* d = connection_.Display())
        wl_display_dispatch_pending(d);
}

bool ToplevelWindows::WaitUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + limit;
    connection_.Flush();
    while (!done()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return false;
        // The compositor's answer wakes the wait (Done), or the time runs out.
        pump_.WaitFor(left);
    }
    return true;
}

std::vector<WindowId> ToplevelWindows::TopLevelWindows() {
    Refresh();
    std::vector<const Toplevel*> order;
    for (const Toplevel& t : toplevels_)
        order.push_back(&t);
    // Last activated first; minimised windows behind every other.
    std::stable_sort(order.begin(), order.end(), [](const Toplevel* a, const Toplevel* b) {
        if (a->minimized != b->minimized)
            return !a->minimized;
        return a->activatedAt > b->activatedAt;
    });
    std::vector<WindowId> ids;
    for (const Toplevel* t : order)
        ids.push_back(t->id);
    return ids;
}

std::string ToplevelWindows::Title(WindowId w) {
    const Toplevel* t = Find(w);
    return t ? Utf8ToAnsi(t->title) : std::string();
}

std::string ToplevelWindows::AppId(WindowId w) {
    const Toplevel* t = Find(w);
    return t ? t->appId : std::string();
}

WindowId ToplevelWindows::Foreground() {
    Refresh();
    for (const Toplevel& t : toplevels_)
        if (t.activated)
            return t.id;
    return 0;
}

WindowId ToplevelWindows::Parent(WindowId w) {
    const Toplevel* t = Find(w);
    if (!t || !t->parent)
        return 0;
    const Toplevel* p = Find(t->parent);
    return p ? p->id : 0;
}

bool ToplevelWindows::IsMinimized(WindowId w) {
    const Toplevel* t = Find(w);
    return t && t->minimized;
}

void ToplevelWindows::Activate(WindowId w) {
    Toplevel* t = Find(w);
    if (!t || !connection_.Seat())
        return;
    if (t->minimized)
        zwlr_foreign_toplevel_handle_v1_unset_minimized(t->handle);
    zwlr_foreign_toplevel_handle_v1_activate(t->handle, connection_.Seat());
    // Typing goes on only once the window has the keyboard.
    WaitUntil(
        [&] {
            const Toplevel* now = Find(w);
            return !now || now->activated;
        },
        std::chrono::milliseconds(1000));
}

void ToplevelWindows::Restore(WindowId w) {
    if (Toplevel* t = Find(w)) {
        if (t->minimized)
            zwlr_foreign_toplevel_handle_v1_unset_minimized(t->handle);
        else if (t->fullscreen)
            zwlr_foreign_toplevel_handle_v1_unset_fullscreen(t->handle);
        else
            zwlr_foreign_toplevel_handle_v1_unset_maximized(t->handle);
        connection_.Sync();
    }
}

void ToplevelWindows::Maximize(WindowId w) {
    if (Toplevel* t = Find(w)) {
        zwlr_foreign_toplevel_handle_v1_set_maximized(t->handle);
        connection_.Sync();
    }
}

void ToplevelWindows::Minimize(WindowId w) {
    if (Toplevel* t = Find(w)) {
        zwlr_foreign_toplevel_handle_v1_set_minimized(t->handle);
        connection_.Sync();
    }
}

void ToplevelWindows::Close(WindowId w) {
    if (Toplevel* t = Find(w)) {
        zwlr_foreign_toplevel_handle_v1_close(t->handle);
        WaitUntil([&] { return Find(w) == nullptr; }, std::chrono::milliseconds(1000));
    }
}

// Withdrawing a window is nothing the protocol knows: minimising is the nearest thing.
void ToplevelWindows::Show(WindowId w) {
    if (Toplevel* t = Find(w); t && t->minimized) {
        zwlr_foreign_toplevel_handle_v1_unset_minimized(t->handle);
        connection_.Sync();
    }
}

void ToplevelWindows::Hide(WindowId w) {
    Minimize(w);
}

// The window's process is not told, so its program is asked through the window itself.
void ToplevelWindows::Quit(WindowId w) {
    Close(w);
}

void ToplevelWindows::Resize(WindowId, int, int) {}
void ToplevelWindows::Move(WindowId, int, int) {}

std::optional<WindowRect> ToplevelWindows::Rect(WindowId) {
    return std::nullopt;
}

int ToplevelWindows::ProcessOf(WindowId) {
    return 0;
}

std::vector<ProcessInfo> ToplevelWindows::Processes() {
    return x11::ListProcesses();
}

std::string ToplevelWindows::ProgramOf(int pid) {
    return pid > 0 ? x11::ProgramOfProcess(pid) : std::string();
}

} // namespace kv::wayland
