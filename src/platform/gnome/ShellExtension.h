#pragma once
// Keyvane's GNOME Shell extension (data/gnome-shell), as its clients on the session bus see
// it: name org.keyvane.Shell, object /org/keyvane/Shell, interface org.keyvane.Shell.
//
//   property Version u                  kVersion; an extension of another version is not used
//   GetWindows() -> a(tsssiiiiibb)      normal top-level windows front to back: id, title,
//                                       app id, WM class, pid, frame x, y, width, height,
//                                       minimized, maximized
//   GetFocus() -> t                     0 for none; signal FocusChanged(t)
//   Activate, Close, Minimize, Maximize, Restore (t) -> b; Move (t, i x, i y) -> b;
//   Resize (t, i width, i height) -> b  false when there is no such window
//   BindHotKeys(a(is)) -> ai            the caller's hot keys (code, GTK accelerator), all
//                                       at once; the codes not grabbed. Signal HotKey(i, t):
//                                       the code and the window in front at the press
//   GetLayout() -> s                    XKB layout of the input source; signal LayoutChanged(s)
//   UseLayout(s) -> b                   an XKB layout of Keyvane's in force for a playback
//   RestoreLayout(s fallback) -> b      the input source's again (`fallback` without one)
//   WaitForRelease(u ms) -> b           answers once no Ctrl, Alt, Shift or Super is held,
//                                       or after `ms`: whether they were let go
//
// GNOME loads a newly installed extension only at the next login on Wayland, and restarts
// of the shell take the name away for a moment: calls are made only while the name has an
// owner of the right version, each with a short limit, so that a shell that is gone or busy
// never holds Keyvane up.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class QDBusServiceWatcher;

namespace kv::gnome {

class ShellExtension : public QObject {
    Q_OBJECT

public:
    static constexpr unsigned kVersion = 1;
    static constexpr const char* kUuid = "keyvane@keyvane.org";
    // How long a call waits for the shell, which answers at once when it is well.
    static constexpr std::chrono::milliseconds kCallLimit{500};

    enum class State {
        Missing,      // nobody owns the name
        OtherVersion, // the extension of another Keyvane
        Unanswering,  // the name is owned, but calls go unanswered
        Ready,
    };

    explicit ShellExtension(QDBusConnection bus);
    ~ShellExtension() override;
    ShellExtension(const ShellExtension&) = delete;
    ShellExtension& operator=(const ShellExtension&) = delete;

    // Looks again when the last look found no extension, then tells whether it is usable.
    bool Ready();
    State CurrentState() const { return state_; }
    // In plain words, what is wrong and what the user can do; empty when the extension is
    // usable. Asks GNOME Shell what it knows of the extension (installed, turned off, failed).
    std::string Problem();
    // Asks GNOME Shell to turn the extension on (as the Extensions app does); false when the
    // shell does not know it, which on Wayland holds until the next login after installing.
    static bool Enable(QDBusConnection bus);

    // The reply of a method of the extension; nullopt when it is not usable or the call
    // failed (the state then says why). `longer`: how much longer than a plain call the
    // method may take to answer (a wait of its own).
    std::optional<QDBusMessage> Call(const char* method, const QVariantList& args = {},
                                     std::chrono::milliseconds longer = {});

    // The extension became usable (first seen, or back after a restart of the shell).
    std::function<void()> onReady;
    // It stopped being usable, or was never: Problem() says why.
    std::function<void()> onLost;
    std::function<void(std::uint64_t window)> onFocusChanged;
    // A hot key was pressed while `window` had the focus.
    std::function<void(int code, std::uint64_t window)> onHotKey;
    std::function<void(const std::string& layout)> onLayoutChanged;

private Q_SLOTS:
    void OnOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void OnFocusChanged(qulonglong window);
    void OnHotKey(int code, qulonglong window);
    void OnLayoutChanged(const QString& layout);

private:
    // Reads the owner's Version and sets the state from it.
    void Examine();
    void SetState(State state);

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_;
    State state_ = State::Missing;
    QString owner_; // the unique name last examined
    // After a call went unanswered, calls fail at once until this time, so that a hung shell
    // costs one limit, not one per call.
    std::chrono::steady_clock::time_point quietUntil_{};
};

} // namespace kv::gnome
