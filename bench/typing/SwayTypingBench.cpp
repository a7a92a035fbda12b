// keyvane_sway_typing_bench: types the same texts into a Qt probe on Wayland under a headless
// sway of its own, with `kvn play` (Keyvane's Wayland back end, through the real player) and
// with wtype, and prints the speed and exactness of each and whether the first character
// arrived, under the US and the German layout. Run it through bench/typing/run-sway.
//
//   keyvane_sway_typing_bench KVN [RUNS]

#include "bench/typing/BenchTexts.h"
#include "wayland/support/SwaySession.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace kv::bench;
using kv::wayland::test::Client;
using kv::wayland::test::SwayOptions;
using kv::wayland::test::SwaySession;
using Clock = std::chrono::steady_clock;

struct Result {
    double seconds = 0;
    bool exact = false;
    bool firstArrived = false;
    std::size_t received = 0;
    std::string difference; // where what arrived parts from what was typed
};

std::string Utf8(char32_t c) {
    return QString::fromUcs4(&c, 1).toStdString();
}

// Types into a fresh probe with `command` and times until the last character has arrived
// (or nothing more has for three seconds).
Result Measure(SwaySession& sway, const std::vector<std::string>& command,
               const std::vector<std::string>& chars, const std::string& layout) {
    auto probe = sway.StartProbe("Typing bench");
    Result r;
    std::string got;
    std::size_t seen = 0;
    auto read = [&] {
        const auto& lines = probe->Lines();
        for (; seen < lines.size(); ++seen)
            if (lines[seen].rfind("char ", 0) == 0) {
                got += Utf8(static_cast<char32_t>(std::stoul(lines[seen].substr(5))));
                ++r.received;
            }
    };
    const auto start = Clock::now();
    auto typist = sway.StartClient(command, {{"XKB_DEFAULT_LAYOUT", layout}});
    auto last = Clock::now();
    while (r.received < chars.size()) {
        const std::size_t before = r.received;
        if (probe->WaitForLine([](const std::string&) { return true; }, 3s, seen) < 0)
            break;
        read();
        if (r.received != before)
            last = Clock::now();
    }
    typist->WaitExit(10s);
    r.seconds = std::chrono::duration<double>(last - start).count();
    const std::string expected = Join(chars, "\r");
    r.exact = got == expected;
    if (!r.exact)
        r.difference = FirstDifference(got, expected);
    r.firstArrived = !got.empty() && got.compare(0, chars.front().size(), chars.front()) == 0;
    return r;
}

struct Summary {
    double best = 0;
    bool allExact = true;
    bool firstAlways = true;
    std::size_t fewestReceived = 0;
    std::string difference;
    void Add(const Result& r) {
        if (difference.empty())
            difference = r.difference;
        if (best == 0 || r.seconds < best)
            best = r.seconds;
        if (fewestReceived == 0 || r.received < fewestReceived)
            fewestReceived = r.received;
        allExact = allExact && r.exact;
        firstAlways = firstAlways && r.firstArrived;
    }
};

} // namespace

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
    std::printf("%-7s %-7s %-8s %8s %8s %6s %6s %9s %s\n", "layout", "text", "method", "seconds",
                "chars/s", "exact", "first", "received", "Keyvane / wtype");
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
            auto row = [&](const char* method, const Summary& m, double ratio) {
                std::printf("%-7s %-7s %-8s %8.3f %8.0f %6s %6s %9zu", layout.c_str(),
                            text.name.c_str(), method, m.best,
                            m.best > 0 ? static_cast<double>(text.chars.size()) / m.best : 0.0,
                            m.allExact ? "yes" : "NO", m.firstAlways ? "yes" : "LOST",
                            m.fewestReceived);
                if (ratio > 0)
                    std::printf(" %.3f", ratio);
                std::printf("\n");
                if (!m.difference.empty())
                    std::printf("    first difference %s\n", m.difference.c_str());
            };
            row("keyvane", keyvane, 0);
            row("wtype", wtype, wtype.best > 0 ? keyvane.best / wtype.best : 0);
        }
    }
    std::printf("Keyvane exact, first character included, every run: %s\n",
                keyvaneExact ? "yes" : "NO");
    return keyvaneExact ? 0 : 1;
}
