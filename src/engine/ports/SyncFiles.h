#pragma once
// The sync file beside a shared macro file, and the short-lived guard file that makes
// reading, checking and writing it one step among several machines. Paths are the file
// system's own (UTF-8).

#include <string>

namespace kv {

class SyncFiles {
public:
    virtual ~SyncFiles() = default;

    enum class Read {
        Ok,      // `bytes` holds the file's first 14 bytes
        Missing, // there is no such file
        Torn,    // the file holds fewer than 14 bytes; `bytes` holds them
        Failed,  // the file exists but cannot be read; `error` says why
    };
    virtual Read ReadRecord(const std::string& path, std::string& bytes, std::string* error) = 0;

    // Makes the file with `bytes` only where there is none: of copies that make it at once,
    // one does and the others find its record. Failed with the reason. It gets the
    // permissions of the file `like` (the macro file) when there is one, so whoever may read
    // the macro file may read its record too.
    enum class Create { Made, Exists, Failed };
    virtual Create CreateRecord(const std::string& path, const std::string& bytes,
                                const std::string& like, std::string* error) = 0;

    // Replaces the file's contents with `bytes` so that a reader sees either the old record
    // or the new one, never a part. False with the reason.
    virtual bool WriteRecord(const std::string& path, const std::string& bytes,
                             std::string* error) = 0;

    // Takes the guard `path` for the few milliseconds of a read-check-write, waiting a
    // little while another copy holds it. False when it stays taken (`error` empty) or the
    // folder cannot be written (`error` says why).
    virtual bool Guard(const std::string& path, std::string* error) = 0;
    // Removes the guard, unless it is no longer the one this copy took (another copy found
    // it left over and took its own).
    virtual void Unguard(const std::string& path) = 0;
};

} // namespace kv
