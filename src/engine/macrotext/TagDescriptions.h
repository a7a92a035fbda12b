#pragma once
// What each tag of the macro language does, in the user's words, for the manual's tag
// reference. Keyed by spelling so that the tag table stays the one place a tag is defined;
// a test keeps the two tables covering the same tags.

#include <span>
#include <string_view>

namespace kv {

struct TagDescription {
    std::string_view spelling; // as in the tag table: "<ENTER>", "<DELAY:"
    std::string_view example;  // a whole tag as a macro would hold it; empty: the spelling
    std::string_view text;     // key tags: the key's name; others: what the tag does
};

std::span<const TagDescription> TagDescriptions();

// The description of the tag with this spelling, or nullptr.
const TagDescription* FindTagDescription(std::string_view spelling);

} // namespace kv
