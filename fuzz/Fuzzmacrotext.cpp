// The macro text reader and the player on the fake platform: any text plays to its end (or
// its limit) without a crash, a hang or memory without bound. Repeats, counters and nested
// "<TFILE:" are reached through the fake files: the input is a macro text, then, after a
// zero byte, what "n.txt" holds (a text file may be far longer than a macro); without a
// zero byte "n.txt" holds the macro text itself. Nothing else is read.

#include "engine/macrotext/MacroTextReader.h"
#include "engine/player/Player.h"
#include "platform/fake/FakeWorld.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    const std::string text = input.substr(0, zero);
    if (text.size() > 6000)
        return 0; // a macro holds 5000 characters; longer texts come through <TFILE:
    kv::fake::FakeWorld world;
    world.files.fromDisk = false;
    world.files.contents["n.txt"] = zero == std::string::npos ? text : input.substr(zero + 1);
    world.windows.AddWindow("Probe window");
    kv::Settings settings;
    kv::DispatchState dispatch;
    dispatch.target = world.windows.Foreground();
    kv::Player player({world.input, world.windows, world.desktop, world.files, world.pump,
                       world.clock, world.dialogs, world.app},
                      settings, dispatch);
    player.IntoProgram(text);
    return 0;
}
