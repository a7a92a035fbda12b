// The X11 hook recording a capture under a real X server: what the user types arrives in the
// probe, the hook records it, and the recorded text, played back, gives the probe the same
// characters.

#include "e2e/support/Harness.h"
#include "engine/capture/CaptureText.h"
#include "engine/core/Ansi.h"
#include "engine/core/SharedBlock.h"
#include "platform/x11/X11Hook.h"

#include <gtest/gtest.h>

namespace kv::e2e {
namespace {

class Recorder : public HookListener {
public:
    void OnHotKey(std::uint16_t, WindowId) override {}
    void OnTyped(int, char) override {}
    void OnAbort() override {}
    void OnHotKeyTaken(int) override {}
    void OnCaptured(const CapturedInput& input) override { inputs.push_back(input); }
    void OnCaptureStop() override { stopped = true; }

    std::vector<CapturedInput> inputs;
    bool stopped = false;
};

// Under a German layout with a compose key (the right Ctrl): dead keys, a compose sequence,
// AltGr and Shift, and a character the layout lacks, which xdotool types through a key it
// binds for that moment only. Each is recorded once, as the character it typed.
TEST(X11Capture, RecordsTheCharactersTheWindowShowedAndPlaysThemBack) {
    ASSERT_EQ(RunCommand({"setxkbmap", "-layout", "de", "-option", "", "-option", "compose:rctrl"}),
              0);
    struct UsAgain {
        ~UsAgain() { RunCommand({"setxkbmap", "-layout", "us", "-option", ""}); }
    } usAgain;
    ProbeClient probe("Capture probe", "100,100,400,300", ProbeKind::Xlib);
    ASSERT_TRUE(probe.Ready()) << probe.Describe();
    OwnedSharedBlock block;
    block.SetStopKey({.virtualKey = 0x7B}); // F12
    x11::X11Platform& p = Platform();
    x11::X11Hook hook(p.Connection(), p.X11InputPort(), p.X11WindowsPort(), block);
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(hook.Install(recorder, &error)) << error;
    block.SetCaptureFlag(true);
    hook.SetCapturing(true);

    ASSERT_EQ(RunCommand({"xdotool", "key", "dead_acute", "e", "dead_circumflex", "a", "dead_grave",
                          "a", "dead_acute", "shift+e", "Multi_key", "quotedbl", "o",
                          "dead_circumflex", "space", "dead_acute", "q"}),
              0);
    const std::string shown = "\xC3\xA9\xC3\xA2\xC3\xA0\xC3\x89\xC3\xB6^"
                              "Gr\xC3\xBC\xC3\x9F"
                              "e @ \xE2\x82\xAC {\xC3\xB6} ";
    ASSERT_EQ(RunCommand({"xdotool", "type", shown.substr(shown.find('G'))}), 0);
    ASSERT_EQ(probe.WaitForText(shown), shown) << probe.Describe();
    // xdotool takes the binding of ñ back at once: the probe, reading the keymap after that,
    // may miss the character, but the hook must not.
    ASSERT_EQ(RunCommand({"xdotool", "type", "\xC3\xB1!"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.Text().ends_with("!"); })) << probe.Describe();
    const std::string typed = shown + "\xC3\xB1!";
    ASSERT_EQ(RunCommand({"xdotool", "key", "F12"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return recorder.stopped; }));

    CaptureOptions options;
    options.time = false;
    options.mouse = false;
    const std::string text = CaptureToText(recorder.inputs, options);
    EXPECT_EQ(AnsiToUtf8(text), typed);
    probe.Clear();
    Play(AnsiToUtf8(text));
    EXPECT_EQ(probe.WaitForText(typed), typed) << probe.Describe();
}

} // namespace
} // namespace kv::e2e
