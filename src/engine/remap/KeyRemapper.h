#pragma once
// The remapping table of the current macro file: live in the swap block, where the input
// hook applies it, and kept in the remap file beside the macro file (one 93-byte record, the
// table in group order, no header). Each macro file has a table of its own; one opened for
// the first time gets the default table.

#include "engine/core/SharedBlock.h"
#include "engine/ports/ChangeLock.h"
#include "engine/ports/DurableFiles.h"
#include "engine/ports/KeyRemap.h"
#include "engine/remap/RemapTable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kv {

class KeyRemapper {
public:
    // `durable`: how the remap file is written (none: plainly, as in tests).
    KeyRemapper(SwapBlock& block, DurableFiles* durable) : block_(block), durable_(durable) {}

    // The keyboard that follows the block's table from its next change on (none: the table
    // is only kept).
    void SetLive(KeyRemap* live) { live_ = live; }
    // False where the desktop lets no program remap keys: the table is only kept.
    bool Live() const { return live_ != nullptr; }

    // After start-up, a file opened or made, and a reload of a shared file: the remap file
    // of `macroFile` (Windows-1252) is loaded into the block, or made with the default table
    // when there is none. Under the macro file's change lock when there is one; what an
    // interrupted save left beside the remap file is finished or cleared first.
    void GetSwapFile(const std::string& macroFile);
    // The change lock of the current macro file, held for a scope (none: no lock is taken).
    std::function<std::unique_ptr<ChangeScope>()> holdForChange;
    // The remap file of the current macro file, Windows-1252.
    const std::string& SwapFile() const { return swapFile_; }

    // The default table into the block.
    void InitVuraZazu();
    // The file's record into the block. A file that cannot be opened or holds less than a
    // whole record leaves the block as it was (false).
    bool LoadVuraZazu(const std::string& fileName);
    // The block's table into the file, written whole; a file that cannot be written is
    // skipped (false).
    bool SaveVuraZazu(const std::string& fileName);

    SwapBlock& Block() { return block_; }
    // One key's byte in the block, and on the keyboard at once.
    void SetTableByte(std::size_t index, std::uint8_t c);

private:
    void TableChanged();

    SwapBlock& block_;
    DurableFiles* durable_;
    KeyRemap* live_ = nullptr;
    std::string swapFile_;
};

// The table in the file (Windows-1252 name); nullopt when it cannot be read whole. Opened
// through `disk` when there is one, so a pipe put in its place is never waited on.
std::optional<RemapTable> ReadRemapFile(const std::string& fileName, DurableFiles* disk);
// Makes the file with the table when there is none; false when another program made it first
// or it cannot be written.
bool CreateRemapFile(const std::string& fileName, const RemapTable& table, DurableFiles* durable);
// Writes the table as the whole file; false when it cannot be written.
bool WriteRemapFile(const std::string& fileName, const RemapTable& table, DurableFiles* durable);

} // namespace kv
