#pragma once
// Durable whole-file replacement on a POSIX file system: a temporary file made with O_EXCL
// and O_NOFOLLOW beside the target, written, fsync'd, renamed, the folder fsync'd. Where the
// rename is refused (a network share), the flushed temporary file becomes the journal
// "<file>.journal", ended by a trailer that proves it whole, before the file is written in
// place.

#include "engine/ports/DurableFiles.h"

namespace kv::posix {

class PosixDurableFiles : public DurableFiles {
public:
    bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string* error,
                      Links links = Links::Follow) override;
    bool CreateWhole(const std::string& path, std::string_view bytes, std::string* error) override;
    bool Recover(const std::string& path, std::string* error) override;
    std::FILE* OpenToRead(const std::string& path, int* err) override;

protected:
    // The two steps a test replaces: the rename over the file (0 or the error number), to
    // fail as a share does, and the write over the old bytes of `fd`, to stop it halfway as
    // a kill would.
    virtual int RenameOver(const std::string& temp, const std::string& path);
    virtual bool WriteInPlace(int fd, std::string_view bytes);

private:
    bool ThroughJournal(const std::string& temp, const std::string& path, std::string_view bytes,
                        std::string* error);
};

// "<file>.journal", where a replacement written in place keeps its new bytes meanwhile.
std::string JournalName(const std::string& file);

// True for "<file>.new-" followed by digits only: a temporary file of a replacement of
// that file, which a kill can leave behind.
bool IsTemporaryName(const std::string& fileName, const std::string& name);

} // namespace kv::posix
