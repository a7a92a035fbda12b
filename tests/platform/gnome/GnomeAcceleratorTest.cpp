#include "engine/activation/HotKeys.h"
#include "platform/gnome/ShellHotKeys.h"
#include "platform/x11/KeyboardLayout.h"

#include <gtest/gtest.h>

namespace kv::gnome {
namespace {

int Code(std::uint16_t vk, bool ctrl, bool alt, bool shift = false, bool win = false) {
    return HotKeyCode({vk, kButtonNone, ctrl, alt, shift, win});
}

std::unique_ptr<x11::KeyboardLayout> Layout(const char* name) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{nullptr, nullptr, name, nullptr, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    auto layout = std::make_unique<x11::KeyboardLayout>(keymap);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return layout;
}

TEST(GnomeAcceleratorFor, NamesKeysInGtkSyntaxByTheLayoutsKeysymsAndNoButtons) {
    auto de = Layout("de");
    struct Case {
        int code;
        x11::KeyboardLayout* layout;
        std::string accelerator;
    };
    const Case cases[] = {
        {Code('M', true, true), nullptr, "<Control><Alt>m"},
        {Code('M', true, true, true), nullptr, "<Control><Alt><Shift>m"},
        {Code('D', false, false, false, true), nullptr, "<Super>d"},
        {Code('1', false, false, false, true), nullptr, "<Super>1"},
        {Code(0x74, false, false, true), nullptr, "<Shift>F5"},
        {Code(0x0D, true, false), nullptr, "<Control>Return"},
        {Code(0x6F, true, false), nullptr, "<Control>KP_Divide"},
        {Code(0x21, false, false), nullptr, "Prior"},
        {Code(0x09, false, false, true), nullptr, "<Shift>Tab"},
        {Code(0xBA, true, false), nullptr, "<Control>semicolon"},
        // OEM keys follow the layout's key for them, not the US character.
        {Code(0xBA, true, false), de.get(), "<Control>odiaeresis"},
        {Code('Z', true, false), de.get(), "<Control>z"},
        // GNOME grabs no mouse buttons.
        {HotKeyCode({0, kButtonLeft, true, false, false, false}), nullptr, ""},
        {HotKeyCode({0, kButtonMiddle, false, false, false, false}), nullptr, ""},
    };
    for (const Case& c : cases) {
        ASSERT_GE(c.code, 0) << c.accelerator;
        EXPECT_EQ(GnomeAcceleratorFor(c.code, wayland::LayoutKeysyms(c.layout)), c.accelerator)
            << c.code;
    }
    EXPECT_EQ(GnomeAcceleratorFor(kHotKeyCodes, wayland::LayoutKeysyms(nullptr)), "");
    EXPECT_EQ(GnomeAcceleratorFor(-1, wayland::LayoutKeysyms(nullptr)), "");
    // A key the layout has no keysym for has no accelerator.
    EXPECT_EQ(GnomeAcceleratorFor(Code('M', true, true), [](std::uint8_t) { return 0u; }), "");
}

} // namespace
} // namespace kv::gnome
