#pragma once
// The running program: builds the engine over the session's back end, turns hook reports and
// timers into engine calls, and keeps the main window (`TMainWin`).

#include "app/backend/Backend.h"
#include "engine/activation/Dispatch.h"
#include "engine/activation/InputGate.h"
#include "engine/activation/Scheduler.h"
#include "engine/activation/Typewords.h"
#include "engine/capture/Capture.h"
#include "engine/core/CommandLine.h"
#include "engine/core/MacroFile.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/SharedBlock.h"
#include "engine/mainwin/NetworkSharing.h"
#include "engine/player/Player.h"
#include "engine/ports/Hook.h"
#include "engine/ports/ScreenSaver.h"
#include "engine/remap/KeyRemapper.h"
#include "platform/posix/PosixCaptureFiles.h"
#include "platform/posix/PosixChangeLock.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/PosixFiles.h"
#include "platform/posix/PosixSyncFiles.h"
#include "platform/posix/SystemClock.h"
#include "ui/QtPrompts.h"
#include "ui/mainwin/MainWin.h"
#include "ui/player/PlayDialogsQt.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace kv {

class KeyvaneApp : public QObject,
                   public HookListener,
                   public DispatchHost,
                   public AppWindow,
                   public NetworkHost {
public:
    KeyvaneApp(const KeyvanePaths& paths, Settings& settings, SharedBlock& block,
               SwapBlock& swapBlock, Backend& platform, Hook* hook, ScreenSaver& screenSaver);
    ~KeyvaneApp() override;

    // Window creation: the file, the hot keys, the hook, the command line, the schedule.
    void Start(const CommandLine& args);
    // Orderly shutdown: hooks out, settings written. Safe to call twice.
    void Shutdown();

    // Exists from Start on.
    ui::MainWin* Window() { return window_.get(); }

    // HookListener
    void OnHotKey(std::uint16_t wParam, WindowId window) override;
    void OnTyped(int kind, char ch) override;
    void OnAbort() override;
    void OnHotKeyTaken(int code) override;
    void OnCaptured(const CapturedInput& input) override;
    void OnCaptureStop() override;

    // DispatchHost
    void ShowMainWindow() override;
    void StartACapture() override;
    int ShowPopupMenu(int place) override;
    int ShowMenu(const MacroRecord& menu) override;

    // AppWindow
    void ShowApplicationWindow() override;
    void HideApplicationWindow() override;
    bool IsApplicationMinimized() override;
    void RestoreApplication() override;
    void MinimizeApplication() override;
    bool IsMainWindowVisible() override;
    void HideMainWindow() override;
    void SwapMacroFile(const std::string& path) override;

    // NetworkHost
    void ReloadMacroFile() override;
    void HeartbeatTimer(bool on) override;

    // Keys that a macro sends to a window of Keyvane's are not taken: the macro stops.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A window of Keyvane's has the focus while a macro plays, besides its own dialogs.
    bool OwnWindowInPlayback() const;
    void CheckAndSetTime();
    void Tick();
    // Plays what a hot key or a typed character asks for, then lets the spare keys go.
    void Deliver(const HeldInput& input);
    void ReportTakenHotKeys();
    // What the hook cannot watch on this desktop, told once.
    void ShowShortcoming(const std::string& text);
    // The capture ends (its stop key, or the recording icon): the text is stored.
    void EndCapture();
    // The scripting editor's "&Try": Keyvane's windows step aside for the playback and
    // come back after it.
    void TryMacro(const std::string& text, const std::string& nickname);
    // Another program on this machine (kvn, a script) changed the macro file: the list
    // follows. Changes of Keyvane's own are known by the file's state right after them.
    void WatchMacroFile();
    void CheckOutsideChange();
    std::string FileState() const;

    KeyvanePaths paths_;
    Settings& settings_;
    SharedBlock& block_;
    Backend& platform_;
    Hook* hook_;
    posix::SystemClock clock_;
    posix::PosixFiles files_;
    ui::QtPrompts prompts_;
    ui::PlayDialogsQt dialogs_;
    DispatchState state_;
    MacroFile file_;
    Player player_;
    Dispatch dispatch_;
    Typewords typewords_;
    Scheduler scheduler_;
    InputGate gate_;
    posix::PosixCaptureFiles captureFiles_;
    Capture capture_;
    // The change lock, which says when Keyvane has it: the file as found then is what its
    // change builds on.
    struct WatchedChangeLock : posix::PosixChangeLock {
        bool Lock(const std::string& path, std::string* error) override {
            if (!PosixChangeLock::Lock(path, error))
                return false;
            if (locked)
                locked();
            return true;
        }
        std::function<void()> locked;
    } changeLock_;
    bool changedOutside_ = false; // found so when the change lock was taken
    posix::PosixDurableFiles durable_;
    posix::PosixChangeLock exportLock_; // of a macro file an export replaces
    SwapBlock& swapBlock_;
    KeyRemapper remapper_{swapBlock_, &durable_};
    QFileSystemWatcher watcher_;
    QTimer outsideChange_; // lets a burst of changes settle
    std::string watched_;  // UTF-8
    std::string ownState_; // the file as Keyvane last left it
    posix::PosixSyncFiles syncFiles_;
    NetworkLock netLock_;
    QTimer netTimer_;  // the heartbeat of a held lock
    QTimer syncTimer_; // a minute: the periodic reload of a shared file
    std::unique_ptr<ui::MainWin> window_;
    QTimer myTimer_;
    QTimer timer2_;
    bool closing_ = false;
    // A script is tried from the editor: Keyvane's windows are out of the way for it, and
    // the playback's messages leave them there.
    bool trying_ = false;
    std::vector<int> takenHotKeys_; // not yet reported
};

} // namespace kv
