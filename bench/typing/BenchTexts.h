#pragma once
// The texts both typing benchmarks type (X11 and sway): the same characters every run; and
// where what arrived parts from them.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kv::bench {

// `count` characters (a line break counts as one) of letters, digits, punctuation, shifted
// characters and blanks, with `breaks` line breaks spread out, the same every run.
inline std::vector<std::string> AsciiText(std::size_t count, std::size_t breaks, bool lettersOnly) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string digits = "0123456789";
    const std::string punctuation = "!\"#$%&'()*+,-./:;=>?@[\\]^_`{|}~";
    std::mt19937 random(20240601);
    auto pick = [&](const std::string& from) {
        return std::string(1, from[random() % from.size()]);
    };
    std::vector<std::string> chars;
    while (chars.size() < count) {
        auto roll = random() % 100;
        if (lettersOnly || roll < 60)
            chars.push_back(pick(letters));
        else if (roll < 70)
            chars.push_back(pick(digits));
        else if (roll < 85)
            chars.push_back(pick(punctuation));
        else
            chars.push_back(" ");
    }
    for (std::size_t i = 1; i <= breaks; ++i)
        chars[i * count / (breaks + 1)] = "\n";
    return chars;
}

// Puts `count` of `extra` into the text, spread out, never over a line break.
inline std::vector<std::string> Sprinkle(std::vector<std::string> chars,
                                         const std::vector<std::string>& extra, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = (i * 2 + 1) * chars.size() / (count * 2);
        if (chars[at] == "\n")
            ++at;
        chars[at] = extra[i % extra.size()];
    }
    return chars;
}

struct BenchText {
    std::string name;
    std::vector<std::string> chars;
    bool withPeer; // typed by the peer tool too; the short texts only measure what one
                   // character outside the layout costs
};

inline std::vector<BenchText> BenchTexts() {
    // Every accented letter Windows-1252 has in common use, and the euro sign.
    const std::vector<std::string> outside = {"ß", "à", "ç", "é", "ñ", "ü", "€"};
    return {
        {"ascii", AsciiText(5000, 100, false), true},
        {"mixed", Sprinkle(AsciiText(5000, 100, false), outside, 54), true},
        {"letters", AsciiText(2000, 0, true), false},
        {"letters+50 é", Sprinkle(AsciiText(2000, 0, true), {"é"}, 50), false},
    };
}

inline std::string Join(const std::vector<std::string>& chars, const std::string& lineBreak) {
    std::string s;
    for (const std::string& c : chars)
        s += c == "\n" ? lineBreak : c;
    return s;
}

// Where what arrived parts from what was typed: the byte, and a little on either side of it
// (Enter shown as "|").
inline std::string FirstDifference(const std::string& got, const std::string& typed) {
    std::size_t i = 0;
    while (i < got.size() && i < typed.size() && got[i] == typed[i])
        ++i;
    auto excerpt = [&](const std::string& t) {
        std::string e = t.substr(i < 12 ? 0 : i - 12, 28);
        std::replace(e.begin(), e.end(), '\r', '|');
        return "\"" + e + "\"";
    };
    return "at byte " + std::to_string(i) + ": got " + excerpt(got) + ", typed " + excerpt(typed);
}

} // namespace kv::bench
