#pragma once
// Top-level windows on GNOME's Wayland session, from Keyvane's GNOME Shell extension (see
// ShellExtension.h). A WindowId is Mutter's window id, which it never reuses while it runs.
//
// The list is asked of the shell afresh when it is older than kFresh, or when Keyvane changed
// something or the focus moved since; a command waits, in the event loop, until the shell
// shows it done (the focus for Activate, the frame for Move and Resize), as a Windows
// program expects when it returns. Without the extension there are no windows; the problem
// is said once through onProblem.
//
// GNOME has no hidden windows: Hide minimises, and such a window does not count as minimised.
// Move and Resize place the window's frame, title bar included; a maximised window is restored
// first.

#include "engine/ports/EventPump.h"
#include "engine/ports/Windows.h"
#include "platform/gnome/ShellExtension.h"

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kv::gnome {

// A window as the extension describes it.
struct ShellWindow {
    WindowId id = 0;
    std::string title;   // UTF-8
    std::string appId;   // Wayland app_id or the application's id; empty if none
    std::string wmClass; // X11 class of an Xwayland window; empty if none
    int pid = 0;
    WindowRect frame;
    bool minimized = false;
    bool maximized = false;
};

class ShellWindows final : public Windows {
public:
    // `pump` runs while a command waits for the shell to carry it out.
    ShellWindows(QDBusConnection bus, EventPump& pump);
    ~ShellWindows() override;
    ShellWindows(const ShellWindows&) = delete;
    ShellWindows& operator=(const ShellWindows&) = delete;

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

    // The window as the shell last described it; nullopt when it is gone.
    std::optional<ShellWindow> Window(WindowId w);
    bool Available() { return extension_.Ready(); }

    // The focus moved to another window (0: none), as the shell said.
    std::function<void(WindowId)> onFocusChanged;
    // What keeps windows from being seen, in plain words: said once.
    std::function<void(const std::string&)> onProblem;

    // How long the list is taken as current; how long a command waits for the shell.
    static constexpr std::chrono::milliseconds kFresh{30};
    static constexpr std::chrono::milliseconds kSettle{1000};

private:
    const std::vector<ShellWindow>& List();
    bool Command(const char* method, WindowId w, const QVariantList& more = {});
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Asks for a place once more when the first ask was lost (a client busy with an earlier
    // configure commits its old size last).
    void Place(const char* method, WindowId w, int a, int b, const std::function<bool()>& placed);
    void SayProblem();

    ShellExtension extension_;
    EventPump& pump_;
    std::vector<ShellWindow> windows_;
    WindowId focus_ = 0;
    std::chrono::steady_clock::time_point fetched_{};
    bool stale_ = true;
    bool waiting_ = false; // in WaitUntil
    bool problemSaid_ = false;
    std::set<WindowId> hidden_; // minimised through Hide
};

} // namespace kv::gnome
