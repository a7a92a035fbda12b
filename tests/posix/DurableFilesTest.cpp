// Whole-file replacement on disk: where a share refuses the rename, the journal that keeps
// a kill from tearing the file; what interrupted changes leave beside a macro file; exports
// never written through a planted link; files opened to be read never waited on.

#include "engine/core/MacroFile.h"
#include "engine/core/SettingsFile.h"
#include "engine/mainwin/ImportExport.h"
#include "engine/mainwin/NetworkSharing.h"
#include "engine/remap/KeyRemapper.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/RecordingPrompts.h"
#include "platform/posix/PosixChangeLock.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/PosixSyncFiles.h"
#include "support/MacroFileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;
namespace fs = std::filesystem;

namespace {

// A share that refuses to rename over the file, and a kill that lands while the file is
// written over, after `killAfter` bytes.
class RefusingShare : public posix::PosixDurableFiles {
public:
    int renameError = EBUSY;
    long killAfter = -1; // never killed

protected:
    int RenameOver(const std::string& temp, const std::string& path) override {
        return renameError != 0 ? renameError : PosixDurableFiles::RenameOver(temp, path);
    }
    bool WriteInPlace(int fd, std::string_view bytes) override {
        if (killAfter < 0)
            return PosixDurableFiles::WriteInPlace(fd, bytes);
        const auto n = std::min(static_cast<std::size_t>(killAfter), bytes.size());
        if (::pwrite(fd, bytes.data(), n, 0) != static_cast<ssize_t>(n))
            ::_exit(2);
        ::_exit(0);
    }
};

// Runs `change` in a child on a share that refuses the rename and kills the child after
// `killAfter` bytes written in place, leaving the journal of `path` behind.
void KilledInPlace(const std::string& path, long killAfter,
                   const std::function<void(DurableFiles&)>& change) {
    const pid_t child = ::fork();
    if (child == 0) {
        RefusingShare share;
        share.killAfter = killAfter;
        change(share);
        ::_exit(1); // never reached: the kill lands first
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(fs::exists(posix::JournalName(path)));
}

struct Program {
    explicit Program(const std::string& path, posix::PosixDurableFiles& disk) {
        settings.currentFile = path;
        file.SetChangeLock(&lock);
        file.SetDurableFiles(&disk);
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
    posix::PosixChangeLock lock{std::chrono::milliseconds(500)};
    MacroFile file{settings, block, prompts, clock};
};

std::vector<std::string> Names(const std::string& path) {
    std::vector<std::string> names;
    for (const MacroRecord& r : ScanMacroFile(path).records)
        names.push_back(r.nickname);
    return names;
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Text(const std::string& path) {
    const auto bytes = test::ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(DurableFiles, ARefusedRenameWritesInPlaceThroughAJournalAndOtherFailuresChangeNothing) {
    const struct {
        int renameError;
        bool replaced;
    } cases[] = {{EBUSY, true},   {EACCES, true}, {EPERM, true},
                 {ETXTBSY, true}, {EXDEV, false}, {EIO, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.renameError));
        test::TempDir dir;
        const std::string file = dir.File("work.kvn");
        test::WriteBytes(file, {'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'});
        const ino_t inode = Inode(file);
        RefusingShare share;
        share.renameError = c.renameError;
        std::string error;
        EXPECT_EQ(share.ReplaceWhole(file, "new", &error), c.replaced) << error;
        EXPECT_EQ(Text(file), c.replaced ? "new" : "old bytes");
        EXPECT_EQ(Inode(file), inode); // the same file, written over
        // Neither the journal nor the temporary file stays.
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"work.kvn"});
    }
}

// A file made only where there is none (a remap file seen for the first time) never
// replaces the one another program made first, and leaves nothing beside it.
TEST(DurableFiles, CreateWholeMakesTheFileOnlyWhereThereIsNone) {
    test::TempDir dir;
    const std::string file = dir.File("work.KVS");
    posix::PosixDurableFiles disk;
    std::string error;
    EXPECT_TRUE(disk.CreateWhole(file, "first", &error)) << error;
    EXPECT_FALSE(disk.CreateWhole(file, "second", &error));
    EXPECT_EQ(Text(file), "first");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"work.KVS"});
}

// Where no file can be made beside it, the file is never written over unprotected.
TEST(DurableFiles, NoTemporaryFileMeansAnErrorAndTheFileUntouched) {
    test::TempDir dir;
    const std::string file = dir.File("work.kvn");
    test::WriteBytes(file, {'o', 'l', 'd'});
    ::chmod(file.c_str(), 0666);
    ::chmod(dir.Path().c_str(), 0555);
    // root writes to any folder: the replacement runs as another user then.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        std::string error;
        const bool replaced = posix::PosixDurableFiles().ReplaceWhole(file, "new", &error);
        ::_exit(!replaced && error.find("Permission denied") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Text(file), "old");
}

