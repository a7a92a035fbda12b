// keyvane_sway_typing_bench: types the same texts into a Qt probe on Wayland under a headless
// sway of its own, with `kvn play` (Keyvane's Wayland back end, through the real player) and
// with wtype, and prints the speed and exactness of each and whether the first character
// arrived, under the US and the German layout. Run it through bench/typing/run-sway.
//
//   keyvane_sway_typing_bench KVN [RUNS]

#include "bench/typing/WaylandTypingMeasure.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kv::bench;
using kv::wayland::test::SwayOptions;
using kv::wayland::test::SwaySession;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: keyvane_sway_typing_bench KVN [RUNS]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::string kvn = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::printf("best of %d runs; seconds from the start of the typing program until the last "
                "character arrived\n",
                runs);
    PrintHeading("Keyvane / wtype");
    bool keyvaneExact = true;
    for (const std::string layout : {"us", "de"}) {
        SwayOptions options;
        options.layout = layout;
        SwaySession sway(options);
        if (!sway.Ok()) {
            std::fprintf(stderr, "sway: %s\n", sway.Error().c_str());
            return 1;
        }
        for (const BenchText& text : BenchTexts()) {
            if (!text.withPeer)
                continue;
            Summary keyvane;
            Summary wtype;
            for (int i = 0; i < runs; ++i) {
                keyvane.Add(
                    Measure(sway, {kvn, "play", Join(text.chars, "\r\n")}, text.chars, layout));
                wtype.Add(Measure(sway, {"wtype", Join(text.chars, "\n")}, text.chars, layout));
            }
            keyvaneExact = keyvaneExact && keyvane.allExact && keyvane.firstAlways;
            PrintRow(layout, text, "keyvane", keyvane, 0);
            PrintRow(layout, text, "wtype", wtype, wtype.best > 0 ? keyvane.best / wtype.best : 0);
        }
    }
    std::printf("Keyvane exact, first character included, every run: %s\n",
                keyvaneExact ? "yes" : "NO");
    return keyvaneExact ? 0 : 1;
}
