// The key remapper on a real X server: the user's own key presses (XTest on a connection of
// the test's own, by keycode, as a keyboard sends them) reach the probe remapped.

#include "e2e/support/Harness.h"
#include "engine/remap/RemapTable.h"

#include <xcb/xtest.h>

#include <gmock/gmock.h>

namespace kv::e2e {
namespace {

// The user's keyboard: key presses by keycode, whatever the keymap says now.
class UserKeyboard {
public:
    UserKeyboard() : c_(xcb_connect(nullptr, nullptr)) {}
    ~UserKeyboard() { xcb_disconnect(c_); }
    UserKeyboard(const UserKeyboard&) = delete;
    UserKeyboard& operator=(const UserKeyboard&) = delete;

    // The key that types `sym` unshifted at the first level (read before any remapping).
    xcb_keycode_t KeyOf(xcb_keysym_t sym) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        for (int i = 0; r && found == 0 && i < count; ++i) {
            if (syms[i * r->keysyms_per_keycode] == sym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + i);
        }
        free(r);
        return found;
    }
    // Presses the keys in order and lets them go in reverse (a chord, or one key).
    void Chord(const std::vector<xcb_keycode_t>& keys) {
        for (xcb_keycode_t k : keys)
            xcb_test_fake_input(c_, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k)
            xcb_test_fake_input(c_, XCB_KEY_RELEASE, *k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_connection_t* c_;
};

RemapTable TableWith(std::initializer_list<std::pair<char, std::uint8_t>> changes) {
    RemapTable table = DefaultRemapTable();
    for (const auto& [key, c] : changes)
        table[*RemapIndex(key)] = c;
    return table;
}

class Remap : public ::testing::TestWithParam<std::tuple<ProbeKind, std::string>> {
protected:
    void SetUp() override {
        ASSERT_EQ(RunCommand({"setxkbmap", Layout()}), 0);
        WaitUntil([] { return false; }, 100ms);
        probe_ = std::make_unique<ProbeClient>("Remap probe", "100,100,400,300",
                                               std::get<0>(GetParam()));
        ASSERT_TRUE(probe_->Ready()) << probe_->Describe();
        for (xcb_keysym_t sym : {'a', 'q', '1', 'w', 'x'})
            keys_[static_cast<char>(sym)] = user_.KeyOf(sym);
        shift_ = user_.KeyOf(0xffe1); // Shift_L
        altGr_ = user_.KeyOf(0xfe03); // ISO_Level3_Shift (German layout)
        enter_ = user_.KeyOf(0xff0d);
    }
    void TearDown() override {
        Platform().Remap().Restore();
        RunCommand({"setxkbmap", "us"});
    }
    const std::string& Layout() const { return std::get<1>(GetParam()); }
    bool German() const { return Layout() == "de"; }

    // Shift+A, a, 1, q, w, and AltGr+q on the German layout, as typed by the user.
    std::string TypeAll() {
        probe_->Clear();
        user_.Chord({shift_, keys_['a']});
        for (char k : {'a', '1', 'q', 'w'})
            user_.Chord({keys_[k]});
        if (German())
            user_.Chord({altGr_, keys_['q']});
        // Enter, which no table touches, marks the end.
        user_.Chord({enter_});
        probe_->WaitForLine("key up Return");
        std::string text = probe_->Text();
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        return text;
    }

    UserKeyboard user_;
    std::map<char, xcb_keycode_t> keys_;
    xcb_keycode_t shift_ = 0;
    xcb_keycode_t altGr_ = 0;
    xcb_keycode_t enter_ = 0;
    std::unique_ptr<ProbeClient> probe_;
};

TEST_P(Remap, ChangedKeysTypeTheirNewCharactersAndEveryOtherKeyStaysAsItWas) {
    const std::string altGr = German() ? "@" : "";
    ASSERT_EQ(TypeAll(), "Aa1qw" + altGr);

    // "A" types b, "1" types nothing, "q" types é (Windows-1252 0xE9).
    x11::X11KeyRemap& remap = Platform().Remap();
    ASSERT_TRUE(remap.Apply(TableWith({{'A', 'b'}, {'1', 0}, {'q', 0xE9}})));
    EXPECT_EQ(remap.Changed().size(), 3u);
    EXPECT_EQ(TypeAll(), "ba\xC3\xA9w" + altGr) << probe_->Describe();

    // One more change rewrites only its own key.
    const std::size_t requests = remap.Requests();
    ASSERT_TRUE(remap.Apply(TableWith({{'A', 'b'}, {'1', 0}, {'q', 0xE9}, {'w', 'W'}})));
    EXPECT_EQ(remap.Requests(), requests + 1);
    EXPECT_EQ(TypeAll(), "ba\xC3\xA9W" + altGr);

    // Another layout put in under the remapping (as a layout switch or a new keyboard does)
    // gets the remapping laid over it at once.
    ASSERT_EQ(RunCommand({"setxkbmap", Layout()}), 0);
    ASSERT_TRUE(WaitUntil([&] { return TypeAll() == "ba\xC3\xA9W" + altGr; }, 3s))
        << probe_->Text();
    // Keyvane's own typing is never remapped: the macro types what its text says.
    probe_->Clear();
    Play("Ab1qw");
    EXPECT_EQ(probe_->WaitForText("Ab1qw"), "Ab1qw");

    // Virtual keys, and with them hot keys, stay on their keys: the a key, typing x now, is
    // still the A key, and the x key still the X key.
    ASSERT_TRUE(remap.Apply(TableWith({{'a', 'x'}})));
    EXPECT_EQ(TypeAll(), "Ax1qw" + altGr);
    x11::KeyboardLayout& layout = Platform().X11InputPort().Keyboard().Layout();
    EXPECT_EQ(layout.KeycodeForVk('A'), keys_['a']);
    EXPECT_EQ(layout.KeycodeForVk('X'), keys_['x']);
    EXPECT_EQ(layout.VkForKeycode(keys_['a']), 'A');

    remap.Restore();
    EXPECT_TRUE(remap.Changed().empty());
    EXPECT_EQ(TypeAll(), "Aa1qw" + altGr);
}

INSTANTIATE_TEST_SUITE_P(Probes, Remap,
                         ::testing::Combine(::testing::Values(ProbeKind::Qt, ProbeKind::Xlib),
                                            ::testing::Values("us", "de")),
                         [](const auto& param) {
                             return std::string(
                                        std::get<0>(param.param) == ProbeKind::Qt ? "Qt" : "Xlib") +
                                    "_" + std::get<1>(param.param);
                         });

} // namespace
} // namespace kv::e2e
