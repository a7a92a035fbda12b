// Several programs on one machine changing one macro file: the change lock beside it, and
// MacroFile working from the file as it is under the lock.

#include "engine/core/MacroFile.h"
#include "engine/mainwin/ImportExport.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/RecordingPrompts.h"
#include "platform/posix/PosixChangeLock.h"
#include "support/MacroFileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace kv;

namespace {

// One program's view of the file: its own tables, loaded when it started.
struct Program {
    explicit Program(const std::string& path, std::chrono::milliseconds patience = 2s)
        : lock(patience) {
        settings.currentFile = path;
        file.SetChangeLock(&lock);
        file.changedHere = [this] { ++changes; };
        file.LoadMacroFile(path);
    }
    bool Append(const std::string& nick) {
        MacroRecord r;
        r.nickname = nick;
        r.activation = 10000;
        block.SetMacroCount(block.MacroCount() + 1);
        return file.WriteMacroRecord(MacroFile::kAppend, r);
    }
    Settings settings;
    OwnedSharedBlock block;
    fake::RecordingPrompts prompts;
    fake::FakeClock clock;
    posix::PosixChangeLock lock;
    MacroFile file{settings, block, prompts, clock};
    int changes = 0;
};

std::vector<std::string> Nicknames(const std::string& path) {
    std::vector<std::string> names;
    for (const MacroRecord& r : ScanMacroFile(path).records)
        names.push_back(r.nickname);
    return names;
}

TEST(ChangeLock, AProgramWithAnOldListAppendsAfterWhatOthersAddedAndRemovesFromTheFileAsItIs) {
    test::TempDir dir;
    const std::string path = dir.File("work.kvn");
    Program keyvane(path); // made the file and its four SYSTEM macros
    Program script(path);
    ASSERT_TRUE(script.Append("Script 1"));
    ASSERT_TRUE(script.Append("Script 2"));
    // Keyvane's list still ends at 4: its macro goes after the script's, and its tables
    // follow the whole file.
    ASSERT_TRUE(keyvane.Append("Keyvane"));
    EXPECT_EQ(keyvane.file.LastWrittenPlace(), 7);
    EXPECT_EQ(keyvane.block.MacroCount(), 7);
    EXPECT_EQ(keyvane.settings.names.nickname[5], "Script 1");
    ASSERT_TRUE(script.Append("Script 3"));
    ASSERT_TRUE(keyvane.file.DeleteMacroRecord(5));
    EXPECT_EQ(Nicknames(path),
              (std::vector<std::string>{"Activate Keyvane", "Start / Stop Capture", "Resume Pause",
                                        "Menu of Macros for Top Most Window", "Script 2", "Keyvane",
                                        "Script 3"}));
    // Each change of its own was told: the new file, its four SYSTEM macros, the append and
    // the removal (the reload between wrote nothing).
    EXPECT_EQ(keyvane.changes, 7);
}

TEST(ChangeLock, AChangeWaitsForAnotherProgramsAndGivesUpOnOneThatNeverEnds) {
    test::TempDir dir;
    const std::string path = dir.File("work.kvn");
    Program first(path, 300ms);
    posix::PosixChangeLock other;
    std::string error;
    ASSERT_TRUE(other.Lock(path, &error)) << error;
    // Held for a moment by another process: the change waits and goes on.
    const pid_t child = ::fork();
    if (child == 0) {
        posix::PosixChangeLock holder;
        holder.Lock(path, nullptr);
        ::usleep(150 * 1000);
        ::_exit(0);
    }
    other.Unlock();
    ::usleep(50 * 1000);
    EXPECT_TRUE(first.Append("After the wait"));
    ::waitpid(child, nullptr, 0);
    // Held for good: the change is refused with a message, the file unchanged.
    ASSERT_TRUE(other.Lock(path, &error));
    const auto before = test::ReadBytes(path);
    EXPECT_FALSE(first.Append("Never"));
    ASSERT_FALSE(first.prompts.Records().empty());
    EXPECT_NE(first.prompts.Records().back().text.find("cannot be changed now"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_FALSE(first.file.SetMacroActive(1, false));
    EXPECT_FALSE(first.file.DeleteMacroRecord(1));
    EXPECT_EQ(test::ReadBytes(path), before);
}

// The lock file another user made, which this user may only read: the lock is still taken,
// and still keeps the other user out.
TEST(ChangeLock, AnotherUsersLockFileIsLockedThroughAReadOnlyOpening) {
    test::TempDir dir;
    const std::string path = dir.File("work.kvn");
    Program made(path); // made the lock file too, as this user
    ::chmod(dir.Path().c_str(), 0777);
    ::chmod(path.c_str(), 0666);
    ::chmod(posix::ChangeLockName(path).c_str(), 0444); // even the owner, if not root, reads only
    posix::PosixChangeLock mine(0ms);
    const pid_t child = ::fork();
    if (child == 0) {
        // root opens anything: the other user is nobody then.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        posix::PosixChangeLock theirs(0ms);
        if (!theirs.Lock(path, nullptr))
            ::_exit(1);
        ::usleep(300 * 1000);
        ::_exit(0);
    }
    ::usleep(100 * 1000);
    std::string error;
    EXPECT_FALSE(mine.Lock(path, &error)) << "the other user holds it";
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(mine.Lock(path, &error)) << error;
}

// An export over a macro file another program is changing waits for its change lock, and
// gives up with a message, the file untouched, when the change never ends.
TEST(ChangeLock, AnExportReplacesAnExistingMacroFileOnlyUnderItsLock) {
    test::TempDir dir;
    const std::string from = dir.File("from.kvn");
    const std::string to = dir.File("to.kvn");
    Program source(from);
    ASSERT_TRUE(source.Append("Exported"));
    Program target(to);
    posix::PosixChangeLock holder, exportLock(0ms);
    ASSERT_TRUE(holder.Lock(to, nullptr));
    const auto before = test::ReadBytes(to);
    const auto refused = ExportMacros(from, {5}, to, nullptr, &exportLock);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("cannot be replaced now"), std::string::npos) << *refused;
    EXPECT_EQ(test::ReadBytes(to), before);
    holder.Unlock();
    EXPECT_EQ(ExportMacros(from, {5}, to, nullptr, &exportLock), std::nullopt);
    EXPECT_EQ(Nicknames(to), std::vector<std::string>{"Exported"});
    EXPECT_TRUE(holder.Lock(to, nullptr)) << "the export let go of the lock";
}

// Keyvane may open the file through a link and kvn by its own name (or the other way
// round): both hold the one lock beside the file itself.
TEST(ChangeLock, ALinkAndTheFileItNamesShareOneLock) {
    test::TempDir dir;
    const std::string real = dir.File("work.kvn");
    const std::string link = dir.File("link.kvn");
    Program made(real);
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    EXPECT_EQ(posix::ChangeLockName(link), posix::ChangeLockName(real));
    const struct {
        const std::string& first;
        const std::string& second;
    } cases[] = {{link, real}, {real, link}, {link, link}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + " then " + c.second);
        posix::PosixChangeLock holder(0ms), other(0ms);
        std::string error;
        ASSERT_TRUE(holder.Lock(c.first, &error)) << error;
        EXPECT_FALSE(other.Lock(c.second, &error));
        EXPECT_NE(error.find("another program"), std::string::npos) << error;
        holder.Unlock();
        EXPECT_TRUE(other.Lock(c.second, &error)) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(link + ".lock"));
}

} // namespace
