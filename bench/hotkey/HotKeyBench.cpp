// keyvane_hotkey_bench: how fast a hot key reaches the window in front, under an X server
// of its own. `keyvane` runs with a macro file whose Ctrl+Alt+N macro types "x"; the
// benchmark stands in for the user with XTest and times, per press, the first character the
// probe client receives. Two ways of pressing: all at once (Ctrl, Alt, N down and up in one
// burst) and a person's way (the modifiers held 30 ms before and after the key). The same
// presses then go to a peer: xbindkeys running `xdotool type x`. Last, Keyvane right after
// start-up: each round starts it anew, maps a new window and presses the hot key twice,
// 20 ms apart, the moment Keyvane holds the key. And a popup menu: Ctrl+Alt+M shows a
// menu holding the same macro, timed until the menu is mapped and has the focus, then its
// key "0" is timed until the "x" reaches the probe, 100 times whatever PRESSES says. Run it
// through bench/hotkey/run.
//
//   keyvane_hotkey_bench PROBE KEYVANE KVN [PRESSES]

#include "bench/support/BenchProbe.h"
#include "e2e/support/Session.h"
#include "platform/x11/X11Platform.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using kv::bench::Clock;
using kv::bench::Percentile;

struct Way {
    const char* name;
    bool person; // the modifiers held 30 ms before and after the key
};

struct Figures {
    std::string tool;
    std::string way;
    std::vector<double> fromPress;   // milliseconds
    std::vector<double> fromRelease; // milliseconds, from the last key released
    int lost = 0;
    int wrong = 0;
};

