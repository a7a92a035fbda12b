// Keyvane's own layout for GNOME: the user's layout with the characters it lacks on its empty
// keys, written where xkbcommon finds it, and compiled to the same keys Mutter will use.

#include "platform/gnome/ExtraLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kv::gnome {
namespace {

TEST(ExtraLayout, PlacesWhatTheLayoutLacksOnItsEmptyKeysAndKeepsItsOwn) {
    char base[] = "/tmp/kv-xkb-XXXXXX";
    ASSERT_TRUE(::mkdtemp(base));
    const std::string folder = std::string(base) + "/xkb";
    struct Row {
        wayland::LayoutName user;
        std::vector<xkb_keysym_t> extras;
        char32_t own; // a character of the user's layout, still there
    };
    const Row rows[] = {
        {{"us", ""}, {XKB_KEY_eacute, XKB_KEY_ntilde, XKB_KEY_EuroSign, XKB_KEY_ssharp}, U'q'},
        {{"de", "nodeadkeys"}, {XKB_KEY_ccedilla, XKB_KEY_oe}, U'\u00df'},
    };
    for (const Row& r : rows) {
        ExtraLayout layout(r.user, folder);
        std::string error;
        ASSERT_TRUE(layout.Make(r.extras, &error)) << error;
        std::ifstream file(folder + "/symbols/keyvane");
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        EXPECT_NE(text.find("include \"" + r.user.layout), std::string::npos) << text;
        xkb_state* state = xkb_state_new(layout.Keymap());
        for (xkb_keysym_t sym : r.extras) {
            const xkb_keycode_t key = layout.KeyOf(sym);
            ASSERT_NE(key, 0u) << r.user.layout << " " << sym;
            EXPECT_EQ(xkb_state_key_get_one_sym(state, key), sym) << r.user.layout;
        }
        bool ownFound = false;
        for (xkb_keycode_t k = xkb_keymap_min_keycode(layout.Keymap());
             k <= xkb_keymap_max_keycode(layout.Keymap()) && !ownFound; ++k)
            ownFound = xkb_state_key_get_utf32(state, k) == r.own;
        EXPECT_TRUE(ownFound) << r.user.layout;
        xkb_state_unref(state);
    }
    // A layout xkbcommon does not know is refused, with its name.
    ExtraLayout unknown({"no-such-layout", ""}, folder);
    std::string error;
    EXPECT_FALSE(unknown.Make({XKB_KEY_eacute}, &error));
    EXPECT_NE(error.find("no-such-layout"), std::string::npos) << error;
    std::filesystem::remove_all(base);
}

} // namespace
} // namespace kv::gnome
