#pragma once
// The key remapper's table: 93 bytes, one per key that can be remapped, each the character
// the key now produces (0: nothing). The keys come in four groups, each in a fixed order;
// a key's default is its own character. The left brace and the vertical bar are left out.

#include "engine/core/SharedBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct RemapGroup {
    const char* caption; // the heading of its grid
    std::size_t first;   // index of its first key in the table
    std::string_view keys;
};

// The punctuation keys in table order.
inline constexpr std::string_view kPunctuationKeys = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`}~";

inline constexpr std::array<RemapGroup, 4> kRemapGroups{{
    {"Upper Case", 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"Lower Case", 26, "abcdefghijklmnopqrstuvwxyz"},
    {"Numeric", 52, "0123456789"},
    {"Punctuation", 62, kPunctuationKeys},
}};

// The key at a table index 0..92: its own character.
char RemapKey(std::size_t index);
// The table index of a key; nullopt for a key that cannot be remapped ("{", "|", letters
// outside A..Z and a..z, control characters, characters above 126).
std::optional<std::size_t> RemapIndex(char key);
// No remapping: every key produces itself.
RemapTable DefaultRemapTable();

// The remap file beside a macro file (Windows-1252 paths): a ".KVN" extension, in any case,
// becomes ".KVS"; any other name gets ".KVS" added, so the remap file can never be the
// macro file itself.
std::string RemapFileName(const std::string& macroFile);

// A table byte as a word for text: "none" for 0, "space" for a blank, the character itself
// (Windows-1252) when it can be seen, else "#" and its code.
std::string RemapCharName(std::uint8_t c);
// The reverse; also takes "#" with any code 0..255. Nullopt for anything else.
std::optional<std::uint8_t> ParseRemapChar(std::string_view text);
// A key as a word for text: "space" for the blank key, else the key's character.
std::string RemapKeyName(std::size_t index);

} // namespace kv
