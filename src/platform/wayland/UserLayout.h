#pragma once
// The keyboard layout the user types with on a Wayland desktop. No client may read the
// compositor's keymap, so it is rebuilt from what the compositor says of its keyboards (sway
// names the active layout by its description) or, without a keyboard, from the XKB_DEFAULT_*
// variables the compositor itself reads.

#include <xkbcommon/xkbcommon.h>

#include <QJsonObject>

#include <optional>
#include <string>
#include <vector>

namespace kv::wayland {

class SwayIpc;

struct LayoutName {
    std::string layout;  // "de"
    std::string variant; // "" or "nodeadkeys"
    bool operator==(const LayoutName&) const = default;
};

// The layout whose description ("German", "English (US)") this is, from the XKB registry.
std::optional<LayoutName> LayoutOfDescription(const std::string& description);

// The active layout of the first keyboard sway lists; nullopt when it lists none.
std::optional<std::string> ActiveLayoutDescription(SwayIpc& ipc);

// The layout a keyboard switched to, from sway's input event; nullopt for other changes.
std::optional<std::string> LayoutChangeOf(const QJsonObject& event);

// The keymap a keyboard switched to, from sway's input event; nullptr for other changes and
// layouts the registry does not know. The caller owns the reference.
xkb_keymap* KeymapOfLayoutChange(const QJsonObject& event);

// The keymap of that layout (one group), or of the environment's defaults; never nullptr
// unless xkbcommon has no keymaps at all. The caller owns the reference.
xkb_keymap* UserKeymap(xkb_context* context, const std::optional<LayoutName>& layout);

} // namespace kv::wayland
