#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/WriteAll.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::posix {
namespace {

// The journal ends with this, its length and a checksum of what comes before: a journal
// cut short by a kill or a power cut never passes for a whole one.
constexpr std::string_view kJournalMark = "KVJRNL01";
constexpr std::size_t kTrailerSize = 8 + 8 + 8;
// Far beyond any file Keyvane writes; a bigger journal is none of ours.
constexpr std::uint64_t kMaxJournal = 256ULL * 1024 * 1024;

std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ULL; // FNV-1a
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

void PutLittleEndian(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t GetLittleEndian(std::string_view in) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
    return v;
}

std::string Trailer(std::string_view bytes) {
    std::string t(kJournalMark);
    PutLittleEndian(t, bytes.size());
    PutLittleEndian(t, Checksum(bytes));
    return t;
}

// The bytes the journal holds for the file, or nothing when it is not whole.
std::optional<std::string_view> JournalBytes(std::string_view journal) {
    if (journal.size() < kTrailerSize)
        return std::nullopt;
    const std::string_view bytes = journal.substr(0, journal.size() - kTrailerSize);
    const std::string_view trailer = journal.substr(bytes.size());
    if (trailer.substr(0, 8) != kJournalMark ||
        GetLittleEndian(trailer.substr(8)) != bytes.size() ||
        GetLittleEndian(trailer.substr(16)) != Checksum(bytes))
        return std::nullopt;
    return bytes;
}

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const std::string& path) {
    const int fd = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool Fail(std::string* error, const std::string& what, int err) {
    if (error)
        *error = what + ": " + std::strerror(err);
    return false;
}

// The file a link names, when there is one.
std::string Resolved(const std::string& path) {
    if (char real[PATH_MAX]; ::realpath(path.c_str(), real) != nullptr)
        return real;
    return path;
}

// The file itself, opened to be written over, never through a link and never waiting on a
// pipe put in its place. -1 with errno set.
int OpenInPlace(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// A share refuses to rename over a file that another machine holds open in these ways.
bool RefusedOverOpenFile(int err) {
    return err == EBUSY || err == EACCES || err == EPERM || err == ETXTBSY;
}

// Temporary files that replacements of the file never renamed: a kill left them.
void RemoveTemporaryFiles(const std::string& path) {
    DIR* dir = ::opendir(Folder(path).c_str());
    if (!dir)
        return;
    const std::string file = BaseName(path);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (IsTemporaryName(file, entry->d_name) &&
            ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// The journal's bytes, when it is a file; nothing when there is none or it is no file.
std::optional<std::string> ReadJournal(const std::string& journal) {
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.emplace();
        if (static_cast<std::uint64_t>(st.st_size) <= kMaxJournal) {
            bytes->resize(static_cast<std::size_t>(st.st_size));
            std::size_t done = 0;
            while (done < bytes->size()) {
                const ssize_t n = ::pread(fd, bytes->data() + done, bytes->size() - done,
                                          static_cast<off_t>(done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
            bytes->resize(done);
        }
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::string JournalName(const std::string& file) {
    return file + ".journal";
}

bool IsTemporaryName(const std::string& fileName, const std::string& name) {
    const std::string prefix = fileName + ".new-";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

int PosixDurableFiles::RenameOver(const std::string& temp, const std::string& path) {
    return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
}

bool PosixDurableFiles::WriteInPlace(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

bool PosixDurableFiles::ReplaceWhole(const std::string& name, std::string_view bytes,
                                     std::string* error, Links links) {
    std::string path = name;
    struct stat old {};
    bool keepMode = false;
    if (links == Links::Follow) {
        path = Resolved(name);
        keepMode = ::stat(path.c_str(), &old) == 0;
    }
    const std::string temp = path + ".new-" + std::to_string(std::random_device{}());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return Fail(error, temp, errno); // the file is never written over without a journal
    // The file keeps its permissions; a new one gets what the umask allows.
    if (keepMode)
        ::fchmod(fd, old.st_mode & 07777);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErr = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return Fail(error, path, writeErr);
    }
    const int renameErr = RenameOver(temp, path);
    if (renameErr == 0) {
        // A journal an earlier change left is older than the file now: Recover must never
        // write it back.
        ::unlink(JournalName(path).c_str());
        SyncFolder(path);
        return true;
    }
    if (RefusedOverOpenFile(renameErr))
        return ThroughJournal(temp, path, bytes, error);
    ::unlink(temp.c_str());
    return Fail(error, path, renameErr);
}

bool PosixDurableFiles::CreateWhole(const std::string& path, std::string_view bytes,
                                    std::string* error) {
    // Written and flushed beside it, then linked under the name: link never replaces a file,
    // so a file another program made first stays, and the name is never seen half written.
    const std::string temp = path + ".new-" + std::to_string(std::random_device{}());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return Fail(error, temp, errno);
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (written)
        err = ::link(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
    ::unlink(temp.c_str());
    if (!written || err == EEXIST)
        return Fail(error, path, err);
    if (err == 0) {
        SyncFolder(path);
        return true;
    }
    // A file system without hard links (some shares): made under its name at once, still
    // never over another's.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return Fail(error, path, errno);
    written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    err = errno;
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        return Fail(error, path, err);
    }
    SyncFolder(path);
    return true;
}

// The new bytes are flushed in the temporary file already. With a trailer that proves them
// whole it becomes the journal; only then is the file written over, and the journal goes
// once the file is flushed. A kill in between leaves the journal for Recover.
bool PosixDurableFiles::ThroughJournal(const std::string& temp, const std::string& path,
                                       std::string_view bytes, std::string* error) {
    const std::string journal = JournalName(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    const bool marked = fd >= 0 && WriteAll(fd, Trailer(bytes)) && ::fsync(fd) == 0;
    int err = errno;
    if (fd >= 0)
        ::close(fd);
    if (!marked || ::rename(temp.c_str(), journal.c_str()) != 0) {
        err = marked ? errno : err;
        ::unlink(temp.c_str());
        return Fail(error, path, err);
    }
    SyncFolder(path);
    const int target = OpenInPlace(path);
    if (target < 0) {
        err = errno;
        ::unlink(journal.c_str()); // nothing of the file was touched
        return Fail(error, path, err);
    }
    const bool written = WriteInPlace(target, bytes);
    err = errno;
    ::close(target);
    if (!written) {
        if (error)
            *error = path + ": " + std::strerror(err) + "; the new contents are kept in " +
                     journal + " and are written when the file is next opened";
        return false;
    }
    ::unlink(journal.c_str());
    SyncFolder(path);
    return true;
}

bool PosixDurableFiles::Recover(const std::string& name, std::string* error) {
    const std::string path = Resolved(name);
    RemoveTemporaryFiles(path);
    const std::string journal = JournalName(path);
    const std::optional<std::string> content = ReadJournal(journal);
    if (!content)
        return true;
    if (const std::optional<std::string_view> bytes = JournalBytes(*content)) {
        const int fd = OpenInPlace(path);
        if (fd < 0)
            return Fail(error, path, errno);
        const bool written = WriteInPlace(fd, *bytes);
        const int err = errno;
        ::close(fd);
        if (!written)
            return Fail(error, path, err);
    }
    // A journal cut short never reached the file, which is whole as it is.
    ::unlink(journal.c_str());
    SyncFolder(path);
    return true;
}

std::FILE* PosixDurableFiles::OpenToRead(const std::string& path, int* err) {
    // O_NONBLOCK: opening a pipe would wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *err = S_ISDIR(st.st_mode) ? EISDIR : kNotAFile;
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        *err = errno;
        ::close(fd);
    }
    return f;
}

} // namespace kv::posix
