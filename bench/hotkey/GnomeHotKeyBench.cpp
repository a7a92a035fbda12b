// keyvane_gnome_hotkey_bench: how fast a hot key reaches the window in front on GNOME's
// Wayland, under a headless gnome-shell of its own with Keyvane's extension. `keyvane` runs
// with a macro file whose Ctrl+Alt+N macro types "x"; the benchmark stands in for the user
// with a keyboard of Mutter's remote desktop service and times, per press, from the last
// key's release to the first character the probe receives: all at once, and a person's way
// (the modifiers held 30 ms before and after the key). The path is the shell's grab, the
// extension's signal on the session bus, Keyvane, and Mutter's remote desktop session back. Run it
// through bench/hotkey/run-gnome.
//
//   keyvane_gnome_hotkey_bench KEYVANE KVN [PRESSES]

#include "bench/support/BenchProbe.h"
#include "gnome/support/GnomeSession.h"
#include "platform/gnome/RemoteDesktop.h"
#include "platform/gnome/ShellExtension.h"
#include "platform/gnome/ShellWindows.h"
#include "platform/qt/QtEventPump.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace std::chrono_literals;
using kv::bench::Clock;
using kv::bench::Percentile;
using kv::gnome::RemoteDesktop;
using kv::gnome::ShellExtension;
using kv::gnome::ShellWindows;
using kv::gnome::test::Client;
using kv::gnome::test::GnomeOptions;
using kv::gnome::test::GnomeSession;

namespace {

// Evdev codes of Ctrl, Alt and N.
constexpr std::uint32_t kCtrl = 29, kAlt = 56, kN = 49;

void Hold(Client& probe, std::chrono::milliseconds time) {
    probe.WaitForLine("never", time);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: keyvane_gnome_hotkey_bench KEYVANE KVN [PRESSES]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::string keyvanePath = argv[1], kvn = argv[2];
    const int presses = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
    GnomeOptions options;
    options.shell = true;
    options.extensions = {ShellExtension::kUuid};
    options.extensionFolders = {{ShellExtension::kUuid, KEYVANE_GNOME_EXTENSION_DIR}};
    GnomeSession gnome(options);
    if (!gnome.Ok() || !gnome.WaitForName("org.keyvane.Shell")) {
        std::fprintf(stderr, "gnome-shell: %s\n", gnome.Error().c_str());
        return 1;
    }
    const std::string home = gnome.Folder() + "/keyvane";
    std::filesystem::create_directories(home);
    const std::map<std::string, std::string> env = {{"KEYVANE_HOME", home}};
    gnome.StartClient({kvn, "new", home + "/KV.KVN"}, env)->WaitExit(10s);
    gnome
        .StartClient({kvn, "add", home + "/KV.KVN", "-n", "X", "-k", "Ctrl+Alt+N", "-t", "x"}, env)
        ->WaitExit(10s);
    auto probe = gnome.StartProbe("Hot key probe");
    auto keyvane = gnome.StartClient({keyvanePath, "/F" + home + "/KV.KVN"}, env);
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(gnome.BusAddress()),
                                                        QStringLiteral("hotkey-bench"));
    kv::qt::QtEventPump pump;
    ShellWindows windows(bus, pump);
    auto find = [&](const std::string& title) -> kv::WindowId {
        for (kv::WindowId w : windows.TopLevelWindows())
            if (windows.Title(w) == title)
                return w;
        return 0;
    };
    // Keyvane says in a box of its own that it cannot read the input devices here.
    if (!kv::wayland::test::PumpUntil(
            pump, [&] { return find("Keyvane") != 0; }, 20s)) {
        std::fprintf(stderr, "keyvane did not start\n");
        return 1;
    }
    // It comes up a moment after the main window, and takes the focus: the probe gets it
    // back before each press when it has lost it.
    auto focusProbe = [&] {
        for (int i = 0; i < 50 && !kv::wayland::test::HasFocus(*probe); ++i) {
            if (const kv::WindowId box = find("Keyvane"))
                windows.Close(box);
            windows.Activate(find("Hot key probe"));
            Hold(*probe, 100ms);
        }
        return kv::wayland::test::HasFocus(*probe);
    };
    kv::wayland::test::PumpUntil(
        pump, [] { return false; }, 1s);
    RemoteDesktop& keys = gnome.Keyboard();

    std::printf("%d presses of Ctrl+Alt+N each way; milliseconds from the last release to the "
                "first character\n",
                presses);
    std::printf("%-14s %8s %8s %6s\n", "way", "median", "p99", "lost");
    for (const bool person : {false, true}) {
        std::vector<double> latencies;
        int lost = 0;
        for (int i = 0; i < presses; ++i) {
            if (!focusProbe()) {
                std::fprintf(stderr, "the probe does not keep the focus\n");
                return 1;
            }
            const std::size_t from = probe->Lines().size();
            keys.Keycode(kCtrl, true);
            keys.Keycode(kAlt, true);
            if (person) {
                keys.Sync();
                Hold(*probe, 30ms);
            }
            keys.Keycode(kN, true);
            keys.Keycode(kN, false);
            keys.Sync();
            if (person)
                Hold(*probe, 30ms);
            keys.Keycode(kAlt, false);
            keys.Keycode(kCtrl, false);
            keys.Sync();
            // Keyvane plays once the modifiers are let go, which GNOME would otherwise add to
            // the macro's keys: the time counts from the last release.
            const auto released = Clock::now();
            const int line = probe->WaitForLine("char 120", 2s, from);
            const auto arrived = Clock::now();
            if (line < 0) {
                ++lost;
                continue;
            }
            latencies.push_back(
                std::chrono::duration<double, std::milli>(arrived - released).count());
            Hold(*probe, 20ms);
        }
        std::printf("%-14s %8.2f %8.2f %6d\n", person ? "person's way" : "at once",
                    Percentile(latencies, 0.5), Percentile(latencies, 0.99), lost);
    }
    if (std::getenv("KEYVANE_BENCH_DEBUG"))
        for (kv::WindowId w : windows.TopLevelWindows())
            std::printf("  window: %s%s\n", windows.Title(w).c_str(),
                        w == windows.Foreground() ? " (focused)" : "");
    if (std::getenv("KEYVANE_BENCH_DEBUG"))
        for (const std::string& l : probe->Lines())
            std::printf("  probe: %s\n", l.c_str());
    keyvane->Stop();
    return 0;
}
