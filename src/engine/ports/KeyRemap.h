#pragma once
// The keyboard of the whole desktop remapped by the key remapper's table: every key whose
// character the table changes types the new character, or nothing, in every program.

#include "engine/core/SharedBlock.h"

namespace kv {

class KeyRemap {
public:
    virtual ~KeyRemap() = default;
    // The table in force from now on; false when the keyboard could not be changed.
    virtual bool Apply(const RemapTable& table) = 0;
    // Every key types its own character again.
    virtual void Restore() = 0;
};

} // namespace kv
