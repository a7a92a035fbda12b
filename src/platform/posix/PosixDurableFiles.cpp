#include "platform/posix/PosixDurableFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::posix {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& path) {
    const int fd = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool Fail(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

// The bytes over the old ones in the same file, for a share that keeps the file's name.
bool InPlace(const std::string& path, std::string_view bytes, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return Fail(error, path);
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    if (!ok)
        Fail(error, path);
    ::close(fd);
    return ok;
}

} // namespace

bool PosixDurableFiles::ReplaceWhole(const std::string& name, std::string_view bytes,
                                     std::string* error) {
    // A link (a dotfiles folder, a file kept on another disk) stays a link: the file it
    // names is the one replaced.
    std::string path = name;
    if (char real[PATH_MAX]; ::realpath(name.c_str(), real) != nullptr)
        path = real;
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;

    const std::string temp = path + ".new-" + std::to_string(std::random_device{}());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return existed ? InPlace(path, bytes, error) : Fail(error, temp);
    // The file keeps its permissions; a new one gets what the umask allows.
    if (existed)
        ::fchmod(fd, old.st_mode & 07777);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErr = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        errno = writeErr;
        return Fail(error, path);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(temp.c_str());
        // Some shares refuse to rename over a file that another machine holds open.
        if (renameErr == EBUSY || renameErr == EACCES || renameErr == EPERM || renameErr == ETXTBSY)
            return InPlace(path, bytes, error);
        errno = renameErr;
        return Fail(error, path);
    }
    SyncFolder(path);
    return true;
}

} // namespace kv::posix
