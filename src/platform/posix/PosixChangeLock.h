#pragma once
// The change lock of a macro file: flock on "<macro file>.lock", taken without blocking and
// tried again for a few seconds, so a program stopped while it holds the lock makes the
// others report it rather than hang.

#include "engine/ports/ChangeLock.h"

#include <chrono>

namespace kv::posix {

class PosixChangeLock : public ChangeLock {
public:
    static constexpr std::chrono::seconds kPatience{5};

    explicit PosixChangeLock(std::chrono::milliseconds patience = kPatience)
        : patience_(patience) {}
    ~PosixChangeLock() override;
    bool Lock(const std::string& path, std::string* error) override;
    void Unlock() override;

private:
    std::chrono::milliseconds patience_;
    int fd_ = -1;
};

// "<macro file>.lock" (UTF-8), the file the lock is held on: beside the file a link names,
// when the macro file (Windows-1252) is a link.
std::string ChangeLockName(const std::string& macroFile);

} // namespace kv::posix
