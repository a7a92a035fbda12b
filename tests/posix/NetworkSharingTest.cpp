// Copies of Keyvane sharing one macro file: the sync record and its guard on real files,
// each copy with its own clock, prompts and reloads.

#include "engine/mainwin/NetworkSharing.h"

#include "engine/core/DateTime.h"
#include "engine/core/MacroFile.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/RecordingPrompts.h"
#include "platform/posix/PosixSyncFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace std::chrono_literals;
using namespace kv;

namespace {

// A share without hard links (CIFS onto FAT, some NAS boxes) refuses every link.
class ShareFiles : public posix::PosixSyncFiles {
public:
    explicit ShareFiles(bool hardLinks) : hardLinks_(hardLinks) {}

protected:
    int Link(const char* from, const char* to) override {
        if (hardLinks_)
            return PosixSyncFiles::Link(from, to);
        errno = EPERM;
        return -1;
    }

private:
    bool hardLinks_;
};

struct Copy : NetworkHost {
    explicit Copy(const std::string& macroFile, bool hardLinks = true) : files(hardLinks) {
        settings.currentFile = macroFile;
        settings.networkMode = true;
    }
    void ReloadMacroFile() override { ++reloads; }
    void HeartbeatTimer(bool on) override { beating = on; }

    // The last message's text, and forgets them all.
    std::string Said() {
        const auto& r = prompts.Records();
        std::string text = r.empty() ? "" : r.back().caption + ": " + r.back().text;
        prompts.Clear();
        return text;
    }

