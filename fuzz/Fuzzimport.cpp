// The import formats: any bytes as a macro file, an older macro file or a Typeword file
// list their entries and build their records.

#include "FuzzSupport.h"

#include "engine/mainwin/ImportExport.h"
#include "platform/fake/RecordingPrompts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kv::fake::RecordingPrompts prompts;
    for (const char* name : {"in.KVN", "in.KV2", "in.TWK"}) {
        const std::string path = kv::fuzz::ScratchFile(name, data, size);
        const auto source = kv::ReadImportSource(path, prompts);
        if (!source)
            continue;
        const std::size_t recordSize = kv::ImportRecordSize(source->kind);
        for (const kv::ImportEntry& e : source->entries) {
            const auto rec = kv::BuildImportedRecord(
                source->kind,
                std::span<const std::uint8_t>(
                    data + static_cast<std::size_t>(e.position) * recordSize, recordSize),
                {});
            if (rec.text.size() > 5000 && rec.scope != 4)
                __builtin_trap();
        }
    }
    kv::RewriteOlderLaunch(std::string(reinterpret_cast<const char*>(data), size));
    kv::WrapForClipboard(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
