#include "platform/posix/PosixSyncFiles.h"

#include "engine/mainwin/NetworkSharing.h"
#include "platform/posix/PosixDurableFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace kv::posix {
namespace {

void Say(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
}

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void Nap(std::chrono::milliseconds d) {
    timespec t{0, static_cast<long>(d.count()) * 1000000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

} // namespace

std::string PosixSyncFiles::UniqueName(const std::string& path, const char* kind) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return path + "." + kind + "." + host + "." + std::to_string(::getpid()) + "." +
           std::to_string(++serial_);
}

SyncFiles::Read PosixSyncFiles::ReadRecord(const std::string& path, std::string& bytes,
                                           std::string* error) {
    bytes.clear();
    // Never waits on a pipe planted under the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Read::Missing;
        Say(error, path);
        return Read::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = path + ": not a file";
        ::close(fd);
        return Read::Failed;
    }
    char buf[kSyncRecordSize];
    std::size_t got = 0;
    while (got < sizeof buf) {
        const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Say(error, path);
            ::close(fd);
            return Read::Failed;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.assign(buf, got);
    return got < kSyncRecordSize ? Read::Torn : Read::Ok;
}

bool PosixSyncFiles::WriteRecord(const std::string& path, const std::string& bytes,
                                 std::string* error) {
    return PosixDurableFiles().ReplaceWhole(path, bytes, error);
}

bool PosixSyncFiles::Guard(const std::string& path, std::string* error) {
    using namespace std::chrono_literals;
    // About a second in all: another copy holds the guard for milliseconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string mine = UniqueName(path, "take");
        const int fd =
            ::open(mine.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            Say(error, Folder(path));
            return false;
        }
        ::close(fd);
        // The answer of link is not trusted (a retried request on NFS fails though it was
        // made); the link count is.
        (void)::link(mine.c_str(), path.c_str());
        struct stat own {};
        const bool held = ::stat(mine.c_str(), &own) == 0 && own.st_nlink == 2;
        struct stat guard {};
        const bool stale = !held && ::lstat(path.c_str(), &guard) == 0 &&
                           own.st_mtime - guard.st_mtime >= kStaleGuard.count();
        ::unlink(mine.c_str());
        if (held)
            return true;
        if (stale) {
            // Renamed away first: of two copies that find it stale, one clears it.
            const std::string away = UniqueName(path, "stale");
            if (::rename(path.c_str(), away.c_str()) == 0)
                ::unlink(away.c_str());
            continue;
        }
        Nap(10ms);
    }
    if (error)
        error->clear();
    return false;
}

void PosixSyncFiles::Unguard(const std::string& path) {
    ::unlink(path.c_str());
}

} // namespace kv::posix
