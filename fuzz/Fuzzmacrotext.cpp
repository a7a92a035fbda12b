// The macro text reader and the player on the fake platform: any text plays to its end (or
// its limit) without a crash, a hang or memory without bound. Repeats, counters and nested
// "<TFILE:" are reached through the fake files: "n.txt" holds the input itself, and nothing
// else is read.

#include "engine/macrotext/MacroTextReader.h"
#include "engine/player/Player.h"
#include "platform/fake/FakeWorld.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 6000)
        return 0; // a macro holds 5000 characters; text files go through <TFILE:
    const std::string text(reinterpret_cast<const char*>(data), size);
    kv::fake::FakeWorld world;
    world.files.fromDisk = false;
    world.files.contents["n.txt"] = text;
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
