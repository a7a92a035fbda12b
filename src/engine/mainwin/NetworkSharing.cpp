#include "engine/mainwin/NetworkSharing.h"

#include "engine/core/Ansi.h"
#include "engine/core/DateTime.h"

#include <bit>
#include <cstring>

namespace kv {

std::string EncodeSyncRecord(const SyncRecord& r) {
    std::string b(kSyncRecordSize, '\0');
    for (int i = 0; i < 4; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<char>((r.counter >> (8 * i)) & 0xFF);
    b[4] = static_cast<char>(r.state & 0xFF);
    b[5] = static_cast<char>(r.state >> 8);
    const auto bits = std::bit_cast<std::uint64_t>(r.heartbeat);
    for (int i = 0; i < 8; ++i)
        b[static_cast<std::size_t>(6 + i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return b;
}

std::optional<SyncRecord> DecodeSyncRecord(const std::string& bytes) {
    if (bytes.size() < kSyncRecordSize)
        return std::nullopt;
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i]));
    };
    SyncRecord r;
    r.counter = static_cast<std::uint32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    r.state = static_cast<std::uint16_t>(byte(4) | byte(5) << 8);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= byte(6 + i) << (8 * i);
    r.heartbeat = std::bit_cast<double>(bits);
    return r;
}

std::string SyncFileName(const std::string& macroFile) {
    return macroFile.substr(0, macroFile.size() < 3 ? 0 : macroFile.size() - 3) + "MAS";
}

std::string SyncGuardName(const std::string& macroFile) {
    return SyncFileName(macroFile) + ".guard";
}

namespace {

// The guard for one read-check-write; released before any message is shown, so a copy
// never keeps the others waiting while its user reads.
class GuardScope {
public:
    GuardScope(SyncFiles& files, const std::string& path) : files_(files), path_(path) {
        held_ = files_.Guard(path_, &error_);
    }
    ~GuardScope() { Release(); }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;
    bool Held() const { return held_; }
    const std::string& Error() const { return error_; }
    void Release() {
        if (held_)
            files_.Unguard(path_);
        held_ = false;
    }

private:
    SyncFiles& files_;
    std::string path_;
    std::string error_;
    bool held_ = false;
};

} // namespace

NetworkLock::NetworkLock(const Settings& settings, SyncFiles& files, Clock& clock, Prompts& prompts,
                         NetworkHost& host)
    : settings_(settings), files_(files), clock_(clock), prompts_(prompts), host_(host) {}

NetworkLock::Outcome NetworkLock::ReadRecord(std::string* bytesRead) {
    const std::string path = AnsiToUtf8(SyncFileName(MacroFile()));
    std::string bytes, error;
    SyncFiles::Read read = files_.ReadRecord(path, bytes, &error);
    if (read == SyncFiles::Read::Missing) {
        record_.counter = 1;
        record_.state = kSyncFree;
        // Made only where there is none: another copy may have made it, and taken its lock,
        // since we looked.
        if (files_.CreateRecord(path, EncodeSyncRecord(record_), AnsiToUtf8(MacroFile()), &error) ==
            SyncFiles::Create::Exists)
            read = files_.ReadRecord(path, bytes, &error);
    }
    switch (read) {
    case SyncFiles::Read::Ok: {
        const SyncRecord r = *DecodeSyncRecord(bytes);
        // Neither locked nor free: no copy wrote that, so it is no lock to take either.
        if (r.state != kSyncLocked && r.state != kSyncFree) {
            damage_ = "The sync file " + SyncFileName(MacroFile()) + " is damaged: its lock " +
                      "state is " + std::to_string(r.state) + ".  The macro file is not " +
                      "changed until the sync file is whole again.";
            break;
        }
        record_ = r;
        damage_.clear();
        return Outcome::Read;
    }
    case SyncFiles::Read::Missing:
        damage_.clear();
        return Outcome::Read;
    case SyncFiles::Read::Torn:
        damage_ = "The sync file " + SyncFileName(MacroFile()) + " is damaged: it holds " +
                  std::to_string(bytes.size()) + " of its 14 bytes.  The macro file is not " +
                  "changed until the sync file is whole again.";
        break;
    case SyncFiles::Read::Failed:
        damage_ = "The sync file " + SyncFileName(MacroFile()) + " cannot be read (" +
                  Utf8ToAnsi(error) + ").  The macro file is not changed until it can be read.";
        break;
    }
    if (bytesRead)
        *bytesRead = "damaged:" + bytes;
    return Outcome::Damaged;
}

