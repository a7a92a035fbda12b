#pragma once
// The sync file and its guard on a POSIX file system, local or a network share (NFS, SMB).
//
// The guard is taken the way that holds on every share: a uniquely named file is made
// and hard-linked to the guard's name; the link count of the unique file being 2 says
// the link was made by us, even where an exclusive create or the answer to `link` cannot
// be trusted (old NFS). A guard left by a copy that died holding it is older than any
// read-check-write takes, judged by the file server's own times, and is cleared.
//
// A record is replaced through a temporary file that is flushed and renamed over the old
// one. Where a share refuses to rename over a file another machine holds open, the 14
// bytes are written in place with one write, which no reader sees in part.

#include "engine/ports/SyncFiles.h"

#include <chrono>

namespace kv::posix {

class PosixSyncFiles : public SyncFiles {
public:
    // How long a guard may stand before it is taken to be left over.
    static constexpr std::chrono::seconds kStaleGuard{10};

    Read ReadRecord(const std::string& path, std::string& bytes, std::string* error) override;
    bool WriteRecord(const std::string& path, const std::string& bytes,
                     std::string* error) override;
    bool Guard(const std::string& path, std::string* error) override;
    void Unguard(const std::string& path) override;

private:
    std::string UniqueName(const std::string& path, const char* kind);
    unsigned serial_ = 0;
};

} // namespace kv::posix