// A change is killed on a share that refuses the rename; the next load or change of the
// file finishes it from a whole journal, or drops a journal that is not whole.
TEST(DurableFiles, AJournalLeftByAKillIsFinishedWhenWholeAndDroppedOtherwise) {
    const std::vector<std::string> old = {"Activate Keyvane",
                                          "Start / Stop Capture",
                                          "Resume Pause",
                                          "Menu of Macros for Top Most Window",
                                          "A",
                                          "B",
                                          "C"};
    std::vector<std::string> removed = old;
    removed.erase(removed.begin() + 4);
    const std::function<void(const std::string&)> keep = [](const std::string&) {};
    const auto cut = [](const std::string& j) { fs::resize_file(j, fs::file_size(j) - 1); };
    const auto noTrailer = [](const std::string& j) { fs::resize_file(j, 6 * kRecordSize); };
    const auto flip = [](const std::string& j) {
        auto bytes = test::ReadBytes(j);
        bytes[100] ^= 1;
        test::WriteBytes(j, bytes);
    };
    const struct {
        const char* what;
        long killAfter; // bytes written over the file before the kill
        std::function<void(const std::string&)> damage;
        bool viaChange; // found by the next change rather than the next load
        std::vector<std::string> expected;
    } cases[] = {
        {"killed halfway through the file", 4 * kRecordSize + 2000, keep, false, removed},
        {"killed before writing over it", 0, keep, false, removed},
        {"found by the next change", 4 * kRecordSize + 2000, keep, true, removed},
        {"journal cut short", 0, cut, false, old},
        {"journal without its trailer", 0, noTrailer, false, old},
        {"journal damaged", 0, flip, true, old},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.File("work.kvn");
        posix::PosixDurableFiles disk;
        auto other = std::make_unique<Program>(path, disk);
        for (const char* nick : {"A", "B", "C"})
            ASSERT_TRUE(other->Append(nick));
        ASSERT_NO_FATAL_FAILURE(KilledInPlace(path, c.killAfter, [&](DurableFiles& share) {
            Program p(path, static_cast<RefusingShare&>(share));
            p.file.DeleteMacroRecord(5);
        }));
        const std::string journal = posix::JournalName(path);
        c.damage(journal);

        std::vector<std::string> expected = c.expected;
        if (c.viaChange) {
            ASSERT_TRUE(other->Append("D"));
            expected.push_back("D");
        } else {
            other = std::make_unique<Program>(path, disk);
            EXPECT_EQ(other->block.MacroCount(), static_cast<int>(expected.size()));
        }
        EXPECT_EQ(Names(path), expected);
        EXPECT_EQ(fs::file_size(path), expected.size() * kRecordSize);
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_TRUE(other->prompts.Records().empty());
    }
}

// The same kill while the profile or a remap file is saved: Keyvane's start-up and the next
// load of the remap file finish the save before they read, and a later save that renames
// never leaves a journal that could bring the older bytes back.
TEST(DurableFiles, AKilledSaveOfTheProfileRemapOrSyncFileIsFinishedBeforeItIsRead) {
    RemapTable remapped = DefaultRemapTable();
    remapped[0] = 'z';
    const struct {
        const char* what;
        const char* name;
        std::function<void(const std::string&, DurableFiles&, bool)> save; // old or new
        std::function<bool(const std::string&, posix::PosixDurableFiles&)> readsNew;
    } cases[] = {
        {"profile", "KVDEF.INI",
         [](const std::string& path, DurableFiles& disk, bool isNew) {
             Settings s;
             s.mainWidth = isNew ? 777 : 640;
             WriteSettingsFile(path, s, &disk);
         },
         [](const std::string& path, posix::PosixDurableFiles& disk) {
             Settings s;
             EXPECT_EQ(ReadSettingsFileAtStart(path, path + ".kvn", s, disk), "");
             return s.mainWidth == 777;
         }},
        {"remap file", "work.KVS",
         [&](const std::string& path, DurableFiles& disk, bool isNew) {
             WriteRemapFile(path, isNew ? remapped : DefaultRemapTable(), &disk);
         },
         [&](const std::string& path, posix::PosixDurableFiles& disk) {
             OwnedSwapBlock block;
             KeyRemapper(block, &disk).GetSwapFile(path.substr(0, path.size() - 3) + "kvn");
             return block.Table() == remapped;
         }},
        {"sync file", "work.MAS",
         [](const std::string& path, DurableFiles& disk, bool isNew) {
             disk.ReplaceWhole(path, EncodeSyncRecord({isNew ? 9u : 1u, 2, 46366.5}), nullptr);
         },
         [](const std::string& path, posix::PosixDurableFiles&) {
             // Read as every copy reads it: under the guard.
             posix::PosixSyncFiles files;
             std::string bytes;
             EXPECT_TRUE(files.Guard(path + ".guard", nullptr));
             files.ReadRecord(path, bytes, nullptr);
             files.Unguard(path + ".guard");
             const auto record = DecodeSyncRecord(bytes);
             return record && record->counter == 9;
         }},
    };
    for (const auto& c : cases) {
        for (const long killAfter : {0L, 40L}) {
            SCOPED_TRACE(std::string(c.what) + ", killed after " + std::to_string(killAfter));
            test::TempDir dir;
            const std::string path = dir.File(c.name);
            posix::PosixDurableFiles disk;
            c.save(path, disk, false);
            ASSERT_NO_FATAL_FAILURE(KilledInPlace(
                path, killAfter, [&](DurableFiles& share) { c.save(path, share, true); }));
            const std::string journal = posix::JournalName(path);
            // A copy of the journal, for after a later save.
            fs::copy_file(journal, path + ".saved");
            EXPECT_TRUE(c.readsNew(path, disk));
            EXPECT_FALSE(fs::exists(journal));

            fs::rename(path + ".saved", journal);
            c.save(path, disk, false);
            EXPECT_FALSE(fs::exists(journal));
            EXPECT_FALSE(c.readsNew(path, disk));
        }
    }
}

