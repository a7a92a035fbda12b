#pragma once
// The keyboard layout the user types with on GNOME: the input source in use, from GNOME's
// settings (org.gnome.desktop.input-sources), which Mutter's keymap follows. No client may
// read the compositor's keymap itself.

#include "platform/wayland/UserLayout.h"

#include <optional>
#include <string>

namespace kv::gnome {

// The layout of an XKB input source as GNOME names it: "de", "de+nodeadkeys".
std::optional<wayland::LayoutName> LayoutOfSource(const std::string& source);

// The first XKB source of a GVariant text of input sources, "[('xkb', 'de'), ('ibus', ...)]";
// nullopt when it holds none.
std::optional<std::string> FirstXkbSource(const std::string& sources);

// The source in use: the most recently used one, else the first configured, read through
// the gsettings tool; nullopt when GNOME's settings name none (a bare Mutter, say), where
// Mutter types with the XKB_DEFAULT_* variables as Keyvane does.
std::optional<wayland::LayoutName> CurrentGnomeLayout();

} // namespace kv::gnome
