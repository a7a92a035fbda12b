#pragma once
// What the fuzz targets share: a scratch file that holds the input, for the readers that
// take a path.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace kv::fuzz {

// A file of this process's own under /tmp, rewritten with every input.
inline std::string ScratchFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = "/tmp/keyvane-fuzz-" + std::to_string(::getpid()) + "-" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace kv::fuzz
