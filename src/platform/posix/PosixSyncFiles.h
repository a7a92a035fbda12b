#pragma once
// The sync file and its guard on a POSIX file system, local or a network share (NFS, SMB).
//
// A name is claimed the way that holds on every share: a uniquely named file is made and
// hard-linked to the name; the link count of the unique file being 2 says the link was made
// by us, even where an exclusive create or the answer to `link` cannot be trusted (old NFS).
// Shares without hard links (CIFS onto FAT, some NAS boxes) refuse the link outright; there
// the name is made with an exclusive create, which those shares do honour.
//
// A guard left by a copy that died holding it is older than any read-check-write takes,
// judged by the file server's own times, and is cleared. A copy removes only the guard it
// took: files are told apart by device, inode and modification time.
//
// A record is replaced through a temporary file that is flushed and renamed over the old
// one. Where a share refuses to rename over a file another machine holds open, it is
// written in place through a journal beside it; a write killed there is finished by the
// next copy that takes the guard, before it reads the record.

#include "engine/ports/SyncFiles.h"

#include <chrono>
#include <map>
#include <sys/stat.h>

namespace kv::posix {

class PosixSyncFiles : public SyncFiles {
public:
    // How long a guard may stand before it is taken to be left over.
    static constexpr std::chrono::seconds kStaleGuard{10};

    Read ReadRecord(const std::string& path, std::string& bytes, std::string* error) override;
    Create CreateRecord(const std::string& path, const std::string& bytes, const std::string& like,
                        std::string* error) override;
    bool WriteRecord(const std::string& path, const std::string& bytes,
                     std::string* error) override;
    bool Guard(const std::string& path, std::string* error) override;
    void Unguard(const std::string& path) override;

protected:
    // `link(2)`; tests play a share without hard links here.
    virtual int Link(const char* from, const char* to);

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        static Identity Of(const struct stat& st);
        bool operator==(const Identity& o) const;
    };
    enum class Claim { Taken, Exists, Failed };
    // Gives `name` the contents of the unique file `mine` unless the name exists. `own`
    // gets `mine` as the server sees it, `taken` the file now under the name.
    Claim ClaimName(const std::string& mine, const std::string& name, const std::string& bytes,
                    mode_t mode, struct stat& own, Identity& taken, std::string* error);
    // Clears a guard left over by a copy that died; puts back one that another copy took
    // after `stale` was seen.
    void ClearStaleGuard(const std::string& path, const Identity& stale);
    std::string UniqueName(const std::string& path, const char* kind);

    unsigned serial_ = 0;
    std::map<std::string, Identity> guards_; // the guards this copy holds
};

} // namespace kv::posix
