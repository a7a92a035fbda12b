// keyvane: the program that sits in the background and plays macros on hot keys,
// Typewords and schedules.

#include "app/backend/Backend.h"
#include "app/keyvane/KeyvaneApp.h"
#include "engine/core/Ansi.h"
#include "engine/core/SettingsFile.h"
#include "platform/posix/InstanceLock.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/SharedMemory.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

int Fail(const QString& text, const QString& caption) {
    QMessageBox::critical(nullptr, caption, text);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // The one argument in the style of other programs; Keyvane's own begin with "/".
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "keyvane " KEYVANE_VERSION "\n";
        return 0;
    }
    // "--backend x11|wayland|gnome" picks the back end; without it the session decides.
    std::string_view backendChoice;
    std::vector<char*> qtArgs(argv, argv + argc);
    for (std::size_t i = 1; i + 1 < qtArgs.size(); ++i) {
        if (std::string_view(qtArgs[i]) == "--backend") {
            backendChoice = qtArgs[i + 1];
            qtArgs.erase(qtArgs.begin() + static_cast<std::ptrdiff_t>(i),
                         qtArgs.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            break;
        }
    }
    argc = static_cast<int>(qtArgs.size());
    qtArgs.push_back(nullptr);
    argv = qtArgs.data();
    std::string error;
    const auto choice = kv::ChooseBackend(
        backendChoice, [](const char* name) { return std::getenv(name); }, kv::SessionWaylandUsable,
        kv::SessionGnomeUsable, &error);
    if (!choice) {
        std::cerr << "keyvane: " << error << "\n";
        return 1;
    }
    if (!choice->note.empty())
        std::cerr << "keyvane: " << choice->note << "\n";
    const kv::BackendKind backendKind = choice->kind;
    if (std::string why; !kv::DisplayReachable(backendKind, &why)) {
        std::cerr << "keyvane: " << why << "\n";
        return 1;
    }
    // Keyvane's windows go where it types: to the X display, or to the Wayland compositor.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", kv::QtPlatformFor(backendKind));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keyvane"));
    // The desktop entry installed with Keyvane: the desktop shows its name and icon for
    // Keyvane's windows.
    QApplication::setDesktopFileName(QStringLiteral("org.keyvane.Keyvane"));
    QApplication::setQuitOnLastWindowClosed(false);

    const kv::KeyvanePaths paths =
        kv::ResolvePaths([](const char* name) { return std::getenv(name); });
    std::error_code ec;
    for (const std::string& d : {paths.dataDir, paths.configDir, paths.runtimeDir})
        std::filesystem::create_directories(d, ec);

    // The check comes before the shared block is touched, so a second copy never disturbs
    // the block the running one shares with its hook.
    kv::Settings settings;
    kv::posix::InstanceLock lock(paths.runtimeDir + "/keyvane.lock");
    if (!lock.Held()) {
        if (!lock.HeldElsewhere())
            return Fail(QString::fromStdString(lock.Error()), QStringLiteral("System Error"));
        kv::ReadSettingsFile(paths.ProfileFile(), paths.DefaultMacroFile(), settings);
        QMessageBox::information(
            nullptr, QString(),
            settings.useTray
                ? QStringLiteral("Keyvane is already running.  Right Click on the Keyvane Icon in "
                                 "the system tray in the bottom right corner to active.")
                : QStringLiteral("Keyvane is already running."));
        return 1;
    }
    // Only this copy writes the profile now: a save a kill interrupted is finished first.
    kv::posix::PosixDurableFiles profileDisk;
    if (const std::string why = kv::ReadSettingsFileAtStart(
            paths.ProfileFile(), paths.DefaultMacroFile(), settings, profileDisk);
        !why.empty())
        QMessageBox::critical(nullptr, QStringLiteral("Error"),
                              QString::fromStdString(
                                  "The settings file " + paths.ProfileFile() + " cannot be read (" +
                                  why + ").  Keyvane starts with the default settings."));

    // A Keyvane of its own (KEYVANE_HOME, as every test runs it) gets blocks of its own.
    std::string blockSuffix;
    if (const char* home = std::getenv("KEYVANE_HOME"); home && *home)
        blockSuffix = "." + std::to_string(std::hash<std::string>{}(home) % 1000000007U);
    kv::posix::SharedMemory mainBlock(kv::posix::UserBlockName("KVBA1KGR") + blockSuffix,
                                      kv::kSharedBlockSize);
    if (!mainBlock.Data())
        return Fail(QStringLiteral("Memory Mapped File could not be created.  Keyvane will "
                                   "terminate."),
                    QStringLiteral("System Error"));
    kv::posix::SharedMemory swapBlock(kv::posix::UserBlockName("KVTT1KGR") + blockSuffix,
                                      kv::kSharedBlockSize);
    // The remapper's block has its own wording.
    if (!swapBlock.Data())
        return Fail(QStringLiteral("Memory Mapped File could not be created.  VuraZazu will "
                                   "terminate."),
                    QStringLiteral("System Error"));
    kv::SharedBlock block(mainBlock.Data());
    kv::SwapBlock swap(swapBlock.Data());

    auto platform = kv::OpenBackend(backendKind, &error);
    if (!platform)
        return Fail(QString::fromStdString(error), QStringLiteral("System Error"));
    const std::unique_ptr<kv::Hook> hook = platform->MakeHook(block);
    const std::unique_ptr<kv::ScreenSaver> screenSaver = platform->MakeScreenSaver();

    // SIGTERM, SIGINT and SIGHUP end Keyvane the same way as its own Terminate.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return Fail(QStringLiteral("Signals cannot be handled."), QStringLiteral("System Error"));
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(kv::Utf8ToAnsi(argv[i]));

    kv::KeyvaneApp keyvane(paths, settings, block, swap, *platform, hook.get(), *screenSaver);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
        QApplication::quit();
    });
    keyvane.Start(kv::ParseCommandLine(args));
    const int rc = QApplication::exec();
    keyvane.Shutdown();
    return rc;
}
