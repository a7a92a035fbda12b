// The remapper's files: any bytes as the record of the remapped keys, as the remap file
// beside a macro file and as a character word of `kvn remap --set`. A record that reads
// writes out and reads again to the same keys; every table byte's word reads back as it.

#include "FuzzSupport.h"

#include "engine/remap/KeyRemapper.h"
#include "engine/remap/RemapTable.h"
#include "platform/x11/RemapRecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (const auto record = kv::x11::ParseRemapRecord(input)) {
        const auto again = kv::x11::ParseRemapRecord(kv::x11::FormatRemapRecord(*record));
        if (!again || *again != *record)
            std::abort();
    }
    const std::string path = kv::fuzz::ScratchFile("remap", data, size);
    std::string text;
    if (kv::x11::ReadRemapRecordFile(path, text) != kv::x11::RecordFile::Read || text != input)
        std::abort();
    if (const auto table = kv::ReadRemapFile(path, nullptr)) {
        if (size < table->size())
            std::abort();
        for (const std::uint8_t c : *table)
            if (kv::ParseRemapChar(kv::RemapCharName(c)) != c)
                std::abort();
    }
    if (const auto c = kv::ParseRemapChar(input))
        if (kv::ParseRemapChar(kv::RemapCharName(*c)) != *c)
            std::abort();
    return 0;
}
