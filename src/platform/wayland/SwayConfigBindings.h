#pragma once
// The key and button bindings of the user's own sway configuration. Sway replaces a binding
// of the same combination without a word, so Keyvane looks here before it binds a hot key
// and leaves the user's binding alone.

#include <compare>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv::wayland {

// A combination as sway tells two apart: the modifier mask and the keys, each key by its
// keysym (names are matched without regard to case, as sway does) or button number.
struct SwayComboKey {
    std::uint32_t modifiers = 0;
    std::vector<std::string> keys; // sorted
    auto operator<=>(const SwayComboKey&) const = default;
};

// "Ctrl+Mod1+m", "$mod+Shift+Return" after substitution, "button3"; false when a part is
// neither a modifier nor a key or button sway knows.
bool ParseSwayCombo(std::string_view combo, SwayComboKey* out);

class SwayConfigBindings {
public:
    // Reads the bindings of the default mode from the text of a configuration; includes are
    // followed, relative ones from the directory of `configFile`.
    void Read(std::string_view config, const std::string& configFile);
    void Clear() { combos_.clear(); }

    // Whether the configuration binds this combination (with any flags).
    bool Has(std::string_view combo) const;
    std::size_t Size() const { return combos_.size(); }

private:
    void ReadText(std::string_view text, const std::string& dir, int depth);
    void Include(std::string_view pattern, const std::string& dir, int depth);

    std::set<SwayComboKey> combos_;
    std::vector<std::pair<std::string, std::string>> variables_; // name with '$', value
};

} // namespace kv::wayland
