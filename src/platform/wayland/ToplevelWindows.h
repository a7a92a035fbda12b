#pragma once
// Top-level windows from the foreign toplevel protocol, for a wlroots compositor without
// sway's IPC. The protocol tells titles, app ids and states and lets a client activate,
// close, minimise and maximise a window; it tells no process, place or size, and moves
// nothing, so those answer "unknown" and do nothing here.
//
// A WindowId is a number of Keyvane's own, given to each window as it appears and never
// reused. The order front to back is the order in which the windows were last activated.

#include "engine/ports/EventPump.h"
#include "engine/ports/Windows.h"
#include "platform/wayland/WaylandConnection.h"

#include <chrono>
#include <functional>
#include <list>
#include <string>

struct zwlr_foreign_toplevel_handle_v1;

namespace kv::wayland {

class ToplevelWindows final : public Windows {
public:
    ToplevelWindows(WaylandConnection& connection, EventPump& pump);
    ~ToplevelWindows() override;
    ToplevelWindows(const ToplevelWindows&) = delete;
    ToplevelWindows& operator=(const ToplevelWindows&) = delete;

    std::vector<WindowId> TopLevelWindows() override;
    std::string Title(WindowId w) override;
    WindowId Foreground() override;
    WindowId Parent(WindowId w) override;
    bool IsMinimized(WindowId w) override;
    void Activate(WindowId w) override;
    void Restore(WindowId w) override;
    void Maximize(WindowId w) override;
    void Minimize(WindowId w) override;
    void Close(WindowId w) override;
    void Show(WindowId w) override;
    void Hide(WindowId w) override;
    void Quit(WindowId w) override;
    void Resize(WindowId w, int width, int height) override;
    void Move(WindowId w, int left, int top) override;
    std::optional<WindowRect> Rect(WindowId w) override;
    int ProcessOf(WindowId w) override;
    std::vector<ProcessInfo> Processes() override;
    std::string ProgramOf(int pid) override;

    std::string AppId(WindowId w);

    // One window as the compositor last described it (public for the C listeners).
    struct Toplevel {
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        WindowId id = 0;
        std::string title; // UTF-8
        std::string appId;
        zwlr_foreign_toplevel_handle_v1* parent = nullptr;
        bool minimized = false;
        bool maximized = false;
        bool fullscreen = false;
        bool activated = false;
        std::uint64_t activatedAt = 0; // when it last became active, in activations
        // Activation told since the last "done": applied with it, as the protocol asks.
        bool activatedPending = false;
    };
    void Added(zwlr_foreign_toplevel_handle_v1* handle);
    Toplevel* Find(zwlr_foreign_toplevel_handle_v1* handle);
    void Done(Toplevel& t);
    void Closed(Toplevel& t);

private:
    Toplevel* Find(WindowId w);
    // Reads what the compositor has said so far, without waiting.
    void Refresh();
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

    WaylandConnection& connection_;
    EventPump& pump_;
    std::list<Toplevel> toplevels_;
    WindowId nextId_ = 1;
    std::uint64_t activations_ = 0;
};

} // namespace kv::wayland
