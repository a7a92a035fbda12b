#pragma once
// Keys that another program binds for a moment. To type a character the layout lacks, a
// program (xdotool type, Keyvane itself) binds its keysym to a key without symbols, presses
// the key and takes the binding back at once, often before the hook has read the press from
// the record stream. So the stream carries the binding requests too, in their place among
// the key events, and what such a key typed is read from the binding it had when pressed.

#include <xkbcommon/xkbcommon.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace kv::x11 {

class LentKeys {
public:
    // The core request that binds keysyms to keys (ChangeKeyboardMapping).
    static constexpr std::uint8_t kRequest = 100;

    // The keys one such request binds, each with its first keysym (0: none), read from the
    // request's bytes as the stream gives them; `swapped` when its client's byte order is not
    // ours. Nothing for a request cut short.
    static std::vector<std::pair<xkb_keycode_t, xkb_keysym_t>>
    Read(const unsigned char* bytes, std::size_t length, bool swapped);

    void Bind(xkb_keycode_t keycode, xkb_keysym_t sym);
    // The character (Windows-1252) a key types while a program has it bound; 0 for a key no
    // request bound, or bound to what no printable character stands for.
    char Character(xkb_keycode_t keycode) const;

private:
    std::map<xkb_keycode_t, xkb_keysym_t> bound_;
};

} // namespace kv::x11
