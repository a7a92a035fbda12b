#pragma once
// Writing a whole buffer to a file descriptor, through short writes and interruptions.

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace kv::posix {

// False with errno set when the descriptor takes no more.
inline bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace kv::posix
