#include "platform/gnome/ExtraLayout.h"

#include "platform/posix/PosixDurableFiles.h"
#include "platform/wayland/VirtualKeymap.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kv::gnome {

namespace {

xkb_keymap* Compile(xkb_context* context, const char* layout, const char* variant) {
    const xkb_rule_names names = {"evdev", "pc105", layout, variant, ""};
    return context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                   : nullptr;
}

} // namespace

ExtraLayout::ExtraLayout(wayland::LayoutName user, std::string folder)
    : user_(std::move(user)), folder_(std::move(folder)) {}

ExtraLayout::~ExtraLayout() {
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

std::string ExtraLayout::UserFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config)
        return std::string(config) + "/xkb";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/xkb";
}

std::string ExtraLayout::SymbolsText(const wayland::LayoutName& user,
                                     const std::vector<std::string>& keyNames,
                                     const std::vector<xkb_keysym_t>& extras) {
    std::string text = "// Keyvane's layout for typing characters the user's layout lacks: "
                       "written by Keyvane, used\n// only while a macro plays.\n"
                       "default partial alphanumeric_keys\nxkb_symbols \"basic\" {\n"
                       "    include \"" +
                       user.layout + (user.variant.empty() ? "" : "(" + user.variant + ")") +
                       "\"\n";
    for (std::size_t i = 0; i < extras.size() && i < keyNames.size(); ++i) {
        char name[64];
        if (xkb_keysym_get_name(extras[i], name, sizeof name) > 0)
            text += "    key <" + keyNames[i] + "> { [ " + name + " ] };\n";
    }
    return text + "};\n";
}

bool ExtraLayout::Make(const std::vector<xkb_keysym_t>& extras, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    std::error_code failed;
    std::filesystem::create_directories(folder_ + "/symbols", failed);
    if (!context_) {
        // The folder first, as Mutter reads the user's first; xkbcommon takes only a folder
        // that is there.
        context_ = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
        if (!context_ || !xkb_context_include_path_append(context_, folder_.c_str()))
            return fail("xkbcommon cannot read the folder " + folder_);
        xkb_context_include_path_append_default(context_);
    }
    xkb_keymap* user = Compile(context_, user_.layout.c_str(), user_.variant.c_str());
    if (!user)
        return fail("xkbcommon has no layout \"" + user_.layout + "\"");
    std::vector<std::string> names;
    for (xkb_keycode_t k : wayland::EmptyKeys(user))
        names.emplace_back(xkb_keymap_key_get_name(user, k));
    xkb_keymap_unref(user);
    const std::string path = folder_ + "/symbols/" + kName;
    // Replaced whole: Mutter may read it at any time.
    std::string why;
    if (!posix::PosixDurableFiles().ReplaceWhole(path, SymbolsText(user_, names, extras), &why))
        return fail("cannot write " + path + ": " + why);
    xkb_keymap* keymap = Compile(context_, kName, "");
    if (!keymap)
        return fail("the layout written to " + path + " does not compile");
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    placed_.assign(extras.begin(), extras.begin() + static_cast<std::ptrdiff_t>(
                                                        std::min(extras.size(), names.size())));
    keys_.clear();
    for (std::size_t i = 0; i < placed_.size(); ++i)
        if (const xkb_keycode_t k = xkb_keymap_key_by_name(keymap_, names[i].c_str());
            k != XKB_KEYCODE_INVALID)
            keys_.try_emplace(placed_[i], k);
    return true;
}

xkb_keycode_t ExtraLayout::KeyOf(xkb_keysym_t sym) const {
    const auto it = keys_.find(sym);
    return it == keys_.end() ? 0 : it->second;
}

} // namespace kv::gnome
