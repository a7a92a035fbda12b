#include "platform/x11/RemapRecord.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::x11 {

namespace {

constexpr std::string_view kHeading = "keyvane key remap 1";
// A key has at most 4 groups of 63 levels; more than that is no keymap's.
constexpr std::size_t kMaxKeysyms = 255;

std::string RowText(const std::vector<std::uint32_t>& row) {
    if (row.empty())
        return "-";
    std::ostringstream out;
    out << std::hex;
    for (std::size_t i = 0; i < row.size(); ++i)
        out << (i ? "," : "") << row[i];
    return out.str();
}

bool ParseRow(const std::string& text, std::vector<std::uint32_t>& row) {
    row.clear();
    if (text == "-")
        return true;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(item.c_str(), &end, 16);
        if (item.empty() || item[0] == '-' || item[0] == '+' || *end != '\0' || v > 0x1FFFFFFFUL ||
            row.size() >= kMaxKeysyms)
            return false;
        row.push_back(static_cast<std::uint32_t>(v));
    }
    // "1," would otherwise read as one keysym.
    return !row.empty() && text.back() != ',';
}

} // namespace

std::string FormatRemapRecord(const RemapRecord& record) {
    std::ostringstream text;
    text << kHeading << '\n';
    for (const auto& [keycode, row] : record)
        text << static_cast<unsigned>(keycode) << ' ' << RowText(row.original) << ' '
             << RowText(row.applied) << '\n';
    return text.str();
}

std::optional<RemapRecord> ParseRemapRecord(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || line != kHeading)
        return std::nullopt;
    RemapRecord record;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string keycode;
        std::string original;
        std::string applied;
        std::string more;
        if (!(fields >> keycode >> original >> applied) || (fields >> more))
            return std::nullopt;
        char* end = nullptr;
        const unsigned long k = std::strtoul(keycode.c_str(), &end, 10);
        RemapRecordRow row;
        if (keycode[0] < '0' || keycode[0] > '9' || *end != '\0' || k < 8 || k > 255 ||
            !ParseRow(original, row.original) || !ParseRow(applied, row.applied) ||
            record.count(static_cast<std::uint8_t>(k)))
            return std::nullopt;
        record[static_cast<std::uint8_t>(k)] = std::move(row);
    }
    return record;
}

RecordFile ReadRemapRecordFile(const std::string& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? RecordFile::Missing : RecordFile::Unreadable;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::size_t>(st.st_size) <= kMaxRemapRecord;
    if (ok) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ok = got == text.size();
    }
    ::close(fd);
    return ok ? RecordFile::Read : RecordFile::Unreadable;
}

} // namespace kv::x11
