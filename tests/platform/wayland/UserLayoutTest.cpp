// The user's layout as sway names it, turned into the layout Keyvane's keyboard and hook use.

#include "platform/wayland/UserLayout.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace kv::wayland {
namespace {

QJsonObject Event(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

TEST(UserLayout, DescriptionsAndSwaysInputEventsGiveTheLayout) {
    EXPECT_EQ(LayoutOfDescription("German"), (LayoutName{"de", ""}));
    EXPECT_EQ(LayoutOfDescription("English (US)"), (LayoutName{"us", ""}));
    EXPECT_EQ(LayoutOfDescription("German (no dead keys)"), (LayoutName{"de", "nodeadkeys"}));
    EXPECT_EQ(LayoutOfDescription("Klingon (pIqaD)x"), std::nullopt);

    struct Row {
        const char* event;
        std::optional<std::string> layout;
    };
    const Row rows[] = {
        {R"({"change":"xkb_layout","input":{"type":"keyboard","xkb_active_layout_name":"German"}})",
         "German"},
        {R"({"change":"xkb_keymap","input":{"type":"keyboard","xkb_active_layout_name":"French"}})",
         "French"},
        {R"({"change":"added","input":{"type":"keyboard","xkb_active_layout_name":"German"}})",
         std::nullopt},
        {R"({"change":"xkb_layout","input":{"type":"pointer"}})", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LayoutChangeOf(Event(r.event)), r.layout) << r.event;

    // The keymap of the switch: the German layout has z where US has y.
    xkb_keymap* keymap = KeymapOfLayoutChange(Event(rows[0].event));
    ASSERT_NE(keymap, nullptr);
    const xkb_keysym_t* syms = nullptr;
    ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap, 29, 0, 0, &syms), 1); // <AD06>
    EXPECT_EQ(syms[0], static_cast<xkb_keysym_t>(XKB_KEY_z));
    xkb_keymap_unref(keymap);
    EXPECT_EQ(KeymapOfLayoutChange(Event(rows[2].event)), nullptr);
}

} // namespace
} // namespace kv::wayland
