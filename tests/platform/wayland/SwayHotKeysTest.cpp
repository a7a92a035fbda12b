#include "platform/wayland/SwayHotKeys.h"
#include "engine/activation/HotKeys.h"
#include "platform/qt/QtEventPump.h"
#include "platform/x11/KeyboardLayout.h"
#include "wayland/support/SwaySession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kv::wayland {
namespace {

using namespace std::chrono_literals;

int Code(std::uint16_t vk, bool ctrl, bool alt, bool shift = false, bool win = false) {
    return HotKeyCode({vk, kButtonNone, ctrl, alt, shift, win});
}
int ButtonCode(std::uint16_t button, bool ctrl = false, bool shift = false) {
    return HotKeyCode({0, button, ctrl, false, shift, false});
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

TEST(SwayComboFor, NamesKeysByTheLayoutsKeysymsAndButtonsAsSwayNumbersThem) {
    auto de = Layout("de");
    struct Case {
        int code;
        x11::KeyboardLayout* layout;
        std::string combo;
    };
    const Case cases[] = {
        {Code('M', true, true), nullptr, "Ctrl+Mod1+m"},
        {Code('M', true, true, true), nullptr, "Ctrl+Mod1+Shift+m"},
        {Code('1', false, false, false, true), nullptr, "Mod4+1"},
        {Code(0x74, false, false, true), nullptr, "Shift+F5"},
        {Code(0x0D, true, false), nullptr, "Ctrl+Return"},
        {Code(0x6F, true, false), nullptr, "Ctrl+KP_Divide"},
        {Code(0xBA, true, false), nullptr, "Ctrl+semicolon"},
        // OEM keys follow the layout's key for them, not the US character.
        {Code(0xBA, true, false), de.get(), "Ctrl+odiaeresis"},
        {Code(0xDE, true, false), de.get(), "Ctrl+adiaeresis"},
        {Code('Z', true, false), de.get(), "Ctrl+z"},
        {ButtonCode(kButtonLeft, true), nullptr, "Ctrl+button1"},
        {ButtonCode(kButtonMiddle), nullptr, "button2"},
        {ButtonCode(kButtonRight, false, true), nullptr, "Shift+button3"},
        {kHotKeyCodes, nullptr, ""},
    };
    for (const Case& c : cases) {
        ASSERT_GE(c.code, 0) << c.combo;
        EXPECT_EQ(SwayComboFor(c.code, LayoutKeysyms(c.layout)), c.combo) << c.code;
    }
}

TEST(WantedHotKeys, FlagsAndActiveMouseMacrosExceptWhileAnEntryBoxListens) {
    OwnedSharedBlock block;
    const int key = Code('M', true, true), click = ButtonCode(kButtonRight, true);
    block.SetMacroCount(3);
    block.SetActivation(1, static_cast<std::uint16_t>(key));
    block.SetActive(1, true);
    block.SetActivation(2, static_cast<std::uint16_t>(click));
    block.SetActive(2, true);
    block.SetActivation(3, static_cast<std::uint16_t>(ButtonCode(kButtonLeft, true)));
    block.SetActive(3, false);
    block.SetHotKeys();
    EXPECT_EQ(WantedHotKeys(block), (std::set<int>{key, click}));
    block.SetSecWind(1, true);
    EXPECT_TRUE(WantedHotKeys(block).empty());
}

TEST(SwayConfigBindings, KnowsTheDefaultModesCombinationsHoweverSpelt) {
    const std::string dir = testing::TempDir() + "/kv-sway-config-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/extra.conf") << "bindsym Shift+F9 exec d\n";
    const std::string config = "set $mod Mod4\n"
                               "set $modifier Ctrl\n"
                               "bindsym $mod+Return exec term\n"
                               "bindsym --release $modifier+Mod1+x exec a\n"
                               "bindsym Ctrl+Alt+M exec b\n"
                               "bindsym {\n  Mod1+F5 exec c\n}\n"
                               "mode \"resize\" {\n  bindsym Ctrl+Left resize shrink\n}\n"
                               "bar {\n  bindsym button4 workspace next\n}\n"
                               "bindsym Mod4+q kill\n"
                               "unbindsym Mod4+q\n"
                               "# bindsym Mod4+c exec commented\n"
                               "include extra.conf\n"
                               "bindsym Mod4+Shift+e \\\n  exec continued\n";
    SwayConfigBindings user;
    user.Read(config, dir + "/config");
    const std::pair<const char*, bool> cases[] = {
        {"Mod4+Return", true},
        {"Ctrl+Mod1+x", true},
        {"Mod1+Ctrl+m", true},
        {"Mod1+F5", true},
        {"Shift+F9", true},
        {"Shift+Mod4+e", true},
        {"Shift+Mod4+Return", false},
        {"Ctrl+Left", false},
        {"button4", false},
        {"Mod4+q", false},
        {"Mod4+c", false},
        {"Ctrl+Mod1+nosuchkey", false},
    };
    for (const auto& [combo, bound] : cases)
        EXPECT_EQ(user.Has(combo), bound) << combo;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// A real sway, the probe focused, and Keyvane's hot keys bound through IPC.
class SwayHotKeysTest : public testing::Test {
protected:
    explicit SwayHotKeysTest(const std::string& userConfig = {})
        : session(test::SwayOptions{.extraConfig = userConfig, .environment = {}}) {}

    void SetUp() override {
        ASSERT_TRUE(session.Ok()) << session.Error();
        std::string error;
        ASSERT_TRUE(ipc.Connect(session.SwaySock(), &error)) << error;
        probe = session.StartProbe("hot keys");
        keys = std::make_unique<SwayHotKeys>(ipc);
        keys->onHotKey = [&](int code) { pressed.push_back(code); };
        keys->onTaken = [&](int code) { taken.push_back(code); };
        ipc.AddListener([&](SwayEvent kind, const QJsonObject& event) {
            reloaded =
                reloaded || (kind == SwayEvent::Workspace && event.value("change") == "reload");
            if (kind == SwayEvent::Binding)
                commands.push_back(
                    event.value("binding").toObject().value("command").toString().toStdString());
        });
    }

    // Ctrl+Alt+<key> from a virtual keyboard, as the user would press it. wtype's keyboard is
    // new to the window, which takes a moment to attach to it: the keys wait for that, or
    // the window may miss them (the compositor never does).
    void PressCtrlAlt(const std::string& key) {
        ASSERT_EQ(session.Run({"wtype", "-s", "150", "-M", "ctrl", "-M", "alt", key, "-m", "alt",
                               "-m", "ctrl"}),
                  0);
    }

    test::SwaySession session;
    SwayIpc ipc;
    qt::QtEventPump pump;
    std::unique_ptr<test::Client> probe;
    std::unique_ptr<SwayHotKeys> keys;
    std::vector<int> pressed, taken;
    std::vector<std::string> commands;
    bool reloaded = false;
    const int ctrlAltM = Code('M', true, true);
    const int ctrlAltK = Code('K', true, true);
};

TEST_F(SwayHotKeysTest, ABoundKeyReachesKeyvaneInsteadOfTheWindowUntilUnbound) {
    // The window hears of a key as a press, or, when a new virtual keyboard enters with the
    // key already down, only as its release.
    auto windowSaw = [&](const std::string& key, std::size_t from) {
        return probe->WaitForLine([&](const std::string& l) { return l.ends_with(" " + key); },
                                  3000ms, from);
    };
    keys->Bind({ctrlAltM, ButtonCode(kButtonMiddle, true)});
    EXPECT_EQ(keys->Bound().size(), 2u) << "mouse buttons bind on the whole window";
    PressCtrlAlt("m");
    EXPECT_TRUE(test::PumpUntil(pump, [&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<int>{ctrlAltM});
    // An unbound key after it: once the window has it, it has had all it will get of the m.
    PressCtrlAlt("x");
    const int marker = windowSaw("x", 0);
    ASSERT_GE(marker, 0);
    const auto& lines = probe->Lines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.begin() + marker, [](const std::string& l) {
        return l.ends_with(" m");
    })) << testing::PrintToString(lines);

    keys->Bind({});
    EXPECT_TRUE(keys->Bound().empty());
    PressCtrlAlt("m");
    EXPECT_GE(windowSaw("m", static_cast<std::size_t>(marker)), 0);
    pump.WaitFor(100ms);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(SwayHotKeysTest, BindingsComeBackAfterAReloadAndGoAtTheEnd) {
    keys->Bind({ctrlAltM});
    session.Msg({"reload"});
    // The reload drops every binding made at run time; Keyvane's come back when it is heard.
    EXPECT_TRUE(test::PumpUntil(pump, [&] { return reloaded; }));
    PressCtrlAlt("m");
    EXPECT_TRUE(test::PumpUntil(pump, [&] { return !pressed.empty(); }));

    keys.reset();
    EXPECT_NE(session.Msg({"unbindsym", "Ctrl+Mod1+m"}).find("Could not find binding"),
              std::string::npos);
}

class SwayHotKeysUserConfigTest : public SwayHotKeysTest {
protected:
    SwayHotKeysUserConfigTest() : SwayHotKeysTest("bindsym Ctrl+Alt+K nop user-k\n") {}
};

TEST_F(SwayHotKeysUserConfigTest, TheUsersOwnBindingStaysAndIsReportedTakenOnce) {
    keys->Bind({ctrlAltK, ctrlAltM});
    keys->Bind({ctrlAltK});
    keys->Bind({ctrlAltK, ctrlAltM});
    EXPECT_EQ(taken, std::vector<int>{ctrlAltK});
    EXPECT_EQ(keys->Bound(), std::set<int>{ctrlAltM});

    PressCtrlAlt("k");
    EXPECT_TRUE(test::PumpUntil(pump, [&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<std::string>{"nop user-k"});
    EXPECT_TRUE(pressed.empty());
}

} // namespace
} // namespace kv::wayland