    Settings settings;
    ShareFiles files;
    fake::FakeClock clock;
    fake::RecordingPrompts prompts;
    int reloads = 0;
    bool beating = false;
    NetworkLock lock{settings, files, clock, prompts, *this};
};

class NetworkSharing : public ::testing::Test {
protected:
    std::string Macro() const { return dir.File("work.kvn"); }
    std::string Sync() const { return dir.File("work.MAS"); }
    SyncRecord OnDisk() const {
        const auto b = test::ReadBytes(Sync());
        return *DecodeSyncRecord(std::string(b.begin(), b.end()));
    }
    test::TempDir dir;
};

const std::string kInUse = std::string("Error: ") + kFileInUseText;
const std::string kChanged = std::string("Notice: ") + kFileChangedText;

TEST(SyncRecord, FourteenBytesLittleEndianAndTheNameBesideTheMacroFile) {
    const SyncRecord r{0x01020304, kSyncLocked, 46366.5};
    const std::string b = EncodeSyncRecord(r);
    ASSERT_EQ(b.size(), 14u);
    EXPECT_EQ(b, std::string("\x04\x03\x02\x01\x01\x00\x00\x00\x00\x00\xd0\xa3\xe6\x40", 14));
    EXPECT_EQ(DecodeSyncRecord(b), r);
    EXPECT_EQ(DecodeSyncRecord(b + "extra"), r);
    EXPECT_EQ(DecodeSyncRecord(b.substr(0, 13)), std::nullopt);
    EXPECT_EQ(SyncFileName("/share/team/work.kvn"), "/share/team/work.MAS");
    EXPECT_EQ(SyncFileName("/share/TEAM.KVN"), "/share/TEAM.MAS");
    EXPECT_EQ(SyncFileName("ab"), "MAS");
}

TEST_F(NetworkSharing, WithNetworkModeOffNothingIsReadOrWritten) {
    Copy a(Macro());
    a.settings.networkMode = false;
    a.lock.ReadSyncRecord();
    EXPECT_FALSE(a.lock.FileInUse());
    a.lock.ReleaseSyncFile(true);
    a.lock.SyncTimerTimer();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Two copies through the whole protocol: take, refuse, heartbeat, release with and without
// a change, the changed-file reload, and the takeover of a holder that went silent.
TEST_F(NetworkSharing, TwoCopiesTakeTurnsAndNeverBothHoldTheLock) {
    Copy a(Macro()), b(Macro());
    a.lock.ReadSyncRecord();
    EXPECT_EQ(OnDisk(), (SyncRecord{1, kSyncFree, 0}));
    b.lock.ReadSyncRecord();

    EXPECT_FALSE(a.lock.FileInUse());
    EXPECT_TRUE(a.beating);
    EXPECT_EQ(OnDisk().state, kSyncLocked);
    EXPECT_TRUE(b.lock.FileInUse());
    EXPECT_EQ(b.Said(), kInUse);

    // A's heartbeat keeps the lock alive however long B waits.
    for (int beat = 0; beat < 6; ++beat) {
        a.clock.Advance(30s);
        b.clock.Advance(30s);
        a.lock.NetTimerTimer();
        EXPECT_TRUE(b.lock.FileInUse());
        EXPECT_EQ(b.Said(), kInUse);
    }

    // A cancelled: the lock is free, the counter unchanged; B takes it and changes the file.
    a.lock.ReleaseSyncFile(false);
    EXPECT_FALSE(a.beating);
    EXPECT_EQ(OnDisk().counter, 1u);
    EXPECT_FALSE(b.lock.FileInUse());
    b.lock.ReleaseSyncFile(true);
    EXPECT_EQ(OnDisk(), (SyncRecord{2, kSyncFree, OnDisk().heartbeat}));

    // A's next command reloads and does nothing; its repeat goes on.
    EXPECT_TRUE(a.lock.FileInUse());
    EXPECT_EQ(a.Said(), kChanged);
    EXPECT_EQ(a.reloads, 1);
    EXPECT_FALSE(a.lock.FileInUse());

    // A is ended holding the lock. B is refused until it has watched the same heartbeat for
    // a minute on its own clock, whatever the time of day says; then the lock is freed with
    // the counter raised (A may have written) and B reloads before it changes anything.
    b.lock.ReadSyncRecord(); // B loaded the file A changed last
    EXPECT_TRUE(b.lock.FileInUse());
    b.clock.Advance(59s);
    EXPECT_TRUE(b.lock.FileInUse());
    EXPECT_EQ(b.Said(), kInUse);
    b.clock.Advance(1s);
    EXPECT_TRUE(b.lock.FileInUse());
    EXPECT_EQ(b.Said(), kChanged);
    EXPECT_EQ(b.reloads, 1);
    EXPECT_EQ(OnDisk().counter, 3u);
    EXPECT_EQ(OnDisk().state, kSyncFree);
    EXPECT_FALSE(b.lock.FileInUse());
    EXPECT_TRUE(b.lock.Holding());

    // A refused command's release never frees another copy's lock.
    Copy c(Macro());
    c.lock.ReadSyncRecord();
    EXPECT_TRUE(c.lock.FileInUse());
    c.lock.ReleaseSyncFile(true);
    EXPECT_EQ(OnDisk().state, kSyncLocked);
    EXPECT_EQ(OnDisk().counter, 3u);
}

TEST_F(NetworkSharing, ATornSyncFileIsReportedOnceAndMendedAfterAMinute) {
    Copy a(Macro());
    a.lock.ReadSyncRecord();
    ASSERT_EQ(::truncate(Sync().c_str(), 7), 0); // a crash in the middle of a write
    // Reopening the file says why, once, and never "in use": no command was tried.
    a.lock.ReadSyncRecord();
    EXPECT_NE(a.Said().find("is damaged: it holds 7 of its 14 bytes"), std::string::npos);
    a.lock.ReadSyncRecord();
    EXPECT_EQ(a.Said(), "");
    EXPECT_TRUE(a.lock.FileInUse());
    EXPECT_EQ(a.Said(), kInUse);
    a.clock.Advance(30s);
    EXPECT_TRUE(a.lock.FileInUse());
    EXPECT_EQ(a.Said(), kInUse);
    EXPECT_EQ(test::ReadBytes(Sync()).size(), 7u);
    a.clock.Advance(30s);
    EXPECT_TRUE(a.lock.FileInUse());
    EXPECT_EQ(a.Said(), kChanged);
    EXPECT_EQ(OnDisk().counter, 2u);
    EXPECT_FALSE(a.lock.FileInUse());

    // An unreadable one is no lock to take either.
    a.lock.ReleaseSyncFile(false);
    std::filesystem::remove(Sync());
    std::filesystem::create_directory(Sync());
    EXPECT_TRUE(a.lock.FileInUse());
    EXPECT_NE(a.Said().find("cannot be read"), std::string::npos);
    // Nor is a record whole in length whose state no copy writes.
    std::filesystem::remove(Sync());
    std::ofstream(Sync(), std::ios::binary) << EncodeSyncRecord({5, 3, 0});
    EXPECT_TRUE(a.lock.FileInUse());
    EXPECT_NE(a.Said().find("is damaged: its lock state is 3"), std::string::npos);
}

TEST_F(NetworkSharing, AGuardHeldElsewhereIsWaitedForAndALeftoverOneCleared) {
    Copy a(Macro());
    a.lock.ReadSyncRecord();
    const std::string guard = SyncGuardName(Macro());
    // Another copy in the middle of its read-check-write.
    { std::ofstream(guard) << ""; }
    EXPECT_TRUE(a.lock.FileInUse());
    EXPECT_EQ(a.Said(), kInUse);
    EXPECT_FALSE(a.lock.Holding());
    // The same guard an hour old: its copy died holding it.
    const utimbuf old{::time(nullptr) - 3600, ::time(nullptr) - 3600};
    ASSERT_EQ(::utime(guard.c_str(), &old), 0);
    EXPECT_FALSE(a.lock.FileInUse());
    a.lock.ReleaseSyncFile(true);
    EXPECT_FALSE(std::filesystem::exists(guard));
    // Nothing but the two files is left beside the macro file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(NetworkSharing, AutoSyncReloadsEverySyncMinutesButNotWhileHoldingTheLock) {
    Copy a(Macro());
    a.settings.syncMinutes = 2;
    a.lock.ReadSyncRecord();
    a.lock.SyncTimerTimer();
    EXPECT_EQ(a.reloads, 0);
    a.lock.SyncTimerTimer();
    EXPECT_EQ(a.reloads, 1);
    ASSERT_FALSE(a.lock.FileInUse());
    a.lock.SyncTimerTimer();
    a.lock.SyncTimerTimer();
    EXPECT_EQ(a.reloads, 1);
    a.lock.ReleaseSyncFile(false);
    a.settings.autoSync = false;
    for (int i = 0; i < 5; ++i)
        a.lock.SyncTimerTimer();
    EXPECT_EQ(a.reloads, 1);
}

// Copies in separate processes all try at the same instant: exactly one takes the lock,
// with hard links and on a share without them.
TEST_F(NetworkSharing, OfEightProcessesStartingAtOnceExactlyOneTakesTheLock) {
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "hard links" : "no hard links");
        std::filesystem::remove(Sync());
        {
            Copy first(Macro(), hardLinks);
            first.lock.ReadSyncRecord();
        }
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 8; ++i) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(go[1]);
                Copy copy(Macro(), hardLinks);
                copy.lock.ReadSyncRecord();
                char c;
                (void)::read(go[0], &c, 1); // every child starts when the pipe closes
                ::_exit(copy.lock.FileInUse() ? 1 : 0);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);
        int took = 0;
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            took += WEXITSTATUS(status) == 0 ? 1 : 0;
        }
        EXPECT_EQ(took, 1);
        EXPECT_EQ(OnDisk().state, kSyncLocked);
        EXPECT_FALSE(std::filesystem::exists(SyncGuardName(Macro())));
    }
}

