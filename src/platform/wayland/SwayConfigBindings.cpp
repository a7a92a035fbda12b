#include "platform/wayland/SwayConfigBindings.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <wordexp.h>

namespace kv::wayland {

namespace {

constexpr int kMaxIncludeDepth = 8;

struct ModifierName {
    std::string_view name;
    std::uint32_t bit;
};
// Sway's names, as XKB's real modifiers: Shift, Lock, Control, Mod1..Mod5.
constexpr ModifierName kModifiers[] = {
    {"shift", 1u << 0},   {"lock", 1u << 1}, {"caps", 1u << 1},  {"ctrl", 1u << 2},
    {"control", 1u << 2}, {"mod1", 1u << 3}, {"alt", 1u << 3},   {"mod2", 1u << 4},
    {"mod3", 1u << 5},    {"mod4", 1u << 6}, {"super", 1u << 6}, {"logo", 1u << 6},
    {"mod5", 1u << 7},
};

struct ButtonName {
    std::string_view name;
    int button;
};
constexpr ButtonName kButtons[] = {
    {"btn_left", 1}, {"btn_middle", 2}, {"btn_right", 3}, {"btn_side", 8}, {"btn_extra", 9},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    char quote = 0;
    bool inWord = false;
    for (char c : line) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

// The combination of a binding line's words after the command name: flags come first.
std::string_view ComboOf(const std::vector<std::string>& words, std::size_t from) {
    for (std::size_t i = from; i < words.size(); ++i) {
        if (words[i].rfind("--", 0) != 0)
            return words[i];
    }
    return {};
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DirOf(const std::string& file) {
    auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

} // namespace

bool ParseSwayCombo(std::string_view combo, SwayComboKey* out) {
    SwayComboKey key;
    std::size_t start = 0;
    while (start <= combo.size()) {
        std::size_t plus = combo.find('+', start);
        if (plus == std::string_view::npos)
            plus = combo.size();
        const std::string_view part = combo.substr(start, plus - start);
        start = plus + 1;
        if (part.empty())
            return false;
        const std::string lower = Lower(part);
        auto mod = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                [&](const ModifierName& m) { return m.name == lower; });
        if (mod != std::end(kModifiers)) {
            key.modifiers |= mod->bit;
            continue;
        }
        if (lower.size() == 7 && lower.rfind("button", 0) == 0 && lower[6] >= '1' &&
            lower[6] <= '9') {
            key.keys.push_back(lower);
            continue;
        }
        auto button = std::find_if(std::begin(kButtons), std::end(kButtons),
                                   [&](const ButtonName& b) { return b.name == lower; });
        if (button != std::end(kButtons)) {
            key.keys.push_back("button" + std::to_string(button->button));
            continue;
        }
        // Sway looks keysym names up without regard to case ("M" is "m").
        const xkb_keysym_t sym =
            xkb_keysym_from_name(std::string(part).c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
        if (sym == XKB_KEY_NoSymbol)
            return false;
        key.keys.push_back(std::to_string(sym));
    }
    if (key.keys.empty())
        return false;
    std::sort(key.keys.begin(), key.keys.end());
    *out = std::move(key);
    return true;
}

void SwayConfigBindings::Read(std::string_view config, const std::string& configFile) {
    ReadText(config, configFile.empty() ? std::string(".") : DirOf(configFile), 0);
}

bool SwayConfigBindings::Has(std::string_view combo) const {
    SwayComboKey key;
    return ParseSwayCombo(combo, &key) && combos_.count(key) != 0;
}

void SwayConfigBindings::Include(std::string_view pattern, const std::string& dir, int depth) {
    if (depth >= kMaxIncludeDepth)
        return;
    std::string path(pattern);
    if (!path.empty() && path[0] != '/' && path[0] != '~' && path[0] != '$')
        path = dir + "/" + path;
    // As sway does: ~, variables of the environment and wildcards, never a command.
    wordexp_t found{};
    if (wordexp(path.c_str(), &found, WRDE_NOCMD) == 0) {
        for (std::size_t i = 0; i < found.we_wordc; ++i) {
            const std::string file = found.we_wordv[i];
            ReadText(ReadFile(file), DirOf(file), depth + 1);
        }
    }
    wordfree(&found);
}

void SwayConfigBindings::ReadText(std::string_view text, const std::string& dir, int depth) {
    // Blocks: a binding block lists combinations; other blocks (modes, bars, inputs) have
    // bindings of their own or none, and do not count.
    enum class Block { Bindings, DefaultMode, Other };
    std::vector<Block> blocks;
    std::string line;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view piece = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (!piece.empty() && piece.back() == '\\') {
            line.append(piece.substr(0, piece.size() - 1));
            continue;
        }
        line.append(piece);
        std::string logical = std::string(Trim(line));
        line.clear();
        if (logical.empty() || logical[0] == '#')
            continue;
        if (logical == "}") {
            if (!blocks.empty())
                blocks.pop_back();
            continue;
        }
        const bool opensBlock = logical.back() == '{';
        if (opensBlock)
            logical.pop_back();
        std::vector<std::string> words = Words(logical);
        if (words.empty())
            continue;
        if (words[0] != "set") {
            // Longest names first (kept sorted so), so that $mod never eats part of $modifier.
            for (const auto& [name, value] : variables_) {
                for (std::size_t at; (at = logical.find(name)) != std::string::npos;)
                    logical.replace(at, name.size(), value);
            }
            words = Words(logical);
        }
        const bool inOther = std::find(blocks.begin(), blocks.end(), Block::Other) != blocks.end();
        if (opensBlock) {
            if (inOther)
                blocks.push_back(Block::Other);
            else if (words[0] == "bindsym")
                blocks.push_back(Block::Bindings);
            else if (words[0] == "mode" && words.back() == "default")
                blocks.push_back(Block::DefaultMode);
            else
                blocks.push_back(Block::Other);
            continue;
        }
        if (inOther)
            continue;
        if (!blocks.empty() && blocks.back() == Block::Bindings) {
            SwayComboKey key;
            if (ParseSwayCombo(ComboOf(words, 0), &key))
                combos_.insert(key);
            continue;
        }
        if (words[0] == "set" && words.size() >= 3 && words[1].rfind('$', 0) == 0) {
            std::string value(
                Trim(std::string_view(logical).substr(logical.find(words[1]) + words[1].size())));
            std::erase_if(variables_, [&](const auto& v) { return v.first == words[1]; });
            variables_.emplace_back(words[1], value);
            std::stable_sort(
                variables_.begin(), variables_.end(),
                [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        } else if (words[0] == "bindsym" || words[0] == "unbindsym") {
            SwayComboKey key;
            if (!ParseSwayCombo(ComboOf(words, 1), &key))
                continue;
            if (words[0] == "bindsym")
                combos_.insert(key);
            else
                combos_.erase(key);
        } else if (words[0] == "include" && words.size() >= 2) {
            Include(Trim(std::string_view(logical).substr(7)), dir, depth);
        }
    }
}

} // namespace kv::wayland
