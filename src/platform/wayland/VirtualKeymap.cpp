#include "platform/wayland/VirtualKeymap.h"

#include <cstdlib>
#include <memory>

namespace kv::wayland {

namespace {

std::string TextOf(xkb_keymap* keymap) {
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    return text ? std::string(text.get()) : std::string();
}

} // namespace

std::vector<xkb_keycode_t> EmptyKeys(xkb_keymap* keymap) {
    std::vector<xkb_keycode_t> keys;
    for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap); k <= xkb_keymap_max_keycode(keymap);
         ++k) {
        if (xkb_keymap_num_layouts_for_key(keymap, k) == 0 && xkb_keymap_key_get_name(keymap, k))
            keys.push_back(k);
    }
    return keys;
}

VirtualKeymap::VirtualKeymap(xkb_keymap* layout)
    : context_(xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES)), layout_(xkb_keymap_ref(layout)),
      layoutText_(TextOf(layout)), free_(EmptyKeys(layout)) {
    keymap_ = xkb_keymap_ref(layout);
    text_ = layoutText_;
}

VirtualKeymap::~VirtualKeymap() {
    xkb_keymap_unref(keymap_);
    xkb_keymap_unref(layout_);
    xkb_context_unref(context_);
}

bool VirtualKeymap::Place(const std::vector<xkb_keysym_t>& extras) {
    // The symbols section comes last, closed by the line before the keymap's own end.
    const std::size_t keymapEnd = layoutText_.rfind("\n};");
    const std::size_t symbolsEnd = keymapEnd == std::string::npos || keymapEnd == 0
                                       ? std::string::npos
                                       : layoutText_.rfind("\n};", keymapEnd - 1);
    if (symbolsEnd == std::string::npos ||
        layoutText_.rfind("xkb_symbols", symbolsEnd) == std::string::npos)
        return false;
    std::string added;
    std::map<xkb_keysym_t, xkb_keycode_t> placed;
    std::size_t next = 0;
    for (xkb_keysym_t sym : extras) {
        if (next == free_.size())
            break;
        char name[64];
        if (placed.count(sym) || xkb_keysym_get_name(sym, name, sizeof name) <= 0)
            continue;
        const xkb_keycode_t key = free_[next++];
        added += "\n\tkey <" + std::string(xkb_keymap_key_get_name(layout_, key)) + "> { [ " +
                 name + " ] };";
        placed[sym] = key;
    }
    std::string text = layoutText_;
    text.insert(symbolsEnd, added);
    xkb_keymap* keymap = xkb_keymap_new_from_string(
        context_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return false;
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    text_ = std::move(text);
    placed_ = std::move(placed);
    return true;
}

xkb_keycode_t VirtualKeymap::KeyOf(xkb_keysym_t sym) const {
    auto it = placed_.find(sym);
    return it == placed_.end() ? 0 : it->second;
}

std::vector<xkb_keycode_t> VirtualKeymap::PlacedKeys() const {
    std::vector<xkb_keycode_t> keys;
    for (const auto& [sym, key] : placed_)
        keys.push_back(key);
    return keys;
}

} // namespace kv::wayland
