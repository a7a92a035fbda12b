// keyvane_kill_bench: changes of a macro file killed at random moments. Each round starts
// a change in a process of its own (`kvn add`, a removal through the engine, an import of
// three macros through the engine), sends it SIGKILL after a random delay, and checks the
// file: it loads, it holds whole records only, and its macros are either the set before the
// change or the set after it. Kills that land after the change finished are counted apart:
// such a change must have left the new set. Temporary files of killed changes are left for
// the next change to remove, and none may remain after the last load.
//
//   keyvane_kill_bench KVN [ROUNDS]     exit status 1 when a file was damaged

#include "engine/core/MacroFile.h"
#include "platform/fake/RecordingPrompts.h"
#include "platform/posix/PosixChangeLock.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/SystemClock.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Engine {
    explicit Engine(const std::string& path) {
        settings.currentFile = path;
        file.SetChangeLock(&lock);
        file.SetDurableFiles(&durable);
        file.LoadMacroFile(path);
    }
    kv::Settings settings;
    kv::OwnedSharedBlock block;
    kv::fake::RecordingPrompts prompts;
    kv::posix::SystemClock clock;
    kv::posix::PosixChangeLock lock;
    kv::posix::PosixDurableFiles durable;
    kv::MacroFile file{settings, block, prompts, clock};
};

std::vector<std::string> Names(const std::string& path) {
    std::vector<std::string> names;
    for (const kv::MacroRecord& r : kv::ScanMacroFile(path).records)
        names.push_back(r.nickname);
    return names;
}

kv::MacroRecord Macro(const std::string& nick) {
    kv::MacroRecord r;
    r.nickname = nick;
    r.activation = 10000;
    r.text = nick;
    return r;
}

enum class Change { KvnAdd, Remove, Import };
const char* Name(Change c) {
    return c == Change::KvnAdd ? "kvn add" : c == Change::Remove ? "remove" : "import of 3";
}

// The change, in the child process.
[[noreturn]] void Run(Change change, const std::string& kvn, const std::string& path, int round) {
    if (change == Change::KvnAdd) {
        const std::string nick = "k" + std::to_string(round);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(kvn.c_str(), kvn.c_str(), "add", path.c_str(), "-n", nick.c_str(), "--timed", "-t",
              "x", static_cast<char*>(nullptr));
        _exit(127);
    }
    Engine e(path);
    if (change == Change::Remove)
        e.file.DeleteMacroRecord(e.block.MacroCount());
    else
        e.file.AppendMacroRecords({Macro("i" + std::to_string(round) + "a"),
                                   Macro("i" + std::to_string(round) + "b"),
                                   Macro("i" + std::to_string(round) + "c")});
    _exit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: keyvane_kill_bench KVN [ROUNDS]\n");
        return 2;
    }
    const std::string kvn = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    char tmp[] = "/tmp/keyvane-kill-bench-XXXXXX";
    if (!mkdtemp(tmp))
        return 1;
    const std::string dir = tmp;
    setenv("KEYVANE_HOME", dir.c_str(), 1);
    const std::string path = dir + "/work.kvn";
    {
        Engine e(path); // the file with its SYSTEM macros
        for (int i = 0; i < 20; ++i)
            e.file.AppendMacroRecords({Macro("start" + std::to_string(i))});
    }
    const std::string start = dir + "/start.kvn";
    std::filesystem::copy_file(path, start);
    std::mt19937 random{std::random_device{}()};
    struct Counts {
        int before = 0, after = 0, damaged = 0;
        int killedRunning = 0, finished = 0; // where the kill landed
    } counts[3];
    int roundsWithLeftovers = 0;
    const auto temporaryFiles = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            n += entry.path().filename().string().find(".new-") != std::string::npos;
        return n;
    };
    for (int round = 0; round < rounds; ++round) {
        const auto change = static_cast<Change>(round % 3);
        // The file starts over now and then, so it never fills up.
        if (round % 60 == 0)
            std::filesystem::copy_file(start, path,
                                       std::filesystem::copy_options::overwrite_existing);
        const std::vector<std::string> before = Names(path);
        const pid_t child = fork();
        if (child == 0)
            Run(change, kvn, path, round);
        // A change takes a few milliseconds (kvn also starts up): the kill lands anywhere in
        // it, or after it.
        const unsigned span = change == Change::KvnAdd ? 40000 : 6000;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % span));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        Counts& c = counts[static_cast<int>(change)];
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ++(killed ? c.killedRunning : c.finished);
        std::vector<std::string> now;
        try {
            now = Names(path);
        } catch (const std::exception&) {
            ++c.damaged;
            continue;
        }
        const bool whole = std::filesystem::file_size(path) % kv::kRecordSize == 0;
        std::vector<std::string> expected = before;
        if (change == Change::KvnAdd)
            expected.push_back("k" + std::to_string(round));
        else if (change == Change::Remove)
            expected.pop_back();
        else
            for (const char* s : {"a", "b", "c"})
                expected.push_back("i" + std::to_string(round) + s);
        // A change that finished (or failed) before the kill has no excuse for the old set.
        if (whole && now == before && !finished)
            ++c.before;
        else if (whole && now == expected)
            ++c.after;
        else
            ++c.damaged;
        // Leftovers of killed writers, their temporary files, go with the next change.
        roundsWithLeftovers += temporaryFiles() > 0;
    }
    {
        const Engine last(path); // removes what the last kills left
    }
    const int remaining = temporaryFiles();
    std::printf("%d changes of a macro file, each killed (SIGKILL) at a random moment\n", rounds);
    std::printf("%-12s %8s %8s %8s %14s %14s\n", "change", "old set", "new set", "damaged",
                "killed running", "done before");
    int damaged = 0;
    for (int i = 0; i < 3; ++i) {
        std::printf("%-12s %8d %8d %8d %14d %14d\n", Name(static_cast<Change>(i)), counts[i].before,
                    counts[i].after, counts[i].damaged, counts[i].killedRunning,
                    counts[i].finished);
        damaged += counts[i].damaged;
    }
    std::printf("rounds that left temporary files: %d; files left after the last load: %d\n",
                roundsWithLeftovers, remaining);
    damaged += remaining;
    std::filesystem::remove_all(dir);
    return damaged == 0 ? 0 : 1;
}