bool NetworkLock::WriteSyncRecord(const std::string& file, const SyncRecord& r,
                                  std::string* written) {
    std::string error;
    const std::string bytes = EncodeSyncRecord(r);
    if (files_.WriteRecord(AnsiToUtf8(SyncFileName(file)), bytes, &error)) {
        if (written)
            *written = bytes;
        return true;
    }
    writeError_ =
        "The sync file " + SyncFileName(file) + " cannot be written (" + Utf8ToAnsi(error) + ").";
    return false;
}

void NetworkLock::ReadSyncRecord() {
    if (!settings_.networkMode)
        return;
    watched_.reset();
    if (ReadRecord(nullptr) == Outcome::Read) {
        remembered_ = record_.counter;
        reportedDamage_.clear();
    } else if (reportedDamage_ != damage_) {
        // No command was tried: the reason, once, and never "in use".
        reportedDamage_ = damage_;
        prompts_.ShowMessage(damage_, "Error");
    }
}

void NetworkLock::ReportDamage() {
    // Each damage once until the file is read whole again: every later try says only
    // "in use".
    if (reportedDamage_ == damage_)
        return (void)prompts_.ShowMessage(kFileInUseText, "Error");
    reportedDamage_ = damage_;
    prompts_.ShowMessage(damage_, "Error");
}

bool NetworkLock::Watch(const std::string& seen) {
    const auto now = clock_.Ticks();
    if (watched_ != seen) {
        watched_ = seen;
        watchedSince_ = now;
        return false;
    }
    return now - watchedSince_ >= silentHolder_;
}

NetworkLock::Verdict NetworkLock::Decide() {
    GuardScope guard(files_, AnsiToUtf8(SyncGuardName(MacroFile())));
    if (!guard.Held()) {
        if (guard.Error().empty())
            return Verdict::InUse;
        writeError_ =
            "The sync file's folder cannot be written (" + Utf8ToAnsi(guard.Error()) + ").";
        return Verdict::WriteFailed;
    }
    std::string seen;
    if (ReadRecord(&seen) == Outcome::Damaged) {
        if (!Watch(seen))
            return Verdict::Damaged;
        // Nobody has mended it for a minute: the last counter it still holds, if any.
        const std::string body = seen.substr(std::strlen("damaged:"));
        std::uint32_t counter = remembered_;
        if (body.size() >= 4) {
            const auto torn = *DecodeSyncRecord(body + std::string(kSyncRecordSize, '\0'));
            counter = std::max(counter, torn.counter);
        }
        return Recover(counter) ? Verdict::Changed : Verdict::WriteFailed;
    }
    reportedDamage_.clear();
    if (record_.state != kSyncLocked) {
        watched_.reset();
        if (record_.counter != remembered_)
            return Verdict::Changed;
        record_.state = kSyncLocked;
        record_.heartbeat = ToDayCount(clock_.Now());
        std::string written;
        if (!WriteSyncRecord(MacroFile(), record_, &written))
            return Verdict::WriteFailed;
        held_ = {MacroFile(), record_, written};
        return Verdict::Go;
    }
    if (!Watch(EncodeSyncRecord(record_)))
        return Verdict::InUse;
    return Recover(record_.counter) ? Verdict::Changed : Verdict::WriteFailed;
}

bool NetworkLock::Recover(std::uint32_t counter) {
    record_.counter = counter + 1;
    record_.state = kSyncFree;
    record_.heartbeat = ToDayCount(clock_.Now());
    watched_.reset();
    return WriteSyncRecord(MacroFile(), record_);
}

bool NetworkLock::FileInUse() {
    if (!settings_.networkMode)
        return false;
    if (depth_ > 0) {
        ++depth_;
        return false;
    }
    switch (Decide()) {
    case Verdict::Go:
        depth_ = 1;
        changedByHolders_ = false;
        lost_ = refused_ = false;
        host_.HeartbeatTimer(true);
        return false;
    case Verdict::InUse:
        prompts_.ShowMessage(kFileInUseText, "Error");
        return true;
    case Verdict::Damaged:
        ReportDamage();
        return true;
    case Verdict::WriteFailed:
        prompts_.ShowMessage(writeError_, "Error");
        return true;
    case Verdict::Changed:
        break;
    }
    prompts_.ShowMessage(kFileChangedText, "Notice");
    remembered_ = record_.counter;
    host_.ReloadMacroFile();
    return true;
}

NetworkLock::Hold NetworkLock::CheckHold() {
    std::string bytes;
    if (files_.ReadRecord(AnsiToUtf8(SyncFileName(held_.file)), bytes, nullptr) !=
        SyncFiles::Read::Ok)
        return Hold::Unknown;
    return bytes == held_.written ? Hold::Ours : Hold::Lost;
}

void NetworkLock::DropHold() {
    depth_ = 0;
    changedByHolders_ = false;
    lost_ = refused_ = false;
    host_.HeartbeatTimer(false);
}

