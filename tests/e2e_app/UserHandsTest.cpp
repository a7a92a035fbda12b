// A person's hands on the keyboard while Keyvane plays: keyvane under a real X server, the
// person's keys pressed on the server's own keyboard device (keyvane_person), as a real
// keyboard's arrive, and probes that report every key with the modifiers it came with.

#include "e2e/support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace kv::e2e {
namespace {

class UserHands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Session().Ok()) << Session().Error();
        ::setenv("KEYVANE_HOME", home.Path().c_str(), 1);
        ::setenv("KEYVANE_PROBE_MODS", "1", 1);
        file = home.File("work.kvn");
        ASSERT_EQ(RunCommand({KVN_PATH, "new", file}), 0);
    }
    void TearDown() override {
        ::unsetenv("KEYVANE_PROBE_MODS");
        if (keyvane)
            keyvane->Stop();
        RunCommand({"setxkbmap", "us"});
    }
    void Add(std::vector<std::string> args) {
        args.insert(args.begin(), {KVN_PATH, "add", file});
        ASSERT_EQ(RunCommand(args), 0);
    }
    void Start() {
        keyvane = std::make_unique<Child>(std::vector<std::string>{KEYVANE_PATH, "/F" + file});
        ASSERT_TRUE(WaitUntil([] { return FrontTitle().starts_with("Keyvane (work)"); }, 10s));
    }
    static std::string FrontTitle() {
        auto& w = Platform().GetWindows();
        return w.Title(w.Foreground());
    }
    static bool WindowShown(const std::string& title) {
        auto& w = Platform().GetWindows();
        for (WindowId id : w.TopLevelWindows())
            if (w.Title(id) == title)
                return true;
        return false;
    }
    // The person's steps (see keyvane_person), run in the background while the test waits.
    static std::unique_ptr<Child> Person(std::vector<std::string> steps) {
        steps.insert(steps.begin(), KEYVANE_PERSON_PATH);
        return std::make_unique<Child>(steps);
    }
    // No key of the macro's came with a modifier it did not ask for: only capitals have
    // Shift, and nothing has Ctrl or Alt.
    static void ExpectPlainKeys(ProbeClient& probe) {
        for (const std::string& line : probe.Lines("mods ")) {
            const int state = std::stoi(line);
            const std::string key = line.substr(line.find(' ') + 1);
            // The user's own modifiers, pressed before the hot key, reach the window.
            if (key.find('_') != std::string::npos)
                continue;
            EXPECT_EQ(state & (4 | 8), 0) << line;
            if (key.size() == 1 && std::islower(static_cast<unsigned char>(key[0]))) {
                EXPECT_EQ(state & 1, 0) << line;
            }
        }
    }

    test::TempDir home;
    std::string file;
    std::unique_ptr<Child> keyvane;
};

// Where two texts part, for a failure message short enough to read.
std::string Parting(const std::string& expected, const std::string& got) {
    std::size_t at = 0;
    while (at < expected.size() && at < got.size() && expected[at] == got[at])
        ++at;
    const std::size_t from = at < 20 ? 0 : at - 20;
    return "the texts part at " + std::to_string(at) + " of " + std::to_string(expected.size()) +
           ": expected ..." + expected.substr(from, 60) + " got ..." + got.substr(from, 60);
}

// Expects the probe's text to become `expected`.
void ExpectText(ProbeClient& probe, const std::string& expected) {
    const std::string got = probe.WaitForText(expected, 20s);
    EXPECT_TRUE(got == expected) << Parting(expected, got);
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

struct Desk {
    const char* layout;
    ProbeKind probe;
};
const Desk kDesks[] = {{"us", ProbeKind::Qt}, {"de", ProbeKind::Xlib}};

// A hot key pressed twice while a long macro plays, the modifiers held a while as a person
// holds them, letters typed into it and a key the macro types held: the window gets the
// first macro's text exactly, then the second's twice, then the letters.
TEST_F(UserHands, NothingTheUserHoldsOrTypesChangesWhatAMacroTypes) {
    Add({"-n", "Long", "-k", "Ctrl+Alt+U", "-t",
         "<REPEAT:0250>Line ABCDEFGHIJKLMNOP Zurich M\xc3\xbcnster<ENTER><ENDREP>"});
    Add({"-n", "Q", "-k", "Ctrl+Alt+M", "-t", "Q"});
    const std::string line = "Line ABCDEFGHIJKLMNOP Zurich M\xc3\xbcnster\r";
    for (const Desk& setup : kDesks) {
        SCOPED_TRACE(setup.layout);
        ASSERT_EQ(RunCommand({"setxkbmap", setup.layout}), 0);
        Start();
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            ProbeClient probe("Probe window", "100,100,400,300", setup.probe);
            ASSERT_TRUE(probe.Ready());
            // clang-format off
            auto person = Person({
                "down", "Control_L", "down", "Alt_L", "tap", "u", "sleep", "60",
                "up", "Alt_L", "up", "Control_L", "sleep", "50",
                "down", "Control_L", "down", "Alt_L", "tap", "m", "tap", "m", "sleep", "100",
                "up", "Alt_L", "up", "Control_L", "sleep", "30",
                "type", "abc", "down", "m", "sleep", "150", "up", "m"});
            // clang-format on
            ExpectText(probe, Repeated(line, 250) + "QQabcm");
            EXPECT_TRUE(person->WaitExit(5s));
            ExpectPlainKeys(probe);
            probe.Process().Stop();
        }
        keyvane->Stop();
        keyvane.reset();
    }
}