// The sync file made where none is, and the guard taken and given back, with hard links and
// on a share that refuses them.
TEST_F(NetworkSharing, TheFilesWorkWithAndWithoutHardLinks) {
    const std::string guard = SyncGuardName(Macro());
    const std::string mine = EncodeSyncRecord({1, kSyncFree, 0});
    const std::string theirs = EncodeSyncRecord({7, kSyncLocked, 46000});
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "hard links" : "no hard links");
        std::filesystem::remove(Sync());
        ShareFiles files(hardLinks);
        std::string error;
        // Another copy made it, and took its lock, after we found none: it stays. It is as
        // readable as the macro file, whatever the umask of the copy that made it.
        test::WriteBytes(Macro(), {});
        std::filesystem::permissions(Macro(), std::filesystem::perms(0644));
        const mode_t umask = ::umask(077);
        EXPECT_EQ(files.CreateRecord(Sync(), theirs, Macro(), &error), SyncFiles::Create::Made);
        ::umask(umask);
        EXPECT_EQ(files.CreateRecord(Sync(), mine, Macro(), &error), SyncFiles::Create::Exists);
        const auto bytes = test::ReadBytes(Sync());
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), theirs);
        EXPECT_EQ(std::filesystem::status(Sync()).permissions(), std::filesystem::perms(0644));
        std::filesystem::remove(Macro());

        ASSERT_TRUE(files.Guard(guard, &error)) << error;
        files.Unguard(guard);
        EXPECT_FALSE(std::filesystem::exists(guard));

        // Ours was taken for left over and another copy holds a new one: that one stays.
        ASSERT_TRUE(files.Guard(guard, &error)) << error;
        std::filesystem::remove(guard);
        { std::ofstream(guard) << "theirs"; }
        files.Unguard(guard);
        EXPECT_TRUE(std::filesystem::exists(guard));
        std::filesystem::remove(guard);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// A command begun while this copy holds the lock (an activation during a capture) shares
