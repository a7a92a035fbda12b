#include "app/keyvane/KeyvaneApp.h"

#include "engine/activation/HotKeys.h"
#include "engine/activation/PopupMenus.h"
#include "engine/core/Ansi.h"
#include "engine/core/SettingsFile.h"
#include "engine/mainwin/PopupMenuPlaces.h"
#include "ui/activation/TDoAMenu.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

KeyvaneApp::KeyvaneApp(const KeyvanePaths& paths, Settings& settings, SharedBlock& block,
                       SwapBlock& swapBlock, Backend& platform, Hook* hook,
                       ScreenSaver& screenSaver)
    : paths_(paths), settings_(settings), block_(block), platform_(platform), hook_(hook),
      dialogs_(platform.GetWindows()), file_(settings, block, prompts_, clock_),
      player_({platform.GetInput(), platform.GetWindows(), platform.GetDesktop(), files_,
               platform.Pump(), clock_, dialogs_, *this},
              settings, state_),
      dispatch_(settings, block, file_, player_, state_, *this, platform.GetInput(),
                platform.GetWindows()),
      typewords_(settings, block, file_, player_, dispatch_, state_, platform.GetInput(),
                 platform.GetWindows(), platform.Pump(), clock_),
      scheduler_(
          {platform.GetInput(), platform.GetWindows(), platform.GetDesktop(), screenSaver, clock_},
          settings, block, file_, player_, state_),
      gate_(state_, block, [this](const HeldInput& input) { Deliver(input); }),
      capture_(block, file_, captureFiles_, paths.dataDir), swapBlock_(swapBlock),
      netLock_(settings, syncFiles_, clock_, prompts_, *this) {
    netTimer_.setInterval(30000);
    QObject::connect(&netTimer_, &QTimer::timeout, this, [this] { netLock_.NetTimerTimer(); });
    file_.SetChangeLock(&changeLock_);
    file_.SetDurableFiles(&durable_);
    remapper_.holdForChange = [this] { return file_.HoldForChange(); };
    changeLock_.locked = [this] { changedOutside_ = FileState() != ownState_; };
    file_.changedHere = [this] {
        // Another program's change, made just before and not yet looked at, is in the file
        // Keyvane wrote but not in its list: the check that follows must still reload.
        if (changedOutside_)
            return outsideChange_.start();
        ownState_ = FileState();
    };
    file_.mayWrite = [this] { return netLock_.MayWrite(); };
    outsideChange_.setSingleShot(true);
    outsideChange_.setInterval(100);
    QObject::connect(&outsideChange_, &QTimer::timeout, this, [this] { CheckOutsideChange(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, this,
                     [this] { outsideChange_.start(); });
    // Only the tests of two running copies set this: they cannot wait a minute.
    if (const char* wait = std::getenv("KEYVANE_TEST_SILENT_HOLDER_MS"))
        netLock_.SetSilentHolderForTests(std::chrono::milliseconds(std::atol(wait)));
    syncTimer_.setInterval(60000);
    QObject::connect(&syncTimer_, &QTimer::timeout, this, [this] { netLock_.SyncTimerTimer(); });
    capture_.onRecording = [this](bool on) {
        if (hook_)
            hook_->SetCapturing(on);
        if (window_)
            window_->SetRecording(on);
    };
    dispatch_.beforePlay = [this] {
        if (hook_)
            hook_->WaitForRelease(std::chrono::milliseconds(1000));
    };
    // A window of Keyvane's that comes up or takes the focus while a macro plays would get
    // the rest of the macro: the first key the macro sends it stops the macro there, with
    // its abort message (eventFilter). The play-time dialogs are the macro's own.
    qApp->installEventFilter(this);
    dialogs_.onShowing = [this](bool on) {
        if (hook_)
            hook_->PlayDialogShowing(on);
    };
    gate_.settle = [this] {
        if (hook_)
            hook_->WaitForPlaybackEnd(std::chrono::milliseconds(1000));
    };
    QObject::connect(&myTimer_, &QTimer::timeout, this, [this] { Tick(); });
    timer2_.setSingleShot(true);
    QObject::connect(&timer2_, &QTimer::timeout, this, [this] {
        gate_.Run([this] {
            // Held back (a pause, a popup menu, a capture): try again a little later.
            if (!scheduler_.DoStartUpMacros())
                timer2_.start(Scheduler::kStartUpDelay);
            platform_.EndPlayback();
        });
    });
}

KeyvaneApp::~KeyvaneApp() {
    Shutdown();
}

void KeyvaneApp::Start(const CommandLine& args) {
    std::filesystem::create_directories(paths_.dataDir);
    if (args.networkMode)
        settings_.networkMode = true;
    if (args.autoSync)
        settings_.autoSync = true;
    if (args.syncMinutes)
        settings_.syncMinutes = *args.syncMinutes;
    std::error_code ec;
    if (args.file && std::filesystem::is_regular_file(AnsiToUtf8(*args.file), ec))
        settings_.currentFile = *args.file;
    file_.LoadMacroFile(settings_.currentFile);
    // The keyboard as a Keyvane that was killed left it is mended first. The block starts
    // with no remapping: a remap file that cannot be read must not leave the bytes of an
    // earlier run, or zeros, on the keyboard the first time the table changes.
    KeyRemap* live = platform_.Remap(paths_.runtimeDir, &durable_);
    remapper_.InitVuraZazu();
    remapper_.SetLive(live);
    remapper_.GetSwapFile(settings_.currentFile);
    netLock_.ReadSyncRecord();
    if (settings_.networkMode && settings_.autoSync)
        syncTimer_.start();

    ui::MainWinCallbacks callbacks;
    callbacks.checkAndSetTime = [this] { CheckAndSetTime(); };
    callbacks.checkForScreenSaver = [this](bool onlyIfTimed) {
        scheduler_.CheckForScreenSaver(onlyIfTimed);
    };
    callbacks.allowScreenSaver = [this] { scheduler_.AllowScreenSaver(); };
    callbacks.timerIntervalChanged = [this] {
        if (myTimer_.isActive())
            myTimer_.start(scheduler_.TickInterval());
    };
    callbacks.activateMe = [this] { dispatch_.ActivateMe(); };
    callbacks.hotKey = [this](std::uint16_t wParam) {
        OnHotKey(wParam, UserWindow(platform_.GetWindows(), ::getpid()));
    };
    callbacks.playbackHeld = [this] { return state_.paused || state_.popupShown; };
    callbacks.tryMacro = [this](const std::string& text, const std::string& nickname) {
        TryMacro(text, nickname);
    };
    callbacks.stopCapture = [this] { EndCapture(); };
    callbacks.closed = [] { QApplication::quit(); };
    callbacks.macroFileSwitched = [this] { WatchMacroFile(); };
    callbacks.networkChanged = [this](const NetworkChange& change) {
        if (change.resetTicks)
            netLock_.ResetSyncTicks();
        if (change.syncTimer)
            syncTimer_.start();
        else
            syncTimer_.stop();
    };
    const BrowseMode mode = args.browseAll ? BrowseMode::BrowseAll
                            : args.browse  ? BrowseMode::Browse
                                           : BrowseMode::Off;
    window_ = std::make_unique<ui::MainWin>(
        ui::MainWinParts{settings_,
                         block_,
                         file_,
                         prompts_,
                         clock_,
                         paths_.ProfileFile(),
                         Utf8ToAnsi(paths_.dataDir + "/Icons"),
                         mode,
                         hook_,
                         this,
                         &netLock_,
                         nullptr,
                         &platform_.GetWindows(),
                         &capture_,
                         [this] { return player_.Finder().GetTopProgram(); },
                         &durable_,
                         &remapper_,
                         &exportLock_,
                         {},
                         &platform_.GetDesktop()},
        std::move(callbacks));
    prompts_.SetParent(window_.get());

    block_.InitForWindow(static_cast<std::uint32_t>(window_->winId()), true);
    // No remapping hook yet: the table is kept, and the keyboard left as it is.
    swapBlock_.InitForWindow(static_cast<std::uint32_t>(window_->winId()), 0);
    // A Keyvane that ended in the middle of a playback leaves the byte set in the block.
    block_.SetPlaying(false);
    block_.SetHotKeys();

    std::string error;
    if (hook_ && !hook_->Install(*this, &error))
        prompts_.ShowMessage("The keyboard and mouse cannot be watched: " + error +
                                 ".  Hot keys and Typewords will not work.",
                             "Error");
    else if (hook_ && !hook_->Shortcoming().empty())
        ShowShortcoming(hook_->Shortcoming());
    window_->Reload();
    WatchMacroFile();
    timer2_.start(Scheduler::kStartUpDelay);
    // In the tray the program starts as its icon only.
    if (!settings_.useTray) {
        window_->SetHideAtFirstPaint(args.hide);
        window_->show();
    }
}

void KeyvaneApp::CheckAndSetTime() {
    // No timed macro, no timer: an idle Keyvane wakes for nothing.
    if (scheduler_.CheckAndSetTime())
        myTimer_.start(scheduler_.TickInterval());
    else
        myTimer_.stop();
}

void KeyvaneApp::Tick() {
    gate_.Run([this] {
        scheduler_.CheckOutTimerMacros();
        platform_.EndPlayback();
        if (window_ && settings_.showDate)
            window_->DoCaption();
    });
}

void KeyvaneApp::OnHotKey(std::uint16_t wParam, WindowId window) {
    gate_.Offer(HotKeyMessage{wParam, window});
}

void KeyvaneApp::OnTyped(int kind, char ch) {
    gate_.Offer(TypedChar{kind, ch});
}

void KeyvaneApp::Deliver(const HeldInput& input) {
    if (const auto* hotKey = std::get_if<HotKeyMessage>(&input))
        dispatch_.OnHotKey(*hotKey);
    else
        typewords_.OnTyped(std::get<TypedChar>(input));
    platform_.EndPlayback();
}

void KeyvaneApp::TryMacro(const std::string& text, const std::string& nickname) {
    if (const char* refused = dispatch_.Refusal())
        return prompts_.ShowMessage(refused, "Warning");
    const QPointer<QWidget> active = QApplication::activeWindow();
    std::vector<QPointer<QWidget>> ours;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            ours.emplace_back(w);
    }
    trying_ = true;
    gate_.Run([&] {
        // The window the user worked in before coming to Keyvane: Keyvane's windows go
        // below every other, and that one gets the focus.
        const WindowId target = FrontWindowBesides(platform_.GetWindows(), ::getpid());
        for (const QPointer<QWidget>& w : ours)
            w->lower();
        dispatch_.TryText(text, nickname, target, hook_ != nullptr && hook_->CapsLockOn());
        platform_.EndPlayback();
        // Back once the last key has reached the window, not while it is still arriving.
        if (hook_)
            hook_->WaitForPlaybackEnd(std::chrono::milliseconds(1000));
    });
    trying_ = false;
    // Back once the editor is ready for the next try: keys the user presses the moment it
    // has the focus again must find it so.
    QTimer::singleShot(0, this, [this, ours, active] {
        for (const QPointer<QWidget>& w : ours) {
            if (w && w != active)
                w->raise();
        }
        if (active) {
            active->raise();
            platform_.GetWindows().Activate(active->winId());
        }
    });
}

int KeyvaneApp::ShowMenu(const MacroRecord& menu) {
    ui::PopupMenuParts parts;
    parts.menu = menu;
    parts.record = [this](int place) {
        MacroRecord rec;
        ReadMacroRecordWhole(file_.Path(), place, rec, &durable_);
        return rec;
    };
    parts.iconFolder = Utf8ToAnsi(paths_.dataDir + "/Icons");
    // Not over Keyvane's window: the menu stands alone, in front of the user's.
    return ui::RunPopupMenu(nullptr, parts);
}

int KeyvaneApp::ShowPopupMenu(int place) {
    MacroRecord menu;
    if (!ReadMacroRecordWhole(file_.Path(), place, menu, &durable_))
        return -1;
    return ShowMenu(menu);
}

void KeyvaneApp::StartACapture() {
    if (window_)
        window_->StartACapture();
}

void KeyvaneApp::OnCaptured(const CapturedInput& input) {
    capture_.OnInput(input);
    const std::string error = capture_.TakeWriteError();
    if (!error.empty())
        prompts_.ShowMessage("The capture cannot be written: " + error +
                                 ".  Stop the capture: what was recorded until now is kept.",
                             "Error");
}

void KeyvaneApp::OnCaptureStop() {
    capture_.Halt();
    // After the event at hand: the end shows dialogs, which must not run inside the hook.
    QTimer::singleShot(0, this, [this] { EndCapture(); });
}

void KeyvaneApp::EndCapture() {
    if (!capture_.Running() || !window_)
        return;
    gate_.Run([this] { window_->EndOfCapture(); });
}

bool KeyvaneApp::OwnWindowInPlayback() const {
    return block_.Playing() && !dialogs_.Showing();
}

bool KeyvaneApp::eventFilter(QObject* watched, QEvent* event) {
    // The user's own keys are held back during a playback (X11), so a key that reaches one of
    // Keyvane's windows then is the macro's. A key taken here starts no shortcut either (an
    // accepted override stops it).
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease ||
         type == QEvent::ShortcutOverride) &&
        OwnWindowInPlayback()) {
        dispatch_.OnAbort();
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void KeyvaneApp::OnAbort() {
    gate_.Clear();
    dispatch_.OnAbort();
}

void KeyvaneApp::OnHotKeyTaken(int code) {
    // Told after the work at hand (start-up, a reload) is done, and in one message for all
    // the keys found taken meanwhile: a message box must not hold up the timers and grabs.
    takenHotKeys_.push_back(code);
    if (takenHotKeys_.size() == 1)
        QTimer::singleShot(0, this, [this] { ReportTakenHotKeys(); });
}

void KeyvaneApp::ReportTakenHotKeys() {
    std::vector<int> codes;
    codes.swap(takenHotKeys_);
    if (codes.empty())
        return;
    std::string names;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0)
            names += i + 1 == codes.size() ? " and " : ", ";
        names += "\"" + HotKeyName(codes[i]) + "\"";
    }
    prompts_.ShowMessage(codes.size() == 1
                             ? "The hot key " + names +
                                   " is already taken by another program.  Keyvane cannot use it "
                                   "until that program lets it go."
                             : "The hot keys " + names +
                                   " are already taken by other programs.  Keyvane cannot use "
                                   "them until those programs let them go.",
                         "Warning");
}

