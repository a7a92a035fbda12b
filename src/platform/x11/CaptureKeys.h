#pragma once
// What a key press gives a capture, read from the keyboard's state just before the press:
// the character it types (as the active layout and the held Shift and AltGr make it, and as
// a dead key or compose sequence before it changes it), the character it types with no
// modifier, and whether it is AltGr itself, which shows in the characters it gives rather
// than as a key of its own.

#include "platform/x11/Composer.h"

#include <xkbcommon/xkbcommon.h>

namespace kv::x11 {

struct CapturedKey {
    bool level3 = false;     // the key is AltGr (ISO_Level3_Shift or Mode_switch)
    char character = 0;      // Windows-1252; 0 with Ctrl or Alt held, or for none
    char plainCharacter = 0; // the key's first level in the active group
    bool composing = false;  // a dead key, or a key of a compose sequence: it types nothing
};

// `composer`: given for a press, which it takes into the sequence under way; a release has
// none.
CapturedKey ReadCapturedKey(xkb_state* state, xkb_keycode_t keycode, Composer* composer = nullptr);

// The printable Windows-1252 character a keysym types; 0 for none.
char CharacterOfKeysym(xkb_keysym_t sym);

} // namespace kv::x11
