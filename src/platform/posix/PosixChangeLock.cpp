#include "platform/posix/PosixChangeLock.h"

#include "engine/core/Ansi.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

namespace kv::posix {

std::string ChangeLockName(const std::string& macroFile) {
    // Beside the file itself, as its replacement is: a link to the file and the file
    // itself are one file and share one lock.
    std::string name = AnsiToUtf8(macroFile);
    if (char real[PATH_MAX]; ::realpath(name.c_str(), real) != nullptr)
        name = real;
    return name + ".lock";
}

PosixChangeLock::~PosixChangeLock() {
    Unlock();
}

bool PosixChangeLock::Lock(const std::string& path, std::string* error) {
    Unlock();
    const std::string name = ChangeLockName(path);
    // Never through a link someone planted under the lock's name.
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Another user's lock file (0644 by their umask): flock needs no write access, so the
    // users of a shared macro file still take turns.
    if (fd_ < 0 && errno == EACCES)
        fd_ = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        if (error)
            *error = name + ": " + std::strerror(errno);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience_;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            if (error)
                *error = errno == EWOULDBLOCK ? "another program is changing it and has not "
                                                "finished"
                                              : name + ": " + std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        // Another program's change takes milliseconds.
        timespec nap{0, 2 * 1000 * 1000};
        ::nanosleep(&nap, nullptr);
    }
    return true;
}

void PosixChangeLock::Unlock() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace kv::posix
