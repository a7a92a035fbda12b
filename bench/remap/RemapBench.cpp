// keyvane_remap_bench: what a remapped key costs a keystroke, under an X server of its own.
// The benchmark stands in for the user with XTest, pressing the "a" key, and times each
// press until its character reaches the probe client. Three rounds, interleaved in blocks
// so that a slow moment of the machine falls on all of them alike: the key as the layout
// has it; the key remapped by Keyvane ("a" types "b"); and the same remapping made by the
// peer, xmodmap. Run it through bench/remap/run.
//
//   keyvane_remap_bench PROBE [KEYSTROKES]

#include "bench/support/BenchProbe.h"
#include "e2e/support/Session.h"
#include "engine/remap/RemapTable.h"
#include "platform/x11/X11Platform.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using kv::bench::Clock;
using kv::bench::Percentile;

struct Round {
    const char* name;
    char expected;
    std::vector<double> ms;
    int wrong = 0;
    int lost = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: keyvane_remap_bench PROBE [KEYSTROKES]\n");
        return 2;
    }
    const std::string probePath = argv[1];
    const int keystrokes = argc > 2 ? std::max(10, std::atoi(argv[2])) : 1000;
    kv::bench::BenchDisplay display(argc, argv);
    if (!display.Ok())
        return 1;
    kv::x11::X11Platform& platform = display.Platform();
    const auto key =
        static_cast<std::uint8_t>(platform.X11InputPort().Keyboard().Layout().KeycodeForVk('A'));
    if (key == 0) {
        std::fprintf(stderr, "the layout has no A key\n");
        return 1;
    }
    kv::bench::BenchProbe probe(probePath, "Remap bench", "100,100,400,300");
    if (!kv::bench::WaitUntil(
            platform.Pump(), [&] { return probe.Window() != 0; }, 10s)) {
        std::fprintf(stderr, "the probe did not start\n");
        return 1;
    }
    platform.GetWindows().Activate(probe.Window());
    kv::bench::WaitUntil(
        platform.Pump(), [] { return false; }, 500ms);

    kv::RemapTable remapped = kv::DefaultRemapTable();
    remapped[*kv::RemapIndex('a')] = 'b';
    const std::string keycode = std::to_string(key);
    std::vector<Round> rounds = {
        {"no remapping", 'a', {}}, {"Keyvane", 'b', {}}, {"xmodmap", 'b', {}}};
    auto setUp = [&](std::size_t r) {
        if (r == 1)
            platform.Remap().Apply(remapped);
        if (r == 2)
            kv::e2e::RunCommand({"xmodmap", "-e", "keycode " + keycode + " = b A"});
    };
    auto tearDown = [&](std::size_t r) {
        if (r == 1)
            platform.Remap().Restore();
        if (r == 2)
            kv::e2e::RunCommand({"xmodmap", "-e", "keycode " + keycode + " = a A"});
    };

    xcb_connection_t* c = platform.Connection().Raw();
    constexpr int kBlock = 50;
    for (int done = 0; done < keystrokes; done += kBlock) {
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            setUp(r);
            // The probe reads the new keymap before the first timed key.
            kv::bench::WaitUntil(
                platform.Pump(), [] { return false; }, 50ms);
            for (int i = 0; i < std::min(kBlock, keystrokes - done); ++i) {
                const std::size_t before = probe.Count();
                const Clock::time_point pressed = Clock::now();
                xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
                xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
                xcb_flush(c);
                if (!kv::bench::WaitUntil(
                        platform.Pump(), [&] { return probe.Count() > before; }, 2s)) {
                    ++rounds[r].lost;
                    continue;
                }
                rounds[r].ms.push_back(
                    std::chrono::duration<double, std::milli>(probe.Arrival(before) - pressed)
                        .count());
                if (probe.Text().back() != rounds[r].expected)
                    ++rounds[r].wrong;
            }
            tearDown(r);
        }
    }

    std::printf("Keystroke to the probe, %d keystrokes per round (milliseconds)\n", keystrokes);
    std::printf("%-14s %8s %8s %6s %6s\n", "round", "median", "p99", "wrong", "lost");
    for (const Round& r : rounds)
        std::printf("%-14s %8.3f %8.3f %6d %6d\n", r.name, Percentile(r.ms, 0.5),
                    Percentile(r.ms, 0.99), r.wrong, r.lost);
    const double base = Percentile(rounds[0].ms, 0.5);
    if (base > 0)
        std::printf("median against no remapping: Keyvane %.2fx, xmodmap %.2fx\n",
                    Percentile(rounds[1].ms, 0.5) / base, Percentile(rounds[2].ms, 0.5) / base);
    return 0;
}