// A Typeword typed in the middle of a sentence, at a person's pace: the rest of the
// sentence comes after the macro.
TEST_F(UserHands, WhatIsTypedWhileATypewordPlaysComesAfterIt) {
    Add({"-n", "Sig", "-w", "sig", "-t", "Best regards<ENTER>Jo"});
    for (const Desk& setup : kDesks) {
        SCOPED_TRACE(setup.layout);
        ASSERT_EQ(RunCommand({"setxkbmap", setup.layout}), 0);
        Start();
        ProbeClient probe("Probe window", "100,100,400,300", setup.probe);
        ASSERT_TRUE(probe.Ready());
        auto person = Person({"type", "Hi sig and more"});
        // "sig" and its three Backspaces, then the macro, then the rest of the sentence.
        ExpectText(probe, "Hi sig\b\b\bBest regards\rJo and more");
        EXPECT_TRUE(person->WaitExit(5s));
        keyvane->Stop();
        keyvane.reset();
    }
}

// Pause aborts at once while the user holds Shift; the abort message takes the user's keys.
TEST_F(UserHands, PauseAbortsWhileShiftIsHeld) {
    Add({"-n", "Long", "-k", "Ctrl+Alt+U", "-t", "<REPEAT:1000>abcdefghij<ENDREP>"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    auto person =
        Person({"down", "Control_L", "down",  "Alt_L", "tap",  "u",       "up",    "Alt_L",
                "up",   "Control_L", "sleep", "40",    "down", "Shift_L", "sleep", "60",
                "tap",  "Pause",     "sleep", "100",   "up",   "Shift_L"});
    EXPECT_TRUE(WaitUntil([] { return WindowShown("Macro Abort"); }, 10s)) << probe.Describe();
    EXPECT_TRUE(person->WaitExit(5s));
    // The message waits for the user, whose keyboard is the user's again: Enter closes it.
    Person({"sleep", "300", "tap", "Return"})->WaitExit(5s);
    EXPECT_TRUE(WaitUntil([] { return !WindowShown("Macro Abort"); }, 5s));
    const std::string typed = probe.Text();
    EXPECT_LT(typed.size(), 10000u);
    EXPECT_EQ(typed, Repeated("abcdefghij", 1000).substr(0, typed.size()));
    ExpectPlainKeys(probe);
}

// A macro that brings one of Keyvane's own windows forward stops there with its abort
// message: nothing of it is typed into Keyvane.
TEST_F(UserHands, AMacroNeverTypesIntoKeyvanesOwnWindows) {
    Add({"-n", "Own", "-k", "Ctrl+Alt+U", "-t",
         "abc<ACTIVATE:Keyvane (work)><ALT>fo<REPEAT:0200>more<ENDREP>"});
    Start();
    ProbeClient probe("Probe window");
    ASSERT_TRUE(probe.Ready());
    auto person = Person(
        {"down", "Control_L", "down", "Alt_L", "tap", "u", "up", "Alt_L", "up", "Control_L"});
    EXPECT_TRUE(WaitUntil([] { return WindowShown("Macro Abort"); }, 10s)) << probe.Describe();
    EXPECT_EQ(probe.Text(), "abc");
    EXPECT_TRUE(person->WaitExit(5s));
    // Alt+F and O would have opened the main window's File menu and chosen Open File.
    WaitUntil([] { return false; }, 1s);
    auto& w = Platform().GetWindows();
    for (WindowId id : w.TopLevelWindows())
        EXPECT_EQ(w.Title(id).find("Open"), std::string::npos) << w.Title(id);
}

} // namespace
} // namespace kv::e2e