void KeyvaneApp::ShowMainWindow() {
    if (window_ && !trying_)
        window_->ShowMainWindow();
}

void KeyvaneApp::ShowApplicationWindow() {
    if (window_ && !trying_)
        window_->show();
}

void KeyvaneApp::HideApplicationWindow() {
    if (window_ && !trying_)
        window_->hide();
}

bool KeyvaneApp::IsApplicationMinimized() {
    return window_ && !trying_ && window_->isMinimized();
}

void KeyvaneApp::RestoreApplication() {
    if (window_ && !trying_)
        window_->showNormal();
}

void KeyvaneApp::MinimizeApplication() {
    if (window_ && !trying_)
        window_->showMinimized();
}

bool KeyvaneApp::IsMainWindowVisible() {
    return window_ && !trying_ && window_->isVisible();
}

void KeyvaneApp::HideMainWindow() {
    if (window_ && !trying_)
        window_->hide();
}

void KeyvaneApp::SwapMacroFile(const std::string& path) {
    if (window_)
        window_->SwapMacroFile(path);
}

void KeyvaneApp::ReloadMacroFile() {
    if (window_)
        window_->ReloadMacroFile();
    else
        file_.LoadMacroFile(settings_.currentFile);
}

std::string KeyvaneApp::FileState() const {
    struct stat st {};
    if (::stat(AnsiToUtf8(settings_.currentFile).c_str(), &st) != 0)
        return {};
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

void KeyvaneApp::WatchMacroFile() {
    const std::string path = AnsiToUtf8(settings_.currentFile);
    if (!watched_.empty() && watched_ != path)
        watcher_.removePath(QString::fromStdString(watched_));
    watched_ = path;
    // A file replaced by a rename is a new file to watch.
    if (!watcher_.files().contains(QString::fromStdString(path)))
        watcher_.addPath(QString::fromStdString(path));
    ownState_ = FileState();
}

void KeyvaneApp::CheckOutsideChange() {
    if (closing_)
        return;
    if (!watcher_.files().contains(QString::fromStdString(watched_)))
        watcher_.addPath(QString::fromStdString(watched_));
    const std::string state = FileState();
    if (state.empty() || state == ownState_)
        return;
    ownState_ = state;
    ReloadMacroFile();
}

void KeyvaneApp::HeartbeatTimer(bool on) {
    if (on)
        netTimer_.start();
    else
        netTimer_.stop();
}

void KeyvaneApp::ShowShortcoming(const std::string& text) {
    std::cerr << "keyvane: " << text << "\n";
    // Said once at start, without holding it up: what does work works meanwhile.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Keyvane"),
                                QString::fromStdString(text), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void KeyvaneApp::Shutdown() {
    if (closing_)
        return;
    closing_ = true;
    myTimer_.stop();
    timer2_.stop();
    if (hook_)
        hook_->Uninstall();
    // Ended in the middle of a capture: what was recorded is kept in its macro.
    if (const auto ended = capture_.End(clock_.Now()))
        file_.WriteMacroRecord(ended->place, ended->rec);
    // Ended while changing a shared file (by every command that holds it, a command inside a
    // capture too): the others take it as changed and reload.
    while (netLock_.Holding())
        netLock_.ReleaseSyncFile(true);
    netTimer_.stop();
    syncTimer_.stop();
    scheduler_.AllowScreenSaver();
    if (window_)
        window_->SaveStretchDim();
    if (std::string why; !WriteSettingsFile(
            paths_.ProfileFile(), window_ ? window_->SettingsToSave() : settings_, &durable_, &why))
        std::cerr << "keyvane: the settings could not be saved to " << paths_.ProfileFile() << ": "
                  << why << "\n";
    platform_.EndPlayback();
    // The remapping never outlives Keyvane.
    remapper_.SetLive(nullptr);
    if (KeyRemap* live = platform_.Remap(paths_.runtimeDir, &durable_))
        live->Restore();
}

} // namespace kv
