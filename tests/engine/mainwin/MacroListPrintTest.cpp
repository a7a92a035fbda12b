#include "engine/mainwin/MacroListPrint.h"

#include "engine/activation/HotKeys.h"
#include "engine/core/Limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace kv;

namespace {

// Every character 10 units wide and 20 high: a text's size follows from its length.
TextSize Fixed(const std::string& text) {
    return {static_cast<int>(text.size()) * 10, 20};
}

std::vector<PrintedRow> Rows(int n) {
    std::vector<PrintedRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({"Ctrl+" + std::string(1, static_cast<char>('A' + i % 26)),
                        "Macro " + std::to_string(i + 1), "GLOBAL"});
    return rows;
}

// Texts by page, in the order printed.
std::map<int, std::vector<std::string>> ByPage(const PrintedList& list) {
    std::map<int, std::vector<std::string>> pages;
    for (const PrintedText& t : list.texts)
        pages[t.page].push_back(t.text);
    return pages;
}

int Headings(const std::vector<std::string>& texts) {
    int n = 0;
    for (const std::string& t : texts)
        n += t.rfind("Macro File: ", 0) == 0;
    return n;
}

TEST(MacroListPrint, RowsShowTheListTextsWithTypewordAndTopMostNamed) {
    MacroRecord r;
    r.activation = kActivationTypeword;
    r.typeword = "sg";
    r.nickname = "Sig";
    r.scope = static_cast<std::uint16_t>(Scope::Window);
    r.scopeName = "Mail";
    r.topMostOnly = 1;
    const PrintedRow typeword = PrintedRowOf(r);
    EXPECT_EQ(typeword.activation, "Typeword: sg");
    EXPECT_EQ(typeword.nickname, "Sig");
    EXPECT_EQ(typeword.scope, "Window: Mail (Top Most Only)");

    r.activation = kActivationTimed;
    r.scope = static_cast<std::uint16_t>(Scope::Program);
    r.topMostOnly = 0;
    EXPECT_EQ(PrintedRowOf(r).activation, "Timed Macro");
    EXPECT_EQ(PrintedRowOf(r).scope, "Program: Mail (If Running)");

    r.activation = static_cast<std::uint16_t>(HotKeyFromName("Ctrl+A").value());
    r.scope = static_cast<std::uint16_t>(Scope::PopupMenu);
    EXPECT_EQ(PrintedRowOf(r).activation, "Ctrl+A");
    EXPECT_EQ(PrintedRowOf(r).scope, "Popup Menu");
}

TEST(MacroListPrint, MarginsColumnsAndLinesComeFromThePageAndTheWidestTexts) {
    const std::vector<PrintedRow> rows = {{"Ctrl+Alt+Shift+W", "Activate Keyvane", "SYSTEM"},
                                          {"Timed Macro", "Backup every night", "GLOBAL"}};
    const PrintedList list = LayOutMacroList(rows, "/home/u/work.kvn", 1, 1700, 2200, Fixed);
    EXPECT_EQ(list.left, 100);
    EXPECT_EQ(list.top, 100);
    EXPECT_EQ(list.lowest, 2000);
    EXPECT_EQ(list.lineHeight, 22);        // 20 × 1.1
    EXPECT_EQ(list.activationColumn, 176); // 160 × 1.1
    EXPECT_EQ(list.nicknameColumn, 198);   // 180 × 1.1
    ASSERT_EQ(list.texts.size(), 7u);
    const PrintedText expected[] = {
        {0, 100, 100, "Macro File: /home/u/work.kvn"},
        {0, 100, 144, "Ctrl+Alt+Shift+W"}, // line 2
        {0, 276, 144, "Activate Keyvane"},
        {0, 474, 144, "SYSTEM"},
        {0, 100, 166, "Timed Macro"},
        {0, 276, 166, "Backup every night"},
        {0, 474, 166, "GLOBAL"},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(list.texts[i].page, expected[i].page) << i;
        EXPECT_EQ(list.texts[i].x, expected[i].x) << i;
        EXPECT_EQ(list.texts[i].y, expected[i].y) << i;
        EXPECT_EQ(list.texts[i].text, expected[i].text) << i;
    }
    EXPECT_EQ(list.pages, 1);
}

TEST(MacroListPrint, EachCopyStartsANewPageWithItsHeading) {
    const PrintedList list = LayOutMacroList(Rows(5), "a.kvn", 2, 1700, 2200, Fixed);
    EXPECT_EQ(list.pages, 2);
    const auto pages = ByPage(list);
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& [page, texts] : pages) {
        EXPECT_EQ(texts.front(), "Macro File: a.kvn") << page;
        EXPECT_EQ(Headings(texts), 1) << page;
        EXPECT_EQ(texts.size(), 1u + 5 * 3) << page;
    }
}

TEST(MacroListPrint, ALongListContinuesWithoutHeadingAndNeverBelowTheLowestLine) {
    // Page 2200 high: top 100, lowest 2000, lines 22 apart. The first page holds lines 2 to
    // 86 (85 rows), later pages lines 0 to 86 (87 rows).
    for (const int copies : {1, 3}) {
        const PrintedList list = LayOutMacroList(Rows(200), "a.kvn", copies, 1700, 2200, Fixed);
        ASSERT_EQ(list.pages, 3 * copies) << copies;
        const auto pages = ByPage(list);
        for (const auto& [page, texts] : pages) {
            EXPECT_EQ(Headings(texts), page % 3 == 0 ? 1 : 0) << page;
            const std::size_t rows = (texts.size() - static_cast<std::size_t>(Headings(texts))) / 3;
            EXPECT_EQ(rows, page % 3 == 0 ? 85u : page % 3 == 1 ? 87u : 28u) << page;
        }
        for (const PrintedText& t : list.texts)
            EXPECT_LE(t.y, list.lowest);
        // A later page begins at the top.
        const auto second = std::find_if(list.texts.begin(), list.texts.end(),
                                         [](const PrintedText& t) { return t.page == 1; });
        EXPECT_EQ(second->y, list.top);
        EXPECT_EQ(second->text, "Ctrl+" + std::string(1, static_cast<char>('A' + 85 % 26)));
    }
}

TEST(MacroListPrint, AListThatEndsAtTheFootMakesNoEmptyPage) {
    // 85 rows fill the first page exactly.
    EXPECT_EQ(LayOutMacroList(Rows(85), "a.kvn", 1, 1700, 2200, Fixed).pages, 1);
    EXPECT_EQ(LayOutMacroList(Rows(86), "a.kvn", 1, 1700, 2200, Fixed).pages, 2);
    EXPECT_EQ(LayOutMacroList(Rows(85), "a.kvn", 2, 1700, 2200, Fixed).pages, 2);
    // No rows: the heading alone, one page per copy.
    const PrintedList empty = LayOutMacroList({}, "a.kvn", 2, 1700, 2200, Fixed);
    EXPECT_EQ(empty.pages, 2);
    EXPECT_EQ(empty.texts.size(), 2u);
}

} // namespace
