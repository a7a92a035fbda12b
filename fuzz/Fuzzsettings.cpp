// The settings reader: any profile reads into settings within their ranges, and the
// settings written back read again to the same values.

#include "FuzzSupport.h"

#include "engine/core/SettingsFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kv::fuzz::ScratchFile("KVDEF.INI", data, size);
    kv::Settings first;
    kv::ReadSettingsFile(path, "/tmp/KVDEF.KVN", first);
    const std::string out = path + ".out";
    std::remove(out.c_str());
    if (!kv::WriteSettingsFile(out, first))
        return 0;
    kv::Settings second;
    kv::ReadSettingsFile(out, "/tmp/KVDEF.KVN", second);
    if (kv::SettingsRows(first) != kv::SettingsRows(second))
        std::abort();
    return 0;
}
