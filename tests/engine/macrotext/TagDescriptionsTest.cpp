#include "engine/macrotext/TagDescriptions.h"

#include "engine/macrotext/MacroTextReader.h"
#include "engine/macrotext/TagTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace kv;

TEST(TagDescriptions, DescribeExactlyTheTagsOfTheTableWithExamplesTheReaderReads) {
    std::set<std::string_view> described;
    for (const TagDescription& d : TagDescriptions()) {
        EXPECT_TRUE(described.insert(d.spelling).second) << "twice: " << d.spelling;
        EXPECT_FALSE(d.text.empty()) << d.spelling;
    }
    std::set<std::string_view> tags;
    for (const TagInfo& t : AllTags()) {
        tags.insert(t.spelling);
        const TagDescription* d = FindTagDescription(t.spelling);
        ASSERT_NE(d, nullptr) << "no description: " << t.spelling;
        // The example starts with the tag itself, and whatever follows is tags or plain
        // letters: a "<" typed as text would mean the example is misspelt.
        const std::string example(d->example.empty() ? t.spelling : d->example);
        const std::vector<Element> elements = SplitElements(example);
        ASSERT_FALSE(elements.empty()) << example;
        EXPECT_EQ(elements.front().tag, &t) << example;
        for (const Element& e : elements)
            EXPECT_FALSE(e.kind == ElementKind::Char && (e.ch == '<' || e.ch == '>')) << example;
    }
    EXPECT_EQ(described, tags);
}