bool NetworkLock::MayWrite() {
    // Outside a command under the lock (the SYSTEM macros a load adds) nothing was taken.
    if (!settings_.networkMode || depth_ == 0)
        return true;
    if (!lost_) {
        GuardScope guard(files_, AnsiToUtf8(SyncGuardName(held_.file)));
        switch (CheckHold()) {
        case Hold::Ours:
            if (guard.Held()) {
                held_.record.heartbeat = ToDayCount(clock_.Now());
                WriteSyncRecord(held_.file, held_.record, &held_.written);
            }
            return true;
        case Hold::Unknown:
            // A file no copy can read whole is recovered only after a minute of watching it,
            // far longer than this write takes.
            return true;
        case Hold::Lost:
            lost_ = true;
            host_.HeartbeatTimer(false);
            break;
        }
    }
    refused_ = true;
    prompts_.ShowMessage(kLockTakenOverText, "Error");
    return false;
}

void NetworkLock::ReleaseSyncFile(bool changed) {
    // Only the holder frees the lock: a command that was refused must not free another
    // copy's.
    if (depth_ == 0)
        return;
    changedByHolders_ = changedByHolders_ || changed;
    if (--depth_ > 0)
        return;
    const bool raise = changedByHolders_;
    const bool lost = lost_;
    const bool refused = refused_;
    DropHold();
    // Taken over while this copy was silent: the lock is the other copy's now, and the
    // counter it raised makes this copy reload before its next change; a change it refused
    // is gone from the list at once.
    if (lost) {
        if (refused)
            host_.ReloadMacroFile();
        return;
    }
    // The holder writes even when the guard stays taken: a free lock must reach the file.
    GuardScope guard(files_, AnsiToUtf8(SyncGuardName(held_.file)));
    if (CheckHold() == Hold::Lost)
        return;
    held_.record.counter += raise ? 1 : 0;
    held_.record.state = kSyncFree;
    // Another file opened meanwhile keeps the counter it was loaded at.
    if (held_.file == MacroFile()) {
        record_ = held_.record;
        remembered_ = record_.counter;
    }
    if (!WriteSyncRecord(held_.file, held_.record, &held_.written))
        prompts_.ShowMessage(writeError_, "Error");
}

void NetworkLock::NetTimerTimer() {
    if (depth_ == 0 || lost_)
        return;
    GuardScope guard(files_, AnsiToUtf8(SyncGuardName(held_.file)));
    // A beat that misses the guard, or cannot read the file, comes again in 30 seconds.
    if (!guard.Held())
        return;
    switch (CheckHold()) {
    case Hold::Lost:
        lost_ = true;
        host_.HeartbeatTimer(false);
        return;
    case Hold::Unknown:
        return;
    case Hold::Ours:
        break;
    }
    held_.record.heartbeat = ToDayCount(clock_.Now());
    WriteSyncRecord(held_.file, held_.record, &held_.written);
}

void NetworkLock::SyncTimerTimer() {
    if (!settings_.networkMode || !settings_.autoSync || settings_.syncMinutes <= 0)
        return;
    if (++syncTicks_ < settings_.syncMinutes)
        return;
    syncTicks_ = 0;
    if (depth_ > 0)
        return;
    // The counter before the reload: the file loaded is at least that version, so the next
    // command does not reload it once more.
    if (ReadRecord(nullptr) == Outcome::Read && record_.state != kSyncLocked)
        remembered_ = record_.counter;
    host_.ReloadMacroFile();
}

} // namespace kv

namespace kv {

NetworkBoxes NetworkBoxes::From(const Settings& settings) {
    return {settings.networkMode, settings.autoSync, std::to_string(settings.syncMinutes)};
}

NetworkChange CloseNetworkConsiderations(Settings& settings, const NetworkBoxes& boxes) {
    const bool networkBefore = settings.networkMode;
    const bool autoSyncBefore = settings.autoSync;
    settings.networkMode = boxes.networkMode;
    settings.autoSync = boxes.autoSync;
    const auto first = boxes.minutes.find_first_not_of(' ');
    const std::string digits =
        first == std::string::npos
            ? ""
            : boxes.minutes.substr(first, boxes.minutes.find_last_not_of(' ') - first + 1);
    const bool number = !digits.empty() && digits.size() <= 2 &&
                        digits.find_first_not_of("0123456789") == std::string::npos;
    settings.syncMinutes = number ? std::stoi(digits) : 0;
    if (settings.syncMinutes == 0)
        settings.autoSync = false;
    NetworkChange change;
    change.syncTimer = settings.networkMode && settings.autoSync;
    change.resetTicks = settings.autoSync && !autoSyncBefore;
    change.readSync = settings.networkMode && !networkBefore;
    return change;
}

} // namespace kv