// it: its release leaves the lock held, and the last release raises the counter once.
TEST_F(NetworkSharing, NestedTakesKeepTheLockUntilTheLastRelease) {
    Copy a(Macro()), b(Macro());
    a.lock.ReadSyncRecord();
    b.lock.ReadSyncRecord();
    ASSERT_FALSE(a.lock.FileInUse()); // the capture
    for (const bool changed : {true, false}) {
        EXPECT_FALSE(a.lock.FileInUse());
        a.lock.ReleaseSyncFile(changed);
        EXPECT_TRUE(a.lock.Holding());
        EXPECT_TRUE(a.beating);
        EXPECT_EQ(OnDisk(), (SyncRecord{1, kSyncLocked, OnDisk().heartbeat}));
        EXPECT_TRUE(b.lock.FileInUse());
        EXPECT_EQ(b.Said(), kInUse);
    }
    EXPECT_EQ(a.Said(), "");
    a.lock.ReleaseSyncFile(false);
    EXPECT_FALSE(a.beating);
    EXPECT_EQ(OnDisk().state, kSyncFree);
    EXPECT_EQ(OnDisk().counter, 2u);
    a.lock.ReleaseSyncFile(true); // one release too many frees nothing more
    EXPECT_EQ(OnDisk().counter, 2u);
}