// Temporary files that killed changes left are removed, and only those: never a name that
// merely looks like one, another file's, or a link.
TEST(DurableFiles, StaleTemporaryFilesGoWhenTheFileIsLoadedOrChanged) {
    for (const bool viaChange : {false, true}) {
        SCOPED_TRACE(viaChange ? "change" : "load");
        test::TempDir dir;
        const std::string path = dir.File("work.kvn");
        posix::PosixDurableFiles disk;
        Program keyvane(path, disk);
        const std::vector<std::string> ours = {"work.kvn.new-123", "work.kvn.new-4294967295"};
        const std::vector<std::string> others = {
            "other.kvn.new-5",    "work.kvn.new-",   "work.kvn.new-12a", "work.kvn.new-77",
            "work.kvn.new-5.bak", "work.kvnx.new-5", "x.work.kvn.new-5"};
        for (const auto& name : ours)
            test::WriteBytes(dir.File(name), {'x'});
        for (const auto& name : others)
            if (name != "work.kvn.new-77")
                test::WriteBytes(dir.File(name), {'x'});
        test::WriteBytes(dir.File("victim"), {'v'});
        ASSERT_EQ(::symlink(dir.File("victim").c_str(), dir.File("work.kvn.new-77").c_str()), 0);
        if (viaChange)
            ASSERT_TRUE(keyvane.Append("New"));
        else
            Program reload(path, disk);
        std::vector<std::string> expected = others;
        expected.insert(expected.end(), {"victim", "work.kvn", "work.kvn.lock"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(dir.Path()), expected);
        EXPECT_EQ(Text(dir.File("victim")), "v");
    }
}

// An export onto a link replaces the link, never the file it names, and gets no more
// permissions than the umask allows, whatever was there before.
TEST(DurableFiles, AnExportReplacesALinkAtItsTargetAndHonoursTheUmask) {
    const mode_t mask = ::umask(077);
    const struct {
        const char* what;
        std::function<void(const std::string& target, const std::string& victim)> plant;
    } cases[] = {
        {"a link to another file",
         [](const std::string& t, const std::string& v) { ::symlink(v.c_str(), t.c_str()); }},
        {"a link to nowhere",
         [](const std::string& t, const std::string& v) {
             ::symlink((v + ".missing").c_str(), t.c_str());
         }},
        {"a file open to all",
         [](const std::string& t, const std::string&) {
             test::WriteBytes(t, {'o'});
             ::chmod(t.c_str(), 0666);
         }},
        {"nothing", [](const std::string&, const std::string&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string current = dir.File("work.kvn");
        MacroRecord one;
        one.nickname = "One";
        test::WriteMacroFile(current, {one});
        const std::string victim = dir.File("victim.kvn");
        test::WriteBytes(victim, {'v'});
        ::chmod(victim.c_str(), 0666);
        const std::string target = dir.File("export.kvn");
        c.plant(target, victim);
        posix::PosixDurableFiles disk;
        EXPECT_EQ(ExportMacros(current, {1}, target, &disk), std::nullopt);
        EXPECT_EQ(Text(victim), "v");
        EXPECT_FALSE(fs::exists(victim + ".missing"));
        struct stat st {};
        ASSERT_EQ(::lstat(target.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(Names(target), std::vector<std::string>{"One"});
    }
    ::umask(mask);
}

// A name opened to be read is refused at once when it is no regular file, so a pipe put in
// place of a macro file is never waited on.
TEST(DurableFiles, OpenToReadRefusesWhatIsNoFileWithoutWaiting) {
    test::TempDir dir;
    test::WriteBytes(dir.File("file"), {'x'});
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    const struct {
        std::string path;
        int err;
    } cases[] = {{dir.File("file"), 0},
                 {dir.File("pipe"), DurableFiles::kNotAFile},
                 {"/dev/null", DurableFiles::kNotAFile},
                 {dir.Path().string(), EISDIR},
                 {dir.File("missing"), ENOENT}};
    posix::PosixDurableFiles disk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int err = 0;
        std::FILE* f = disk.OpenToRead(c.path, &err);
        EXPECT_EQ(f != nullptr, c.err == 0);
        EXPECT_EQ(err, c.err);
        if (f) {
            EXPECT_EQ(std::fgetc(f), 'x');
            std::fclose(f);
        }
    }
}

} // namespace
