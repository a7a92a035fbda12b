// keyvane_sharing_bench: two writers changing one macro file at once. First two shell loops
// of `kvn add`, as two scripts on one machine would run, with Network Mode off (only the
// change lock beside the file keeps them apart) and on (`--wait`, the shared file's lock
// too); then the network protocol in two processes of this program, once with the guarded
// take of the lock and once with the plain read-then-write take, to show what the guard
// prevents. Each writer adds ADDS macros to a new file, ROUNDS times (a file holds 500
// macros, so 125 a round for 4 rounds makes the 500 adds of each writer); afterwards each
// file must hold every one exactly once, whole and readable, and in Network Mode the change
// counter must have risen by exactly the number of changes.
//
//   keyvane_sharing_bench KVN [ADDS] [ROUNDS]   (ADDS at most 248; default 125 and 4)

#include "engine/core/MacroFile.h"
#include "engine/mainwin/NetworkSharing.h"
#include "platform/fake/RecordingPrompts.h"
#include "platform/posix/PosixSyncFiles.h"
#include "platform/posix/SystemClock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The take as a read followed by a separate write, without the guard.
class UnguardedSyncFiles : public kv::posix::PosixSyncFiles {
public:
    bool Guard(const std::string&, std::string*) override { return true; }
    void Unguard(const std::string&) override {}
};

struct Host : kv::NetworkHost {
    void ReloadMacroFile() override {}
    void HeartbeatTimer(bool) override {}
};

struct Outcome {
    std::size_t records = 0;
    std::size_t extraBytes = 0;
    std::size_t missing = 0; // writers' macros not found exactly once
    std::uint32_t counter = 0;
    double seconds = 0;
};

// The file as it is after two writers added `adds` macros each, named w<writer>-<n>.
Outcome Look(const std::string& file, int adds, Clock::time_point start) {
    Outcome o;
    o.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto size = std::filesystem::file_size(file);
    o.records = size / kv::kRecordSize;
    o.extraBytes = size % kv::kRecordSize;
    std::map<std::string, int> seen;
    try {
        for (const kv::MacroRecord& rec : kv::ScanMacroFile(file).records)
            ++seen[rec.nickname];
    } catch (const std::exception&) {
    }
    for (int id = 0; id < 2; ++id)
        for (int i = 0; i < adds; ++i)
            o.missing += seen["w" + std::to_string(id) + "-" + std::to_string(i)] != 1;
    std::ifstream in(kv::SyncFileName(file), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const auto r = kv::DecodeSyncRecord(bytes))
        o.counter = r->counter;
    return o;
}

// One writer of the in-process runs: `adds` times take the lock (trying again while it is
// in use), load the file, append a macro, free the lock as changed.
int Writer(const std::string& file, int adds, bool guarded, int id) {
    kv::Settings settings;
    settings.currentFile = file;
    settings.networkMode = true;
    kv::posix::PosixSyncFiles guardedFiles;
    UnguardedSyncFiles plainFiles;
    kv::SyncFiles& files = guarded ? static_cast<kv::SyncFiles&>(guardedFiles) : plainFiles;
    kv::posix::SystemClock clock;
    kv::fake::RecordingPrompts prompts;
    Host host;
    kv::NetworkLock lock(settings, files, clock, prompts, host);
    kv::OwnedSharedBlock block;
    kv::MacroFile macros(settings, block, prompts, clock);
    lock.ReadSyncRecord();
    for (int i = 0; i < adds; ++i) {
        while (lock.FileInUse())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        macros.LoadMacroFile(file);
        kv::MacroRecord rec;
        rec.nickname = "w" + std::to_string(id) + "-" + std::to_string(i);
        rec.activation = 10000;
        rec.text = rec.nickname;
        block.SetMacroCount(block.MacroCount() + 1);
        macros.WriteMacroRecord(kv::MacroFile::kAppend, rec);
        lock.ReleaseSyncFile(true);
    }
    return 0;
}

std::string NewFile(const std::string& dir, const std::string& kvn, const char* name) {
    const std::string file = dir + "/" + name;
    std::system((kvn + " new '" + file + "' >/dev/null").c_str());
    return file;
}