class User {
public:
    explicit User(kv::x11::X11Platform& p) : p_(p) {
        auto& layout = p.X11InputPort().Keyboard().Layout();
        ctrl_ = static_cast<std::uint8_t>(layout.KeycodeForVk(0x11));
        alt_ = static_cast<std::uint8_t>(layout.KeycodeForVk(0x12));
        n_ = static_cast<std::uint8_t>(layout.KeycodeForVk('N'));
        m_ = static_cast<std::uint8_t>(layout.KeycodeForVk('M'));
        zero_ = static_cast<std::uint8_t>(layout.KeycodeForVk('0'));
    }
    bool Ok() const { return ctrl_ && alt_ && n_ && m_ && zero_; }
    void Key(std::uint8_t keycode, bool down) {
        xcb_test_fake_input(p_.Connection().Raw(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode,
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    void Flush() { xcb_flush(p_.Connection().Raw()); }
    // Whether another client holds Ctrl+Alt+N: then our own grab of it fails.
    bool HotKeyTaken() {
        xcb_connection_t* c = p_.Connection().Raw();
        const auto mods = static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
        const xcb_window_t root = p_.Connection().Root();
        xcb_generic_error_t* e =
            xcb_request_check(c, xcb_grab_key_checked(c, 1, root, mods, n_, XCB_GRAB_MODE_ASYNC,
                                                      XCB_GRAB_MODE_ASYNC));
        if (e) {
            std::free(e);
            return true;
        }
        xcb_ungrab_key(c, n_, root, mods);
        Flush();
        return false;
    }
    void Wait(std::chrono::milliseconds d) {
        kv::bench::WaitUntil(
            p_.Pump(), [] { return false; }, d);
    }
    // One press of Ctrl+Alt+N; returns when N went down and when the last key came up.
    std::pair<Clock::time_point, Clock::time_point> Press(bool person) { return Chord(n_, person); }
    // Ctrl+Alt+M, at once.
    Clock::time_point PressMenu() { return Chord(m_, false).first; }
    // The menu's key "0", alone.
    Clock::time_point PressZero() {
        const auto press = Clock::now();
        Key(zero_, true);
        Key(zero_, false);
        Flush();
        return press;
    }
    std::pair<Clock::time_point, Clock::time_point> Chord(std::uint8_t key, bool person) {
        Key(ctrl_, true);
        Key(alt_, true);
        if (person) {
            Flush();
            Wait(30ms);
        }
        const auto press = Clock::now();
        Key(key, true);
        Key(key, false);
        if (person) {
            Flush();
            Wait(30ms);
        }
        Key(alt_, false);
        Key(ctrl_, false);
        Flush();
        return {press, Clock::now()};
    }

private:
    kv::x11::X11Platform& p_;
    std::uint8_t ctrl_ = 0, alt_ = 0, n_ = 0, m_ = 0, zero_ = 0;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

Figures Measure(kv::x11::X11Platform& p, User& user, kv::bench::BenchProbe& probe,
                const std::string& tool, const Way& way, int presses) {
    Figures f{tool, way.name, {}, {}, 0, 0};
    for (int i = 0; i < presses; ++i) {
        const std::size_t before = probe.Count();
        const auto [press, release] = user.Press(way.person);
        const bool arrived = kv::bench::WaitUntil(
            p.Pump(), [&] { return probe.Count() > before; }, 1000ms);
        // Anything more that this press brings, and the keys of the macro coming up.
        user.Wait(40ms);
        if (!arrived) {
            ++f.lost;
            continue;
        }
        const std::string text = probe.Text();
        if (probe.Count() != before + 1 || text.back() != 'x')
            ++f.wrong;
        const auto first = probe.Arrival(before);
        f.fromPress.push_back(Ms(first - press));
        f.fromRelease.push_back(Ms(first - release));
    }
    return f;
}

// Ctrl+Alt+M over the probe: the time until "Choose A Macro" is mapped and in front, then
// from its key "0" until the macro's "x" reaches the probe.
inline constexpr int kMenuPresses = 100;

struct MenuFigures {
    std::vector<double> shown;  // milliseconds
    std::vector<double> played; // milliseconds
    int lost = 0;
    int wrong = 0;
};

MenuFigures MeasureMenus(kv::x11::X11Platform& p, User& user, kv::bench::BenchProbe& probe,
                         int presses) {
    MenuFigures f;
    auto& windows = p.GetWindows();
    auto menuInFront = [&] { return windows.Title(windows.Foreground()) == "Choose A Macro"; };
    for (int i = 0; i < presses; ++i) {
        if (!kv::bench::WaitUntil(
                p.Pump(), [&] { return windows.Foreground() == probe.Window(); }, 2000ms))
            windows.Activate(probe.Window());
        const std::size_t before = probe.Count();
        const auto press = user.PressMenu();
        if (!kv::bench::WaitUntil(p.Pump(), menuInFront, 2000ms)) {
            ++f.lost;
            continue;
        }
        f.shown.push_back(Ms(Clock::now() - press));
        // A person reads the menu a moment before choosing.
        user.Wait(20ms);
        const auto choose = user.PressZero();
        if (!kv::bench::WaitUntil(
                p.Pump(), [&] { return probe.Count() > before; }, 1000ms)) {
            ++f.lost;
            continue;
        }
        f.played.push_back(Ms(probe.Arrival(before) - choose));
        user.Wait(40ms);
        if (probe.Count() != before + 1 || probe.Text().back() != 'x')
            ++f.wrong;
    }
    return f;
}

// Keyvane started anew each round; a new window presses twice the moment the key is held.
Figures StartUps(kv::x11::X11Platform& p, User& user, const std::string& probePath,
                 const std::vector<std::string>& command, int rounds) {
    Figures f{"keyvane", "at start-up", {}, {}, 0, 0};
    auto keyvaneShown = [&] {
        for (kv::WindowId w : p.GetWindows().TopLevelWindows())
            if (p.GetWindows().Title(w).starts_with("Keyvane"))
                return true;
        return false;
    };
    for (int i = 0; i < rounds; ++i) {
        kv::e2e::Child keyvane(command);
        if (!kv::bench::WaitUntil(
                p.Pump(), [&] { return user.HotKeyTaken() && keyvaneShown(); }, 10s)) {
            std::fprintf(stderr, "keyvane did not start\n");
            f.lost += 2;
            continue;
        }
        // A window mapped after Keyvane's own, so that it has the focus.
        kv::bench::BenchProbe probe(probePath, "Start-up bench", "150,150,400,300");
        if (!kv::bench::WaitUntil(
                p.Pump(), [&] { return probe.Window() != 0; }, 10s))
            continue;
        p.GetWindows().Activate(probe.Window());
        kv::bench::WaitUntil(
            p.Pump(), [&] { return p.GetWindows().Foreground() == probe.Window(); }, 2s);
        const std::size_t before = probe.Count();
        const Clock::time_point press = user.Press(false).first;
        user.Wait(20ms);
        user.Press(false);
        kv::bench::WaitUntil(
            p.Pump(), [&] { return probe.Count() >= before + 2; }, 2000ms);
        user.Wait(40ms);
        const std::size_t got = probe.Count() - before;
        f.lost += got < 2 ? static_cast<int>(2 - got) : 0;
        if (got > 2 || probe.Text().find_first_not_of('x') != std::string::npos)
            ++f.wrong;
        if (got > 0)
            f.fromPress.push_back(Ms(probe.Arrival(before) - press));
        keyvane.Stop();
    }
    return f;
}

std::string Temp() {
    char dir[] = "/tmp/keyvane-hotkey-bench-XXXXXX";
    return mkdtemp(dir) ? dir : "";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: keyvane_hotkey_bench PROBE KEYVANE KVN [PRESSES]\n");
        return 2;
    }
    const std::string probePath = argv[1], keyvanePath = argv[2], kvnPath = argv[3];
    const int presses = argc > 4 ? std::max(1, std::atoi(argv[4])) : 200;
    kv::bench::BenchDisplay display(argc, argv);
    if (!display.Ok())
        return 1;
    kv::x11::X11Platform* platform = &display.Platform();
    User user(*platform);
    if (!user.Ok()) {
        std::fprintf(stderr, "the layout has no Ctrl, Alt or N key\n");
        return 1;
    }

    const std::string home = Temp();
    setenv("KEYVANE_HOME", home.c_str(), 1);
    const std::string file = home + "/bench.kvn";
    if (kv::e2e::RunCommand({kvnPath, "new", file}) != 0 ||
        kv::e2e::RunCommand({kvnPath, "add", file, "-n", "X", "-k", "Ctrl+Alt+N", "-t", "x"}) !=
            0 ||
        kv::e2e::RunCommand(
            {kvnPath, "add", file, "-n", "Menu", "-k", "Ctrl+Alt+M", "--menu", "5"}) != 0) {
        std::fprintf(stderr, "kvn could not make the macro file\n");
        return 1;
    }
    const std::string bindings = home + "/xbindkeysrc";
    std::ofstream(bindings) << "\"xdotool type x\"\n  Control+Alt + n\n";

    const std::vector<Way> ways = {{"at once", false}, {"person's way", true}};
    MenuFigures menus;
    auto run = [&](const std::string& tool, const std::vector<std::string>& command) {
        std::vector<Figures> results;
        kv::e2e::Child daemon(command);
        // Now and then a probe never shows its window; a second one does.
        std::unique_ptr<kv::bench::BenchProbe> started;
        for (int attempt = 0; attempt < 2 && !started; ++attempt) {
            auto probe = std::make_unique<kv::bench::BenchProbe>(probePath, "Hot key bench " + tool,
                                                                 "100,100,400,300");
            if (kv::bench::WaitUntil(
                    platform->Pump(), [&] { return probe->Window() != 0; }, 10s)) {
                started = std::move(probe);
            } else {
                std::fprintf(stderr, "the probe %s and said %zu lines%s\n",
                             probe->Process().Running() ? "runs" : "has ended",
                             probe->Lines().size(),
                             probe->Lines().empty() ? "" : (": " + probe->Lines()[0]).c_str());
            }
        }
        if (!started) {
            std::fprintf(stderr, "the probe did not start\n");
            return results;
        }
        kv::bench::BenchProbe& probe = *started;
        // Time for the daemon to take its grab, and for the probe to have the focus.
        user.Wait(1500ms);
        platform->GetWindows().Activate(probe.Window());
        user.Wait(300ms);
        for (const Way& way : ways)
            results.push_back(Measure(*platform, user, probe, tool, way, presses));
        if (tool == "keyvane")
            menus = MeasureMenus(*platform, user, probe, kMenuPresses);
        daemon.Stop();
        return results;
    };
    // Keyvane's figures first, the peer's after; the peer is measured first.
    const std::vector<Figures> peerFigures =
        run("xbindkeys + xdotool", {"xbindkeys", "-n", "-f", bindings});
    std::vector<Figures> results = run("keyvane", {keyvanePath, "/F" + file});
    if (results.size() == 2)
        results.insert(results.end(), peerFigures.begin(), peerFigures.end());
    const Figures startUps =
        StartUps(*platform, user, probePath, {keyvanePath, "/F" + file}, std::max(5, presses / 10));
    results.push_back(startUps);
    std::filesystem::remove_all(home);

    std::printf("%d presses of Ctrl+Alt+N per way; milliseconds to the first character\n", presses);
    std::printf("%-20s %-13s %8s %8s %12s %12s %5s %6s\n", "tool", "way", "median", "p99",
                "median(rel)", "p99(rel)", "lost", "wrong");
    for (const Figures& f : results) {
        std::printf("%-20s %-13s %8.2f %8.2f %12.2f %12.2f %5d %6d\n", f.tool.c_str(),
                    f.way.c_str(), Percentile(f.fromPress, 0.5), Percentile(f.fromPress, 0.99),
                    Percentile(f.fromRelease, 0.5), Percentile(f.fromRelease, 0.99), f.lost,
                    f.wrong);
    }
    std::printf("(rel): from the last key released; at once the press and release are one "
                "burst. At start-up: %zu rounds of two presses, the median and p99 of the "
                "first.\n",
                startUps.fromPress.size());
    std::printf("\nPopup menu, %d presses of Ctrl+Alt+M at once, then its key \"0\": "
                "milliseconds\n",
                kMenuPresses);
    std::printf("%-36s %8s %8s\n", "", "median", "p99");
    std::printf("%-36s %8.2f %8.2f\n", "hot key to the menu mapped, in front",
                Percentile(menus.shown, 0.5), Percentile(menus.shown, 0.99));
    std::printf("%-36s %8.2f %8.2f\n", "item key to the first character",
                Percentile(menus.played, 0.5), Percentile(menus.played, 0.99));
    std::printf("lost %d, wrong %d\n", menus.lost, menus.wrong);
    // The slow presses count as much as the typical one: the median and p99 both.
    const bool menusMet = menus.lost == 0 && menus.wrong == 0 && !menus.played.empty() &&
                          Percentile(menus.shown, 0.5) < 50 && Percentile(menus.shown, 0.99) < 50 &&
                          Percentile(menus.played, 0.5) < 5 && Percentile(menus.played, 0.99) < 5;
    std::printf("Menu targets (median and p99: shown < 50 ms, played < 5 ms after the key; none "
                "lost or wrong): %s\n\n",
                menusMet ? "met" : "NOT met");
    bool met = false;
    if (results.size() >= 2) {
        const Figures& once = results[0];
        const Figures& person = results[1];
        met = once.lost == 0 && once.wrong == 0 && person.lost == 0 && person.wrong == 0 &&
              startUps.lost == 0 && startUps.wrong == 0 && Percentile(once.fromPress, 0.5) < 1 &&
              Percentile(person.fromRelease, 0.5) < 5;
        if (results.size() >= 4) {
            const double peer = Percentile(results[2].fromPress, 0.5);
            if (peer > 0)
                std::printf("At once, Keyvane's median as a ratio of the peer's: %.3f\n",
                            Percentile(once.fromPress, 0.5) / peer);
            // The peer types as soon as the key goes down, under the modifiers still held.
            std::printf("The person's way, presses typed wrong or lost: Keyvane %d of %d, the "
                        "peer %d of %d\n",
                        person.lost + person.wrong, presses, results[3].lost + results[3].wrong,
                        presses);
        }
    }
    std::printf("Targets (none lost or wrong, at start-up too; median < 1 ms at once, < 5 ms "
                "after the release the person's way): %s\n",
                met ? "met" : "NOT met");
    return met && menusMet ? 0 : 1;
}
