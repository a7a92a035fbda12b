// keyvane_gnome_typing_bench: types the typing benchmarks' texts into a Qt probe on Wayland
// under a headless gnome-shell of its own, with Keyvane's extension, with `kvn play`
// (Keyvane's GNOME back end, through the real player), and prints the speed and exactness
// and whether the first character arrived, under the US and the German layout. No other typing tool
// reaches Mutter's Wayland here (wtype needs a protocol Mutter lacks, ydotool a /dev/uinput):
// Keyvane's figures stand alone, beside the same texts on X11 and sway. Run it through
// bench/typing/run-gnome.
//
//   keyvane_gnome_typing_bench KVN [RUNS]

#include "bench/typing/WaylandTypingMeasure.h"
#include "gnome/support/GnomeSession.h"
#include "platform/gnome/ShellExtension.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace kv::bench;
using kv::gnome::test::GnomeOptions;
using kv::gnome::test::GnomeSession;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: keyvane_gnome_typing_bench KVN [RUNS]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::string kvn = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::printf("best of %d runs; seconds from the start of kvn until the last character "
                "arrived\n",
                runs);
    PrintHeading("");
    bool exact = true;
    for (const std::string layout : {"us", "de"}) {
        GnomeOptions options;
        options.layout = layout;
        options.shell = true;
        options.extensions = {kv::gnome::ShellExtension::kUuid};
        options.extensionFolders = {
            {kv::gnome::ShellExtension::kUuid, KEYVANE_GNOME_EXTENSION_DIR}};
        GnomeSession gnome(options);
        if (!gnome.Ok() || !gnome.WaitForName("org.keyvane.Shell")) {
            std::fprintf(stderr, "gnome-shell: %s\n", gnome.Error().c_str());
            return 1;
        }
        for (const BenchText& text : BenchTexts()) {
            Summary keyvane;
            for (int i = 0; i < runs; ++i)
                keyvane.Add(Measure(gnome,
                                    {kvn, "play", "--backend", "gnome", Join(text.chars, "\r\n")},
                                    text.chars, layout));
            exact = exact && keyvane.allExact && keyvane.firstAlways;
            PrintRow(layout, text, "keyvane", keyvane, 0);
        }
    }
    std::printf("Keyvane exact, first character included, every run: %s\n", exact ? "yes" : "NO");
    return exact ? 0 : 1;
}
