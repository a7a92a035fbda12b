#pragma once
// The disk under the files that hold a user's work. A whole-file replacement that a crash
// or a power cut cannot leave half done: the new bytes are written beside the file, flushed
// to the disk, renamed over it, and the folder is flushed. Used for the macro file, the
// profile, the sync file and exports. Also the one way a macro file is opened to be read,
// so that a name swapped for a pipe is never waited on.

#include <cstdio>
#include <string>
#include <string_view>

namespace kv {

class DurableFiles {
public:
    virtual ~DurableFiles() = default;

    enum class Links {
        // A link (a dotfiles folder, a file kept on another disk) stays a link: the file it
        // names is replaced and keeps its permissions.
        Follow,
        // The name itself gets a new file, with only the permissions the umask allows; a
        // link someone planted there is replaced, never written through (exports).
        Replace,
    };

    // Replaces the file at `path` (UTF-8) with `bytes`. Where the file system will not
    // rename over a file that is open elsewhere (a network share), the new bytes are kept
    // whole beside the file as its journal, written over the old ones and the journal
    // removed; a change interrupted there is finished by Recover. False with the reason.
    virtual bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string* error,
                              Links links = Links::Follow) = 0;

    // Makes the file at `path` (UTF-8) with `bytes`, flushed, only when there is none: a
    // file another program made meanwhile is left as it is. False with the reason.
    virtual bool CreateWhole(const std::string& path, std::string_view bytes,
                             std::string* error) = 0;

    // Tidies what interrupted replacements of the file at `path` (UTF-8) left beside it,
    // before the file is read for a load or a change: a whole journal is copied into the
    // file, a partial one removed (the file stays as it is), and temporary files of
    // replacements that never finished are removed. Call it holding the file's change lock.
    // False with the reason when a whole journal could not be copied in; it is kept for
    // the next try.
    virtual bool Recover(const std::string& path, std::string* error) = 0;

    // Opens the file at `path` (UTF-8) to read it, never waiting: a name that is no regular
    // file when it is opened (a folder, or a pipe or device put in its place after it was
    // looked at) is refused. Null with the error number, or kNotAFile for a pipe, a device
    // or a socket.
    static constexpr int kNotAFile = -1;
    virtual std::FILE* OpenToRead(const std::string& path, int* err) = 0;
};

} // namespace kv
