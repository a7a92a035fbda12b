// keyvane_sharing_bench: two writers changing one shared macro file at once, in Network
// Mode. First two shell loops of `kvn add --wait`, as two users' scripts would run; then the
// same protocol in two processes of this program, once with the guarded take of the lock
// and once with the plain read-then-write take, to show what the guard prevents. Each
// writer adds ADDS macros; afterwards the file must hold every one, whole, and the change
// counter must have risen by exactly the number of changes.
//
//   keyvane_sharing_bench KVN [ADDS]     (ADDS at most 248: a file holds 500 macros)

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
    std::uint32_t counter = 0;
    double seconds = 0;
};

Outcome Look(const std::string& file, Clock::time_point start) {
    Outcome o;
    o.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto size = std::filesystem::file_size(file);
    o.records = size / kv::kRecordSize;
    o.extraBytes = size % kv::kRecordSize;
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

void Print(const char* way, const Outcome& o, int adds) {
    const int expected = 4 + 2 * adds;
    std::printf("%-34s %8.2f %8zu %8d %6zu %8u %8d %s\n", way, o.seconds, o.records, expected,
                o.extraBytes, o.counter, 1 + 2 * adds,
                o.records == static_cast<std::size_t>(expected) && o.extraBytes == 0 &&
                        o.counter == static_cast<std::uint32_t>(1 + 2 * adds)
                    ? "none lost"
                    : "LOST UPDATES");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: keyvane_sharing_bench KVN [ADDS]\n");
        return 2;
    }
    const std::string kvn = argv[1];
    const int adds = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 248) : 248;
    char tmp[] = "/tmp/keyvane-sharing-bench-XXXXXX";
    const std::string dir = mkdtemp(tmp) ? tmp : "";
    if (dir.empty())
        return 1;
    setenv("KEYVANE_HOME", dir.c_str(), 1);
    std::filesystem::create_directories(dir + "/config");
    std::ofstream(dir + "/config/KVDEF.INI") << "[Network]\nNetwork Mode=Yes\n";

    std::printf("Two writers, %d macros each, on one shared macro file\n", adds);
    std::printf("%-34s %8s %8s %8s %6s %8s %8s\n", "way", "seconds", "macros", "expected", "torn",
                "counter", "expected");

    // Two users' scripts: kvn add in two shell loops.
    {
        const std::string file = NewFile(dir, kvn, "kvn.kvn");
        const std::string script = dir + "/adds.sh";
        std::ofstream(script) << "i=0\nwhile [ $i -lt " << adds << " ]; do\n  '" << kvn << "' add '"
                              << file
                              << "' --timed -t x --wait 120 >/dev/null || echo failed\n"
                                 "  i=$((i + 1))\ndone\n";
        const auto start = Clock::now();
        std::system(("sh '" + script + "' & sh '" + script + "'; wait").c_str());
        Print("kvn add, two shell loops", Look(file, start), adds);
    }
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
        Print(guarded ? "two processes, guarded take" : "two processes, read-then-write take",
              Look(file, start), adds);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
