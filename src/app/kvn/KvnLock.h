#pragma once
// A change of a shared macro file from the command line: when the profile's Network Mode
// is on, kvn takes the sync file's lock as Keyvane does, waiting for it up to a given
// time, and frees it after the change, raising the counter when it wrote the file.

#include "engine/core/MacroFile.h"
#include "engine/core/Settings.h"
#include "engine/mainwin/NetworkSharing.h"
#include "platform/fake/RecordingPrompts.h"
#include "platform/posix/PosixSyncFiles.h"
#include "platform/posix/SystemClock.h"

#include <string>

namespace kvn {

class KvnLock : private kv::NetworkHost {
public:
    // `macroFile` in Windows-1252. Refuses (KvnFailed, the reason on standard error) when
    // the lock stays taken for `waitSeconds`.
    KvnLock(const std::string& macroFile, int waitSeconds);
    // A change that did not complete frees the lock without raising the counter.
    ~KvnLock();
    KvnLock(const KvnLock&) = delete;
    KvnLock& operator=(const KvnLock&) = delete;

    // The macro file was written.
    void Changed() { changed_ = true; }
    // `file` writes only while this lock is still held: a kvn stopped for a minute (a hung
    // share, SIGSTOP) may have been taken over.
    void Guard(kv::MacroFile& file);

private:
    // kvn loads the file after it holds the lock: there is nothing loaded to reload.
    void ReloadMacroFile() override {}
    void HeartbeatTimer(bool) override {}

    kv::Settings settings_;
    kv::posix::PosixSyncFiles files_;
    kv::posix::SystemClock clock_;
    kv::fake::RecordingPrompts quiet_;
    kv::NetworkLock lock_;
    bool changed_ = false;
};

} // namespace kvn
