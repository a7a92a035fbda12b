#pragma once
// A keyboard layout of Keyvane's own for GNOME: the user's layout, with characters it lacks
// on keys it leaves empty. Mutter compiles its keymap from layout names only, through
// xkbcommon, which looks for layouts in the user's XKB folder ($XDG_CONFIG_HOME/xkb) before
// the system's; so the layout is written there as symbols/keyvane, Keyvane's shell extension
// has Mutter take it for a playback, and Keyvane compiles the same names itself to know on
// which key each character went.

#include "platform/wayland/UserLayout.h"

#include <xkbcommon/xkbcommon.h>

#include <map>
#include <string>
#include <vector>

namespace kv::gnome {

class ExtraLayout {
public:
    static constexpr const char* kName = "keyvane";

    // `user`: the user's layout; `folder`: the XKB folder Mutter reads ($XDG_CONFIG_HOME/xkb).
    ExtraLayout(wayland::LayoutName user, std::string folder);
    ~ExtraLayout();
    ExtraLayout(const ExtraLayout&) = delete;
    ExtraLayout& operator=(const ExtraLayout&) = delete;

    // Writes the layout with these keysyms (as many as there are empty keys, in this order)
    // and compiles it as Mutter will; false, with the reason, when either fails.
    bool Make(const std::vector<xkb_keysym_t>& extras, std::string* error);

    // The keymap of the layout last made; nullptr before.
    xkb_keymap* Keymap() const { return keymap_; }
    // The key a keysym was placed on in the layout last made; 0 when it was not.
    xkb_keycode_t KeyOf(xkb_keysym_t sym) const;
    // The keysyms placed, in the order given.
    const std::vector<xkb_keysym_t>& Placed() const { return placed_; }
    // The symbols file, as written.
    static std::string SymbolsText(const wayland::LayoutName& user,
                                   const std::vector<std::string>& keyNames,
                                   const std::vector<xkb_keysym_t>& extras);

    // $XDG_CONFIG_HOME/xkb, or ~/.config/xkb.
    static std::string UserFolder();

private:
    wayland::LayoutName user_;
    std::string folder_;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    std::vector<xkb_keysym_t> placed_;
    std::map<xkb_keysym_t, xkb_keycode_t> keys_;
};

} // namespace kv::gnome
