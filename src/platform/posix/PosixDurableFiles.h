#pragma once
// Durable whole-file replacement on a POSIX file system: a temporary file made with O_EXCL
// and O_NOFOLLOW beside the target, written, fsync'd, renamed, the folder fsync'd.

#include "engine/ports/DurableFiles.h"

namespace kv::posix {

class PosixDurableFiles : public DurableFiles {
public:
    bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string* error) override;
};

} // namespace kv::posix
