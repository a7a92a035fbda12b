#pragma once
// What the typing benchmarks on Wayland share: one measure of a typing program against a
// probe of a headless compositor (sway's, GNOME's), and the best of several.

#include "bench/typing/BenchTexts.h"
#include "wayland/support/SwaySession.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace kv::bench {

using namespace std::chrono_literals;
using WaylandBenchClock = std::chrono::steady_clock;
using kv::wayland::test::Client;

struct Result {
    double seconds = 0;
    bool exact = false;
    bool firstArrived = false;
    std::size_t received = 0;
    std::string difference; // where what arrived parts from what was typed
};

inline std::string Utf8(char32_t c) {
    return QString::fromUcs4(&c, 1).toStdString();
}

// Types into a fresh probe of `session` (a headless compositor's) with `command` and times
// until the last character has arrived (or nothing more has for three seconds).
template <typename Session>
Result Measure(Session& sway, const std::vector<std::string>& command,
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
    const auto start = WaylandBenchClock::now();
    auto typist = sway.StartClient(command, {{"XKB_DEFAULT_LAYOUT", layout}});
    auto last = WaylandBenchClock::now();
    while (r.received < chars.size()) {
        const std::size_t before = r.received;
        if (probe->WaitForLine([](const std::string&) { return true; }, 3s, seen) < 0)
            break;
        read();
        if (r.received != before)
            last = WaylandBenchClock::now();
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

inline void PrintHeading(const char* ratio) {
    std::printf("%-7s %-12s %-8s %8s %8s %6s %6s %9s %s\n", "layout", "text", "method", "seconds",
                "chars/s", "exact", "first", "received", ratio);
}

// A row of the table: the best run, and the ratio to the peer's when there is one.
inline void PrintRow(const std::string& layout, const BenchText& text, const char* method,
                     const Summary& m, double ratio) {
    std::printf("%-7s %-12s %-8s %8.3f %8.0f %6s %6s %9zu", layout.c_str(), text.name.c_str(),
                method, m.best, m.best > 0 ? static_cast<double>(text.chars.size()) / m.best : 0.0,
                m.allExact ? "yes" : "NO", m.firstAlways ? "yes" : "LOST", m.fewestReceived);
    if (ratio > 0)
        std::printf(" %.3f", ratio);
    std::printf("\n");
    if (!m.difference.empty())
        std::printf("    first difference %s\n", m.difference.c_str());
}

} // namespace kv::bench
