#pragma once
// Whole-file replacement that a crash or a power cut cannot leave half done: the new bytes
// are written beside the file, flushed to the disk, renamed over it, and the folder is
// flushed. Used for the macro file, the profile and the sync file.

#include <string>
#include <string_view>

namespace kv {

class DurableFiles {
public:
    virtual ~DurableFiles() = default;

    // Replaces the file at `path` (UTF-8) with `bytes`. A link is followed (the file it
    // names is replaced) and the file's permissions are kept. Where the file system will
    // not rename over a file that is open elsewhere (a network share), the bytes are
    // written in place instead. False with the reason.
    virtual bool ReplaceWhole(const std::string& path, std::string_view bytes,
                              std::string* error) = 0;
};

} // namespace kv
