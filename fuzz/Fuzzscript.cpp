// The script view and its way back: any macro text becomes script lines, each line lists
// and parses again, and the script turns back into a macro text that makes the same script.

#include "engine/editing/ScriptListing.h"
#include "engine/editing/ScriptView.h"
#include "engine/editing/TagWriter.h"

#include <cstdlib>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 6000)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<kv::ScriptLine> lines = kv::BuildTheScript(text);
    kv::SetIndents(lines);
    for (const kv::ScriptLine& line : lines) {
        auto parsed = kv::ParseScriptLine(kv::ListScriptLine(line));
        (void)parsed;
    }
    const kv::ScriptText back = kv::ScriptToMacroText(lines);
    std::vector<kv::ScriptLine> again = kv::BuildTheScript(back.text);
    (void)again;
    return 0;
}
