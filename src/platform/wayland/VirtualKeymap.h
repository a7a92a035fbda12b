#pragma once
// The keymaps Keyvane gives its virtual keyboard: the user's layout, and the same layout with
// characters it lacks placed on keys it leaves empty. A client reads a key with the keymap of
// the keyboard it came from, so every character arrives exactly whatever the user's layout.

#include <xkbcommon/xkbcommon.h>

#include <map>
#include <string>
#include <vector>

namespace kv::wayland {

// The keys of `keymap` that have a name and no symbol, in keycode order: where characters the
// layout lacks can go.
std::vector<xkb_keycode_t> EmptyKeys(xkb_keymap* keymap);

class VirtualKeymap {
public:
    // Takes its own reference to `layout`.
    explicit VirtualKeymap(xkb_keymap* layout);
    ~VirtualKeymap();
    VirtualKeymap(const VirtualKeymap&) = delete;
    VirtualKeymap& operator=(const VirtualKeymap&) = delete;

    // Rebuilds the keymap with these keysyms on empty keys, as many as there are empty keys,
    // in the order given. False when the result does not compile (nothing changes then).
    bool Place(const std::vector<xkb_keysym_t>& extras);

    xkb_keymap* Keymap() const { return keymap_; }
    // The keymap as the compositor takes it.
    const std::string& Text() const { return text_; }
    // The key that carries a placed keysym, 0 when it was not placed.
    xkb_keycode_t KeyOf(xkb_keysym_t sym) const;
    const std::map<xkb_keysym_t, xkb_keycode_t>& Placed() const { return placed_; }
    std::vector<xkb_keycode_t> PlacedKeys() const;
    // How many keysyms fit beside the layout.
    std::size_t Room() const { return free_.size(); }

private:
    xkb_context* context_; // the text is complete: it compiles without include paths
    xkb_keymap* layout_;
    std::string layoutText_;
    std::vector<xkb_keycode_t> free_; // keys with a name and no symbol
    xkb_keymap* keymap_ = nullptr;
    std::string text_;
    std::map<xkb_keysym_t, xkb_keycode_t> placed_;
};

} // namespace kv::wayland