// A holder that was asleep for more than a minute finds its lock taken over: its heartbeat,
// its change of the macro file and its release leave both files as they were, the refused
// change is reported and the list reloaded, and its next command reloads first.
TEST_F(NetworkSharing, AHolderThatWokeUpTakenOverWritesNothing) {
    struct Row {
        const char* what;
        bool otherHolds; // the copy that took over took the lock for itself too
        bool beat;       // the sleeper's heartbeat comes first, else its release
    };
    for (const Row& row :
         {Row{"beat, lock freed", false, true}, Row{"beat, lock held", true, true},
          Row{"release, lock freed", false, false}, Row{"release, lock held", true, false}}) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(Sync());
        Copy a(Macro()), b(Macro());
        OwnedSharedBlock block;
        MacroFile file(a.settings, block, a.prompts, a.clock);
        file.mayWrite = [&] { return a.lock.MayWrite(); };
        test::WriteBytes(Macro(), std::vector<unsigned char>(kRecordSize, 0));
        a.lock.ReadSyncRecord();
        b.lock.ReadSyncRecord();
        ASSERT_FALSE(a.lock.FileInUse());
        EXPECT_TRUE(file.SetMacroActive(1, true));
        const auto macro = test::ReadBytes(Macro());
        EXPECT_TRUE(b.lock.FileInUse());
        b.clock.Advance(1min);
        EXPECT_TRUE(b.lock.FileInUse());
        EXPECT_EQ(b.Said(), kChanged);
        if (row.otherHolds) {
            ASSERT_FALSE(b.lock.FileInUse());
        }
        const SyncRecord taken = OnDisk();

        a.clock.Advance(2h);
        if (row.beat)
            a.lock.NetTimerTimer();
        EXPECT_FALSE(file.SetMacroActive(1, false));
        EXPECT_EQ(a.Said(), std::string("Error: ") + kLockTakenOverText);
        EXPECT_EQ(test::ReadBytes(Macro()), macro);
        EXPECT_EQ(a.reloads, 0);
        a.lock.ReleaseSyncFile(true);
        EXPECT_EQ(a.reloads, 1);
        EXPECT_EQ(OnDisk(), taken);
        EXPECT_FALSE(a.lock.Holding());
        EXPECT_FALSE(a.beating);
        EXPECT_TRUE(a.lock.FileInUse());
        EXPECT_EQ(a.Said(), row.otherHolds ? kInUse : kChanged);
    }
}

// The lock stays with the file it was taken for: another file opened while it is held (a
// capture holds it to its end) gets neither its heartbeat nor its release.
TEST_F(NetworkSharing, TheLockBeatsAndIsFreedOnTheFileItWasTakenFor) {
    Copy a(Macro());
    a.lock.ReadSyncRecord();
    ASSERT_FALSE(a.lock.FileInUse());
    const std::string other = dir.File("other.kvn");
    a.settings.currentFile = other;
    a.lock.ReadSyncRecord();
    a.clock.Advance(30s);
    a.lock.NetTimerTimer();
    EXPECT_EQ(OnDisk(), (SyncRecord{1, kSyncLocked, ToDayCount(a.clock.Now())}));
    a.lock.ReleaseSyncFile(true);
    EXPECT_EQ(OnDisk().counter, 2u);
    EXPECT_EQ(OnDisk().state, kSyncFree);
    const auto bytes = test::ReadBytes(SyncFileName(other));
    const SyncRecord untouched = *DecodeSyncRecord(std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(untouched.counter, 1u);
    EXPECT_EQ(untouched.state, kSyncFree);
    // The file open now is the version loaded: no reload before its first change.
    EXPECT_FALSE(a.lock.FileInUse());
    EXPECT_EQ(a.reloads, 0);
}

// The silent holder is timed on the monotonic clock: the time of day may jump either way.
TEST_F(NetworkSharing, TakeoverCountsOnlyTheTimeWatched) {
    struct Row {
        std::chrono::milliseconds wall, watched;
        bool takesOver;
    };
    for (const Row& row : {Row{2h, 30s, false}, Row{-2h, 30s, false}, Row{-2h, 1min, true}}) {
        SCOPED_TRACE(std::to_string(row.wall.count()) + " ms of day, " +
                     std::to_string(row.watched.count()) + " ms watched");
        std::filesystem::remove(Sync());
        Copy a(Macro()), b(Macro());
        a.lock.ReadSyncRecord();
        b.lock.ReadSyncRecord();
        ASSERT_FALSE(a.lock.FileInUse());
        EXPECT_TRUE(b.lock.FileInUse());
        b.clock.AdvanceWall(row.wall);
        b.clock.AdvanceTicks(row.watched);
        EXPECT_TRUE(b.lock.FileInUse());
        EXPECT_EQ(b.Said(), row.takesOver ? kChanged : kInUse);
    }
}

} // namespace