// One row; false when updates were lost. Without Network Mode there is no counter.
bool Print(const char* way, const Outcome& o, int adds, bool network) {
    const int expected = 4 + 2 * adds;
    const bool whole = o.records == static_cast<std::size_t>(expected) && o.extraBytes == 0 &&
                       o.missing == 0 &&
                       (!network || o.counter == static_cast<std::uint32_t>(1 + 2 * adds));
    std::printf("%-40s %8.2f %8zu %8d %7zu %6zu %8s %8s %s\n", way, o.seconds, o.records, expected,
                o.missing, o.extraBytes, network ? std::to_string(o.counter).c_str() : "-",
                network ? std::to_string(1 + 2 * adds).c_str() : "-",
                whole ? "none lost" : "LOST UPDATES");
    return whole;
}

// Two shell loops of `kvn add` on a new file; Network Mode as the profile in `home` says.
Outcome KvnLoops(const std::string& dir, const std::string& home, const std::string& kvn,
                 int adds) {
    const std::string file = NewFile(dir, kvn, "kvn.kvn");
    const std::string script = dir + "/adds.sh";
    std::ofstream(script) << "export KEYVANE_HOME='" << home << "'\ni=0\nwhile [ $i -lt " << adds
                          << " ]; do\n  '" << kvn << "' add '" << file
                          << "' --timed -n \"w$1-$i\" -t x --wait 120 >/dev/null || echo failed\n"
                             "  i=$((i + 1))\ndone\n";
    const auto start = Clock::now();
    std::system(("sh '" + script + "' 0 & sh '" + script + "' 1; wait").c_str());
    const Outcome o = Look(file, adds, start);
    std::filesystem::remove(file);
    std::filesystem::remove(kv::SyncFileName(file));
    return o;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: keyvane_sharing_bench KVN [ADDS] [ROUNDS]\n");
        return 2;
    }
    const std::string kvn = argv[1];
    const int adds = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 248) : 125;
    const int rounds = argc > 3 ? std::max(std::atoi(argv[3]), 1) : 4;
    char tmp[] = "/tmp/keyvane-sharing-bench-XXXXXX";
    const std::string dir = mkdtemp(tmp) ? tmp : "";
    if (dir.empty())
        return 1;
    setenv("KEYVANE_HOME", dir.c_str(), 1);
    std::filesystem::create_directories(dir + "/config");
    std::ofstream(dir + "/config/KVDEF.INI") << "[Network]\nNetwork Mode=Yes\n";

    const std::string local = dir + "/local";
    std::filesystem::create_directories(local + "/config");

    std::printf("Two writers, %d macros each, on one macro file, %d round(s)\n", adds, rounds);
    std::printf("%-40s %8s %8s %8s %7s %6s %8s %8s\n", "way", "seconds", "macros", "expected",
                "missing", "torn", "counter", "expected");
    int lost = 0;
    for (int round = 0; round < rounds; ++round) {
        lost += !Print("kvn add, two shell loops, one machine", KvnLoops(dir, local, kvn, adds),
                       adds, false);
        lost += !Print("kvn add --wait, two loops, Network Mode", KvnLoops(dir, dir, kvn, adds),
                       adds, true);
        for (const bool guarded : {true, false}) {
            const std::string file = NewFile(dir, kvn, guarded ? "guarded.kvn" : "plain.kvn");
            const auto start = Clock::now();
            pid_t children[2];
            for (int id = 0; id < 2; ++id) {
                children[id] = fork();
                if (children[id] == 0)
                    _exit(Writer(file, adds, guarded, id));
            }
            for (const pid_t child : children)
                waitpid(child, nullptr, 0);
            const bool whole =
                Print(guarded ? "two processes, guarded take" : "two processes, read-then-write",
                      Look(file, adds, start), adds, true);
            lost += guarded && !whole; // the plain take is shown to lose updates
            std::filesystem::remove(file);
            std::filesystem::remove(kv::SyncFileName(file));
        }
    }
    std::printf("Each writer added %d macros in all through each way; %d round(s) lost updates "
                "where they must not\n",
                adds * rounds, lost);
    std::filesystem::remove_all(dir);
    return lost > 0 ? 1 : 0;
}
