#include "engine/remap/KeyRemapper.h"

#include "engine/core/Ansi.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kv {

void KeyRemapper::GetSwapFile(const std::string& macroFile) {
    const std::unique_ptr<ChangeScope> hold = holdForChange ? holdForChange() : nullptr;
    swapFile_ = RemapFileName(macroFile);
    const std::string path = AnsiToUtf8(swapFile_);
    // A journal that cannot be copied in stays for the next time; the file is read as it is.
    if (std::string error; durable_)
        durable_->Recover(path, &error);
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec) {
        LoadVuraZazu(swapFile_);
        return;
    }
    InitVuraZazu();
    // Another program that made it first keeps its table, which is then the one loaded.
    if (!CreateRemapFile(swapFile_, block_.Table(), durable_))
        LoadVuraZazu(swapFile_);
}

void KeyRemapper::TableChanged() {
    if (live_)
        live_->Apply(block_.Table());
}

void KeyRemapper::SetTableByte(std::size_t index, std::uint8_t c) {
    block_.SetTableByte(index, c);
    TableChanged();
}

void KeyRemapper::InitVuraZazu() {
    block_.SetTable(DefaultRemapTable());
    TableChanged();
}

bool KeyRemapper::LoadVuraZazu(const std::string& fileName) {
    const std::optional<RemapTable> table = ReadRemapFile(fileName, durable_);
    if (!table)
        return false;
    block_.SetTable(*table);
    TableChanged();
    return true;
}

bool KeyRemapper::SaveVuraZazu(const std::string& fileName) {
    return WriteRemapFile(fileName, block_.Table(), durable_);
}

std::optional<RemapTable> ReadRemapFile(const std::string& fileName, DurableFiles* disk) {
    const std::string path = AnsiToUtf8(fileName);
    std::FILE* f = nullptr;
    if (disk) {
        int err = 0;
        f = disk->OpenToRead(path, &err);
    } else {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            f = std::fopen(path.c_str(), "rb");
    }
    if (!f)
        return std::nullopt;
    RemapTable table{};
    const std::size_t got = std::fread(table.data(), 1, table.size(), f);
    std::fclose(f);
    if (got != table.size())
        return std::nullopt;
    return table;
}

bool CreateRemapFile(const std::string& fileName, const RemapTable& table, DurableFiles* durable) {
    const std::string path = AnsiToUtf8(fileName);
    const std::string bytes(table.begin(), table.end());
    if (durable) {
        std::string error;
        return durable->CreateWhole(path, bytes, &error);
    }
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

bool WriteRemapFile(const std::string& fileName, const RemapTable& table, DurableFiles* durable) {
    const std::string path = AnsiToUtf8(fileName);
    const std::string bytes(table.begin(), table.end());
    if (durable) {
        std::string error;
        return durable->ReplaceWhole(path, bytes, &error);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
           out.flush();
}

} // namespace kv
