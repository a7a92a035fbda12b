#include "engine/remap/RemapTable.h"

#include "engine/core/Ansi.h"

#include <charconv>

namespace kv {

char RemapKey(std::size_t index) {
    for (const RemapGroup& g : kRemapGroups)
        if (index >= g.first && index < g.first + g.keys.size())
            return g.keys[index - g.first];
    return '\0';
}

std::optional<std::size_t> RemapIndex(char key) {
    for (const RemapGroup& g : kRemapGroups)
        if (const std::size_t at = g.keys.find(key); key != '\0' && at != std::string_view::npos)
            return g.first + at;
    return std::nullopt;
}

RemapTable DefaultRemapTable() {
    RemapTable t{};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<std::uint8_t>(RemapKey(i));
    return t;
}

std::string RemapFileName(const std::string& macroFile) {
    const std::size_t n = macroFile.size();
    if (n >= 4 && AnsiUpper(std::string_view(macroFile).substr(n - 4)) == ".KVN")
        return macroFile.substr(0, n - 4) + ".KVS";
    return macroFile + ".KVS";
}

namespace {

// Characters with a glyph of their own: printable ASCII and the Windows-1252 letters and
// signs above 127; control codes, DEL, the unassigned codes and the no-break space have none.
bool Visible(std::uint8_t c) {
    if (c > 32 && c < 127)
        return true;
    if (c < 128 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xA0 ||
        c == 0xAD)
        return false;
    return true;
}

} // namespace

std::string RemapCharName(std::uint8_t c) {
    if (c == 0)
        return "none";
    if (c == ' ')
        return "space";
    if (Visible(c))
        return std::string(1, static_cast<char>(c));
    return "#" + std::to_string(c);
}

std::optional<std::uint8_t> ParseRemapChar(std::string_view text) {
    if (text == "none")
        return 0;
    if (text == "space")
        return ' ';
    if (text.size() == 1 && Visible(static_cast<std::uint8_t>(text[0])))
        return static_cast<std::uint8_t>(text[0]);
    if (text.size() >= 2 && text.size() <= 4 && text[0] == '#') {
        unsigned code = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data() + 1, end, code);
        if (ec == std::errc() && ptr == end && code <= 255)
            return static_cast<std::uint8_t>(code);
    }
    return std::nullopt;
}

std::string RemapKeyName(std::size_t index) {
    const char key = RemapKey(index);
    return key == ' ' ? std::string("space") : std::string(1, key);
}

} // namespace kv
