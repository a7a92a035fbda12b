#pragma once
// The record of the keys the remapper changed, kept while they are changed so that a Keyvane
// that was killed can be mended afterwards. Plain text: a heading line, then a line a key,
// "KEYCODE ORIGINAL APPLIED", each row its keysyms in hexadecimal separated by commas ("-"
// for a key without keysyms).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::x11 {

struct RemapRecordRow {
    std::vector<std::uint32_t> original; // the keysyms before we changed the key
    std::vector<std::uint32_t> applied;  // the keysyms as we wrote them
    bool operator==(const RemapRecordRow&) const = default;
};
using RemapRecord = std::map<std::uint8_t, RemapRecordRow>;

std::string FormatRemapRecord(const RemapRecord& record);
// nullopt when the text is not a whole record.
std::optional<RemapRecord> ParseRemapRecord(std::string_view text);

// The record file's text. Only a plain file is read (a pipe put in its place is never waited
// on, a link never followed), and at most kMaxRemapRecord bytes of it.
enum class RecordFile { Missing, Read, Unreadable };
inline constexpr std::size_t kMaxRemapRecord = 1 << 20;
RecordFile ReadRemapRecordFile(const std::string& path, std::string& text);

} // namespace kv::x11
