#pragma once
// Top-level windows as sway's tree shows them. A WindowId is the container id of a view
// (a client window); sway never reuses one while it runs.
//
// Sway has no minimised or maximised state, so the nearest things stand in: minimising moves
// the window to the scratchpad (Hide does too, but the window does not count as minimised),
// and maximising makes it fullscreen on its output. Move and Resize place the window's
// outer frame, title bar included; sway places only floating windows, so a tiled window is
// made floating first.

#include "engine/ports/EventPump.h"
#include "engine/ports/Windows.h"
#include "platform/wayland/SwayIpc.h"

#include <chrono>
#include <functional>
#include <set>

namespace kv::wayland {

// What Keyvane needs of a view in sway's tree.
struct SwayView {
    WindowId id = 0;
    std::string title; // UTF-8, as sway gives it
    std::string appId; // app_id, or the X11 class of an Xwayland window
    int pid = 0;
    WindowRect rect; // outer frame, title bar included, in layout coordinates
    bool focused = false;
    bool floating = false;
    bool fullscreen = false;
    bool inScratchpad = false; // moved out of sight: minimised or hidden
};

// The views of a get_tree reply, front to back: the focused one first, then in the order
// sway last focused each branch of the tree.
std::vector<SwayView> ViewsOfTree(const QJsonObject& root);

class SwayWindows final : public Windows {
public:
    // `pump` runs while a command waits for sway to carry it out.
    SwayWindows(SwayIpc& ipc, EventPump& pump);
    ~SwayWindows() override;
    SwayWindows(const SwayWindows&) = delete;
    SwayWindows& operator=(const SwayWindows&) = delete;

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

    // The view as sway last described it; nullopt when it is gone.
    std::optional<SwayView> View(WindowId w);
    std::string AppId(WindowId w);

    // How long a command waits for sway to carry it out.
    static constexpr std::chrono::milliseconds kSettle{1000};

private:
    const std::vector<SwayView>& Views();
    bool Run(WindowId w, const std::string& command);
    // Takes a window out of the scratchpad and back to where it was.
    void Bring(WindowId w);
    void MakeFloating(WindowId w);
    // Runs a command that places a floating window and waits until sway shows it at `want`
    // (its top-left corner, and its size when `checkSize`).
    bool Place(WindowId w, const std::string& command, const WindowRect& want, bool checkSize);
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    SwayIpc& ipc_;
    EventPump& pump_;
    std::size_t listener_ = 0;
    std::vector<SwayView> views_;
    bool stale_ = true;
    bool waiting_ = false; // in WaitUntil
    // While Activate waits: sway's focus event for this window ends the wait.
    WindowId awaitingFocus_ = 0;
    bool focusSeen_ = false;
    std::set<WindowId> hidden_;    // in the scratchpad through Hide, not Minimize
    std::set<WindowId> wereTiled_; // tiled before the scratchpad made them float
};

} // namespace kv::wayland
