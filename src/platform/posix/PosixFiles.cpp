#include "platform/posix/PosixFiles.h"

#include "engine/core/Ansi.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::posix {
namespace fs = std::filesystem;

namespace {
fs::path Native(std::string_view ansi) {
    return fs::path(AnsiToUtf8(ansi));
}
} // namespace

std::optional<std::string> PosixFiles::Read(std::string_view path) {
    // Opened without waiting: a pipe or a device is refused, not read forever.
    const int fd = ::open(Native(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), kMaxTextFile),
                      '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

void PosixFiles::ChangeDirectory(std::string_view path) {
    std::error_code ec;
    fs::current_path(Native(path), ec);
}

void PosixFiles::Delete(std::string_view path) {
    std::error_code ec;
    if (!fs::is_directory(Native(path), ec))
        fs::remove(Native(path), ec);
}

void PosixFiles::Copy(std::string_view source, std::string_view target) {
    std::error_code ec;
    fs::copy_file(Native(source), Native(target), fs::copy_options::overwrite_existing, ec);
}

void PosixFiles::Rename(std::string_view from, std::string_view to) {
    std::error_code ec;
    fs::rename(Native(from), Native(to), ec);
    if (ec == std::errc::cross_device_link) {
        // A move to another file system: copy, then remove the original only when the copy
        // is complete.
        std::error_code copyEc;
        fs::copy_file(Native(from), Native(to), fs::copy_options::overwrite_existing, copyEc);
        if (!copyEc)
            fs::remove(Native(from), copyEc);
    }
}

} // namespace kv::posix
