#pragma once
// Several copies of Keyvane on one macro file in a shared folder. With Network Mode on, the
// sync file beside the macro file is a cooperative lock and a change counter: a copy takes
// the lock before it changes the macro file, keeps it alive with a heartbeat, and on
// release raises the counter when it wrote the file; a copy that finds the counter raised
// reloads the file first.
//
// Each read-check-write of the sync file happens under a guard file beside it, so two
// copies can never both take the lock. The 14-byte record itself is unchanged, so copies
// that know only the record still cooperate.

#include "engine/core/Settings.h"
#include "engine/mainwin/MacroFileLock.h"
#include "engine/ports/Clock.h"
#include "engine/ports/Prompts.h"
#include "engine/ports/SyncFiles.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace kv {

inline constexpr std::size_t kSyncRecordSize = 14;
inline constexpr std::uint16_t kSyncLocked = 1;
inline constexpr std::uint16_t kSyncFree = 2;

struct SyncRecord {
    std::uint32_t counter = 1;
    std::uint16_t state = kSyncFree;
    double heartbeat = 0; // days since 30 December 1899
    bool operator==(const SyncRecord&) const = default;
};
std::string EncodeSyncRecord(const SyncRecord& r);
// The record from the file's first 14 bytes; nullopt for fewer.
std::optional<SyncRecord> DecodeSyncRecord(const std::string& bytes);

// The macro file's path with its last three characters replaced by "MAS".
std::string SyncFileName(const std::string& macroFile);
// The guard beside it.
std::string SyncGuardName(const std::string& macroFile);

inline constexpr const char* kFileInUseText =
    "Macro File in use by another user.  Please try again later.";
inline constexpr const char* kFileChangedText =
    "Macro File has changed by another user.  Changed macro file will be reloaded after "
    "clicking \"ok\".";
inline constexpr const char* kLockTakenOverText =
    "Another copy of Keyvane took over the lock of the shared macro file while this one was "
    "not responding.  The change was not saved.";

// What the lock asks of the program around it.
class NetworkHost {
public:
    virtual ~NetworkHost() = default;
    // Loads the macro file again and shows it (the tray icons, the list, the hot keys, the
    // schedule follow).
    virtual void ReloadMacroFile() = 0;
    // `NetTimer`: every 30 seconds while the lock is held.
    virtual void HeartbeatTimer(bool on) = 0;
};

class NetworkLock : public MacroFileLock {
public:
    // A holder silent this long, or a damaged sync file unchanged this long, is gone.
    static constexpr std::chrono::minutes kSilentHolder{1};
    // Tests of whole programs wait less than a minute for a takeover.
    void SetSilentHolderForTests(std::chrono::milliseconds wait) { silentHolder_ = wait; }

    NetworkLock(const Settings& settings, SyncFiles& files, Clock& clock, Prompts& prompts,
                NetworkHost& host);

    // After start-up, a file opened or made, "/N", and Network Mode turned on: reads the
    // sync file of the current macro file (making it when missing) and remembers its
    // counter as the version loaded. Nothing outside Network Mode.
    void ReadSyncRecord() override;

    // A command that starts while this copy holds the lock (one run during a capture, which
    // holds it to its end) shares it: the lock is freed, and the counter raised once when
    // any of them changed the file, by the last release.
    bool FileInUse() override;
    void ReleaseSyncFile(bool changed) override;

    // Asked just before the macro file is written: false (after the message) once another
    // copy has taken this copy's lock over, since it was silent for a minute (a laptop
    // asleep, a share that hung); the list is reloaded when the command ends. A write that
    // goes on beats the heartbeat, so a copy about to take over watches a minute more.
    bool MayWrite();

    // `NetTimerTimer`: the heartbeat of a held lock. A copy that finds its lock taken over
    // stops beating; its commands write nothing more.
    void NetTimerTimer();
    // `SyncTimerTimer`, once a minute while Auto Sync is on: reloads every Sync Minutes,
    // except while this copy holds the lock (then nobody else can have changed the file).
    void SyncTimerTimer();
    // Auto Sync turned on: the minutes count from now.
    void ResetSyncTicks() { syncTicks_ = 0; }

    bool Holding() const { return depth_ > 0; }
    const SyncRecord& Record() const { return record_; }
    std::uint32_t RememberedCounter() const { return remembered_; }
    // Why the sync file could not be used, as last read; empty when it was read whole.
    const std::string& Damage() const { return damage_; }

private:
    enum class Outcome { Read, Damaged };
    // Reads the sync file into the record (making it when missing). Damaged: `damage_`
    // says how, and `seen` gets what the file held.
    Outcome ReadRecord(std::string* seen);
    // The sync file of `file`; `written` gets the bytes when they were written.
    bool WriteSyncRecord(const std::string& file, const SyncRecord& r,
                         std::string* written = nullptr);
    // Whether the held sync file still holds the record this copy last wrote there; Unknown
    // when it cannot be read whole.
    enum class Hold { Ours, Lost, Unknown };
    Hold CheckHold();
    void DropHold();
    void ReportDamage();
    // True once the same `seen` has been watched for kSilentHolder on the monotonic clock.
    bool Watch(const std::string& seen);

    enum class Verdict { Go, InUse, Changed, Damaged, WriteFailed };
    // The read-check-write under the guard; the messages come after it is released.
    Verdict Decide();
    // The holder is gone or the file damaged for good: the lock is freed with the counter
    // raised past `counter`, since the macro file may have been written meanwhile, and
    // this copy reloads before it changes anything.
    bool Recover(std::uint32_t counter);
    std::string MacroFile() const { return settings_.currentFile; }

    const Settings& settings_;
    SyncFiles& files_;
    Clock& clock_;
    Prompts& prompts_;
    NetworkHost& host_;

    SyncRecord record_;
    std::uint32_t remembered_ = 1;
    int depth_ = 0; // the commands that hold the lock now
    bool changedByHolders_ = false;
    // The lock as taken, tied to its file: a file opened while it is held (a capture holds
    // it to its end) moves neither the heartbeat nor the release.
    struct Held {
        std::string file; // Windows-1252
        SyncRecord record;
        std::string written; // the bytes this copy last wrote there
    } held_;
    bool lost_ = false;    // another copy took the held lock over
    bool refused_ = false; // and a write was refused since
    int syncTicks_ = 0;

    // A held lock (or a damaged file) as this copy last saw it, and since when.
    std::optional<std::string> watched_;
    std::chrono::milliseconds watchedSince_{0};
    std::string reportedDamage_; // the damage last shown
    std::chrono::milliseconds silentHolder_ = kSilentHolder;
    std::string damage_;     // Windows-1252, as the prompts take it
    std::string writeError_; // Windows-1252
};

} // namespace kv

namespace kv {

// `TNetworkConsiderations` ("Network Considerations") without its window: what its boxes
// show, and what closing it changes.
struct NetworkBoxes {
    bool networkMode = false; // "&File Locking of Macro Files"
    bool autoSync = false;    // "&Automatic Synchronization Updating"
    std::string minutes;      // "Synchronize every" n "minutes", two digits
    static NetworkBoxes From(const Settings& settings);
};
struct NetworkChange {
    bool syncTimer = false;  // the sync timer runs from now on
    bool resetTicks = false; // Auto Sync was just turned on: the minutes count from now
    bool readSync = false;   // Network Mode was just turned on: read the sync file
};
// The settings from the boxes; minutes that are empty, not a number or 0 turn Auto Sync off.
NetworkChange CloseNetworkConsiderations(Settings& settings, const NetworkBoxes& boxes);

} // namespace kv
