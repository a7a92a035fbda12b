#pragma once
// The macro file: a plain sequence of 5165-byte records. The file is never held open; every
// operation opens it, reads or writes and closes it again, so that another program or
// another user on a shared drive can use it in between. Every change holds the change lock,
// reads the file as it is then, and writes it whole (beside it, then renamed over it), so
// an interruption leaves either the old file or the new one; what it left beside the file
// is finished or cleared by the next load or change. Loading fills the per-place mirrors
// (the name tables of the settings, the tables of the shared block).

#include "engine/core/MacroRecord.h"
#include "engine/core/Settings.h"
#include "engine/core/SharedBlock.h"
#include "engine/ports/ChangeLock.h"
#include "engine/ports/Clock.h"
#include "engine/ports/DurableFiles.h"
#include "engine/ports/Prompts.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// What a load found on disk besides the records it took.
struct LoadReport {
    bool opened = false;          // the file could be opened (or was created)
    bool created = false;         // it did not exist and was created empty
    int recordsOnDisk = 0;        // whole records in the file
    int recordsNotLoaded = 0;     // whole records past place 500, left on disk
    std::uint64_t extraBytes = 0; // a damaged partial record at the end, left on disk
    int systemMacrosAdded = 0;
};

// The SYSTEM macros that every loaded file holds, by the digit of their scope name.
struct SystemMacro {
    char digit;
    const char* nickname;
    std::uint16_t activation;
};
inline constexpr SystemMacro kSystemMacros[4] = {
    {'1', "Activate Keyvane", 262},
    {'2', "Start / Stop Capture", 263},
    {'3', "Resume Pause", 264},
    {'4', "Menu of Macros for Top Most Window", 265},
};

class MacroFile {
public:
    // Every operation names the file by the settings' Current File.
    MacroFile(Settings& settings, SharedBlock& block, Prompts& prompts, const Clock& clock);

    // Reloads every per-place table from the file at path and makes sure the four SYSTEM
    // macros exist. A missing file is created empty; an existing file that cannot be
    // opened is reported and left alone, never replaced.
    LoadReport LoadMacroFile(const std::string& path);

    // Fills rec with the record at place; leaves it unchanged and returns false when the
    // file or the record cannot be read.
    bool ReadMacroRecord(int place, MacroRecord& rec) const;

    // Writes the record at place (1..500) and refreshes the mirrors. Pass kAppend to add
    // it after the last record in the file: the caller has raised the macro count first;
    // LastWrittenPlace says where it went.
    static constexpr int kAppend = 0;
    bool WriteMacroRecord(int place, const MacroRecord& rec);

    // Appends the records after the last one in the file, in one change, and returns their
    // places (nothing when they could not be written). The caller has NOT raised the count:
    // the tables follow the file.
    std::vector<int> AppendMacroRecords(const std::vector<MacroRecord>& records);

    // Removes the record and closes the gap. The caller reloads the tables afterwards.
    // `adjust` is offered every record left, in the same change: a record it alters (true)
    // is written back in its new place.
    bool DeleteMacroRecord(int place, const std::function<bool(MacroRecord&)>& adjust = {});

    // Changes only the Active byte of the record at place.
    bool SetMacroActive(int place, bool on);

    // Adds whichever of the four SYSTEM macros is missing, and shows the built-in name of
    // those present (in memory only; the file keeps its own).
    int AddSystemMacros();

    const std::string& Path() const { return settings_.currentFile; }

    // The lock that other programs on this machine take to change the file too; every
    // change of the file holds it (none: no other program changes it, as in tests).
    void SetChangeLock(ChangeLock* lock) { changeLock_ = lock; }
    // How a changed file is written: whole, durably (none: renamed over without a flush,
    // as in tests), and how it is opened to be read.
    void SetDurableFiles(DurableFiles* durable) { durable_ = durable; }
    // A file larger than this is not rewritten (it holds far more than Keyvane loads).
    static constexpr std::uint64_t kMaxRewrite = 64ULL * 1024 * 1024;
    // Holds the lock across several operations (a load and the change made from it); the
    // operations inside share the hold. Held() is false after the message that says why.
    std::unique_ptr<ChangeScope> HoldForChange();
    // The place of the last record written: for kAppend, where it really went, which is
    // after whatever other programs appended meanwhile.
    int LastWrittenPlace() const { return lastWritten_; }
    // How the file is opened and written (none: plainly).
    DurableFiles* Disk() const { return durable_; }
    // Told after each change this program made, while the lock is still held: the file
    // as it is then is this program's own doing.
    std::function<void()> changedHere;
    // Asked just before each change is written, under the change lock: false leaves the
    // file as it was, after a message that says why (a shared file whose lock another copy
    // took over).
    std::function<bool()> mayWrite;

private:
    // A scope of the change lock; false after the message when it cannot be held.
    bool Held(const ChangeScope& scope) const;
    void Changed();
    // Finishes or clears what an interrupted change left beside the file; false after the
    // message when a change it kept could not be finished.
    bool Tidy(const std::string& path) const;
    // Every change: the whole file read under the lock, edited, and written whole.
    bool Rewrite(const std::function<bool(std::string&)>& edit);
    std::optional<std::string> ReadWhole(int& err) const;
    bool ReplacePlainly(const std::string& bytes);
    void Mirror(int place, const MacroRecord& rec);
    void ReportIoError(const std::string& what, int err) const;

    Settings& settings_;
    SharedBlock& block_;
    Prompts& prompts_;
    const Clock& clock_;
    ChangeLock* changeLock_ = nullptr;
    DurableFiles* durable_ = nullptr;
    int changeDepth_ = 0;
    int lastWritten_ = 0;
};

// Reads every whole record of a file without changing anything, for listings. Throws
// std::runtime_error with a clear message when the file cannot be read.
// Only the first 500 records are read, as Keyvane loads them; the rest is counted.
struct RecordScan {
    std::vector<MacroRecord> records;
    std::uint64_t recordsOnDisk = 0; // whole records in the file
    std::uint64_t extraBytes = 0;
};
// Through `disk` when there is one: then a pipe swapped in for the file is never waited on.
RecordScan ScanMacroFile(const std::string& path, DurableFiles* disk = nullptr);

// Why the name at path (Windows-1252) cannot be read as a file: it is a folder, a pipe, a
// device, a loop of links. Nothing when it is a file or does not exist.
std::optional<std::string> NotAFileReason(const std::string& path);
// The file at path (Windows-1252) opened to be read, or null when it cannot be or is no
// file. Through `disk` when there is one: then a pipe swapped in after the look is refused
// rather than waited on.
std::FILE* OpenToRead(const std::string& path, DurableFiles* disk);

// The file name test of Open and New: the last four characters, upper-cased, are ".KVN".
bool IsMacroFileName(const std::string& path);

// The title the caption shows: the file name without its path and its last four characters.
std::string FileTitle(const std::string& path);

} // namespace kv
