#include "platform/posix/PosixSyncFiles.h"

#include "engine/mainwin/NetworkSharing.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/WriteAll.h"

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

// The errors of a share that has no hard links at all.
bool NoHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV;
}

// A new file under `path` holding `bytes`, or false with errno set. `mode` other than 0 is
// given to it whatever the umask says.
bool MakeExclusive(const std::string& path, const std::string& bytes, struct stat* made,
                   mode_t mode = 0) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = (mode == 0 || ::fchmod(fd, mode) == 0) && WriteAll(fd, bytes) &&
                    (bytes.empty() || ::fsync(fd) == 0) && (!made || ::fstat(fd, made) == 0);
    const int saved = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        errno = saved;
    }
    return ok;
}

void Nap(std::chrono::milliseconds d) {
    timespec t{0, static_cast<long>(d.count()) * 1000000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

} // namespace

PosixSyncFiles::Identity PosixSyncFiles::Identity::Of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_mtim};
}

bool PosixSyncFiles::Identity::operator==(const Identity& o) const {
    return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
}

int PosixSyncFiles::Link(const char* from, const char* to) {
    return ::link(from, to);
}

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

PosixSyncFiles::Claim PosixSyncFiles::ClaimName(const std::string& mine, const std::string& name,
                                                const std::string& bytes, mode_t mode,
                                                struct stat& own, Identity& taken,
                                                std::string* error) {
    const int linked = Link(mine.c_str(), name.c_str());
    const int linkError = errno;
    if (::stat(mine.c_str(), &own) != 0) {
        Say(error, mine);
        return Claim::Failed;
    }
    if (linked == 0 || !NoHardLinks(linkError)) {
        // The answer of link is not trusted (a retried request on NFS fails though it was
        // made); the link count is.
        taken = Identity::Of(own);
        return own.st_nlink == 2 ? Claim::Taken : Claim::Exists;
    }
    struct stat made {};
    if (MakeExclusive(name, bytes, &made, mode)) {
        taken = Identity::Of(made);
        return Claim::Taken;
    }
    if (errno == EEXIST)
        return Claim::Exists;
    Say(error, name);
    return Claim::Failed;
}

SyncFiles::Create PosixSyncFiles::CreateRecord(const std::string& path, const std::string& bytes,
                                               const std::string& like, std::string* error) {
    // The user's umask may be stricter than the folder the team shares; the macro file's
    // own permissions say who shares it.
    struct stat macro {};
    const mode_t mode =
        ::stat(like.c_str(), &macro) == 0 ? (macro.st_mode & 0666) | S_IRUSR | S_IWUSR : 0;
    // Whole before it has its name, so no reader sees a part of it (except on a share
    // without hard links, where the exclusive create comes before the write).
    const std::string mine = UniqueName(path, "new");
    if (!MakeExclusive(mine, bytes, nullptr, mode)) {
        Say(error, Folder(path));
        return Create::Failed;
    }
    struct stat own {};
    Identity taken;
    const Claim claim = ClaimName(mine, path, bytes, mode, own, taken, error);
    ::unlink(mine.c_str());
    return claim == Claim::Taken    ? Create::Made
           : claim == Claim::Exists ? Create::Exists
                                    : Create::Failed;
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
        if (!MakeExclusive(mine, "", nullptr)) {
            Say(error, Folder(path));
            return false;
        }
        struct stat own {};
        Identity taken;
        const Claim claim = ClaimName(mine, path, "", 0, own, taken, error);
        ::unlink(mine.c_str());
        if (claim == Claim::Failed)
            return false;
        if (claim == Claim::Taken) {
            guards_[path] = taken;
            // Every write of the sync file happens under its guard: what a write killed on a
            // share left beside it (a whole journal, temporary files) is finished or cleared
            // before the record is read.
            constexpr std::string_view kGuard = ".guard";
            if (path.ends_with(kGuard))
                PosixDurableFiles().Recover(path.substr(0, path.size() - kGuard.size()), nullptr);
            return true;
        }
        struct stat guard {};
        if (::lstat(path.c_str(), &guard) == 0 &&
            own.st_mtime - guard.st_mtime >= kStaleGuard.count()) {
            ClearStaleGuard(path, Identity::Of(guard));
            continue;
        }
        Nap(10ms);
    }
    if (error)
        error->clear();
    return false;
}

void PosixSyncFiles::ClearStaleGuard(const std::string& path, const Identity& stale) {
    // Renamed away first: of two copies that find it stale, one clears it.
    const std::string away = UniqueName(path, "stale");
    if (::rename(path.c_str(), away.c_str()) != 0)
        return;
    struct stat moved {};
    if (::lstat(away.c_str(), &moved) != 0)
        return;
    if (Identity::Of(moved) != stale) {
        // Another copy cleared the stale one first and took the guard before our rename:
        // its guard goes back, unless a third copy has taken the name meanwhile.
        if (Link(away.c_str(), path.c_str()) != 0 && NoHardLinks(errno)) {
            struct stat there {};
            if (::lstat(path.c_str(), &there) != 0 && errno == ENOENT &&
                ::rename(away.c_str(), path.c_str()) == 0)
                return;
        }
    }
    ::unlink(away.c_str());
}

void PosixSyncFiles::Unguard(const std::string& path) {
    const auto held = guards_.find(path);
    if (held == guards_.end())
        return;
    const Identity mine = held->second;
    guards_.erase(held);
    struct stat guard {};
    if (::lstat(path.c_str(), &guard) == 0 && Identity::Of(guard) == mine)
        ::unlink(path.c_str());
}

} // namespace kv::posix
