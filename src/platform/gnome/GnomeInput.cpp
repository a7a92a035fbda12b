#include "platform/gnome/GnomeInput.h"

#include "platform/x11/Composer.h"
#include "platform/x11/VirtualKeys.h"

#include <linux/input-event-codes.h>

#include <QString>

#include <algorithm>
#include <cstdlib>

namespace kv::gnome {

namespace vk = x11::vk;

GnomeInput::GnomeInput(RemoteDesktop& desktop, wayland::WaylandConnection& outputs,
                       xkb_keymap* layout)
    : desktop_(desktop), outputs_(outputs), layout_(std::make_unique<x11::KeyboardLayout>(layout)),
      keymap_(xkb_keymap_ref(layout)) {}

GnomeInput::~GnomeInput() {
    FlushPending();
    xkb_keymap_unref(keymap_);
}

void GnomeInput::SetLayout(xkb_keymap* layout) {
    FlushPending();
    layout_ = std::make_unique<x11::KeyboardLayout>(layout);
    xkb_keymap_unref(keymap_);
    keymap_ = xkb_keymap_ref(layout);
    deadKeyPairs_.clear();
    pairsKnown_ = false;
}

namespace {

// Every key of the first group at the levels the player can reach (Shift, AltGr), with the
// keysym it types there.
template <typename Visit>
void ForEachLevel(xkb_keymap* keymap, Visit visit) {
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap); k <= xkb_keymap_max_keycode(keymap);
         ++k) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, k, 0);
        for (xkb_level_index_t level = 0; level < levels && level < 4; ++level) {
            const xkb_keysym_t* syms = nullptr;
            xkb_mod_mask_t mods = 0;
            if (xkb_keymap_key_get_syms_by_level(keymap, k, 0, level, &syms) != 1 ||
                xkb_keymap_key_get_mods_for_level(keymap, k, 0, level, &mods, 1) < 1)
                continue;
            const bool shifted = shift != XKB_MOD_INVALID && (mods & (1U << shift));
            const bool third = (mods & ~(shift != XKB_MOD_INVALID ? 1U << shift : 0U)) != 0;
            const std::uint8_t state = (shifted ? 1 : 0) | (third ? 6 : 0);
            visit(syms[0], x11::LayoutKey{k, 0, state});
        }
    }
}

bool IsDead(xkb_keysym_t sym) {
    return sym >= XKB_KEY_dead_grave && sym <= XKB_KEY_dead_greek;
}

} // namespace

void GnomeInput::KnowDeadKeyPairs() {
    if (pairsKnown_)
        return;
    pairsKnown_ = true;
    std::vector<std::pair<xkb_keysym_t, x11::LayoutKey>> dead, plain;
    ForEachLevel(keymap_, [&](xkb_keysym_t sym, const x11::LayoutKey& key) {
        if (IsDead(sym))
            dead.emplace_back(sym, key);
        else if (xkb_keysym_to_utf32(sym) >= 32)
            plain.emplace_back(sym, key);
    });
    x11::Composer composer;
    for (const auto& [deadSym, deadKey] : dead) {
        for (const auto& [sym, key] : plain) {
            composer.Reset();
            composer.Feed(deadSym);
            if (composer.Feed(sym) != x11::Composer::Outcome::Composed)
                continue;
            const QList<uint> composed = QString::fromStdString(composer.Text()).toUcs4();
            if (composed.size() == 1)
                deadKeyPairs_.try_emplace(composed.front(), deadKey, key);
        }
    }
}

bool GnomeInput::TypeableByDeadKey(char32_t c) {
    KnowDeadKeyPairs();
    return deadKeyPairs_.count(c) > 0;
}

void GnomeInput::TypeCharacter(char32_t c) {
    if (auto key = layout_->FindChar(c)) {
        TypeLayoutKey(*key);
        return;
    }
    const xkb_keysym_t sym = xkb_utf32_to_keysym(c);
    if (const xkb_keycode_t key = extraInUse_ ? extra_->KeyOf(sym) : 0) {
        FlushPending();
        PressKey(key, 0);
        ReleaseKey(key, 0);
        return;
    }
    KnowDeadKeyPairs();
    if (const auto pair = deadKeyPairs_.find(c); pair != deadKeyPairs_.end()) {
        if (pause) {
            desktop_.Sync();
            pause(kBeforeDeadKey);
        }
        TypeLayoutKey(pair->second.first);
        TypeLayoutKey(pair->second.second);
        return;
    }
    if (sym)
        TypeKeysym(sym);
}

void GnomeInput::TypeLayoutKey(const x11::LayoutKey& key) {
    FlushPending();
    const xkb_keycode_t shift = (key.shiftState & 1) ? layout_->KeycodeForVk(vk::kShift) : 0;
    const xkb_keycode_t level3 = (key.shiftState & 6) == 6 ? layout_->Level3Key() : 0;
    for (xkb_keycode_t k : {shift, level3, key.keycode})
        if (k)
            PressKey(k, 0);
    for (xkb_keycode_t k : {key.keycode, level3, shift})
        if (k)
            ReleaseKey(k, 0);
}

void GnomeInput::Sent() {
    if (++sinceSync_ >= kSyncEvery) {
        sinceSync_ = 0;
        desktop_.Sync();
    }
}

xkb_keycode_t GnomeInput::Resolve(std::uint8_t v) {
    return layout_->KeycodeForVk(v);
}

void GnomeInput::PressKey(xkb_keycode_t keycode, std::uint8_t) {
    if (keycode < 8)
        return;
    desktop_.Keycode(keycode - 8, true);
    Sent();
}

void GnomeInput::ReleaseKey(xkb_keycode_t keycode, std::uint8_t) {
    if (keycode < 8)
        return;
    desktop_.Keycode(keycode - 8, false);
    Sent();
}

bool GnomeInput::HasLevel3(xkb_keycode_t keycode) {
    return layout_->HasLevel3(keycode);
}

xkb_keycode_t GnomeInput::Level3Key() {
    return layout_->Level3Key();
}

std::optional<KeyScan> GnomeInput::VkKeyScan(char c) {
    if (auto control = x11::ControlCharScan(c))
        return KeyScan{control->vk, control->shiftState};
    const char32_t u = x11::Cp1252ToUnicode(static_cast<unsigned char>(c));
    if (auto key = layout_->FindChar(u))
        return KeyScan{key->vk, key->shiftState};
    // The player sends key 0xFF for it next; that key types this character.
    missing_ = u;
    return std::nullopt;
}

void GnomeInput::Key(std::uint8_t v, bool up) {
    if (v == vk::kExecute) {
        if (up) {
            FlushPending();
            desktop_.Sync();
            sinceSync_ = 0;
            if (onPlaybackEnd)
                onPlaybackEnd();
        }
    } else if (v == vk::kNoKey) {
        // The whole character goes with the press; the release has nothing left to do.
        if (!up && missing_)
            TypeCharacter(missing_);
        if (!up)
            missing_ = 0;
    } else {
        PressVk(v, up);
    }
}

void GnomeInput::TypeKeysym(xkb_keysym_t sym) {
    FlushPending();
    desktop_.Keysym(sym, true);
    desktop_.Keysym(sym, false);
    Sent();
}

void GnomeInput::SetExtraLayout(std::unique_ptr<ExtraLayout> extra, std::function<bool()> ready,
                                std::function<bool()> use, std::function<void()> restore) {
    RestoreLayout();
    extra_ = std::move(extra);
    extraReady_ = std::move(ready);
    useExtra_ = std::move(use);
    restoreExtra_ = std::move(restore);
}

void GnomeInput::RestoreLayout() {
    if (!extraInUse_)
        return;
    extraInUse_ = false;
    // Mutter hands a new keymap to the programs as soon as it has it, and the last keys may
    // still be on their way to them: a key that arrives after the keymap it was meant for
    // types what the user's keymap has there, nothing. The keys go first: Mutter has taken
    // them (its answer on the bus), passed them on (its answer on Wayland), and a moment
    // has let the programs read them.
    desktop_.Sync();
    outputs_.Sync();
    if (pause)
        pause(kKeysSettle);
    const int keymaps = outputs_.KeymapsSeen();
    if (restoreExtra_)
        restoreExtra_();
    // The user's next key, or the next macro's, is read with the user's keymap again.
    outputs_.WaitForKeymap(keymaps, kKeymapArrives);
}

void GnomeInput::AltCode(std::string_view digits) {
    const xkb_keysym_t sym = x11::AltCodeKeysym(digits);
    if (sym == 0)
        return;
    // Enter, Tab, Backspace and Escape are the layout's own keys.
    if (const std::uint8_t control = x11::VkForKeysym(sym);
        control && xkb_keysym_to_utf32(sym) < 32) {
        Key(control, false);
        Key(control, true);
    } else {
        TypeCharacter(xkb_keysym_to_utf32(sym));
    }
}

void GnomeInput::PrepareToType(std::string_view characters) {
    const bool extra = extra_ && extraReady_ && extraReady_();
    std::vector<xkb_keysym_t> missing;
    for (char c : characters) {
        if (x11::ControlCharScan(c))
            continue;
        const char32_t u = x11::Cp1252ToUnicode(static_cast<unsigned char>(c));
        const xkb_keysym_t sym = xkb_utf32_to_keysym(u);
        // With Keyvane's layout even what a dead key types goes on a key of its own: one key
        // rather than two and a pause.
        if (sym && !layout_->FindChar(u) && (extra || !TypeableByDeadKey(u)) &&
            std::find(missing.begin(), missing.end(), sym) == missing.end())
            missing.push_back(sym);
    }
    if (missing.empty())
        return;
    if (extra) {
        const bool placed = std::all_of(missing.begin(), missing.end(),
                                        [&](xkb_keysym_t sym) { return extra_->KeyOf(sym) != 0; });
        // The newest first: when the empty keys run out, the oldest placed keysyms give way.
        std::vector<xkb_keysym_t> extras = missing;
        for (xkb_keysym_t sym : extra_->Placed())
            if (std::find(extras.begin(), extras.end(), sym) == extras.end())
                extras.push_back(sym);
        std::string why;
        if (extraInUse_ && placed)
            return;
        const int keymaps = outputs_.KeymapsSeen();
        if ((placed || extra_->Make(extras, &why)) && useExtra_()) {
            // The programs read a key with the keymap they last got: the first key waits for
            // the new one to have gone out.
            outputs_.WaitForKeymap(keymaps, kKeymapArrives);
            extraInUse_ = true;
        }
    }
    for (xkb_keysym_t sym : missing) {
        const char32_t u = xkb_keysym_to_utf32(sym);
        if ((!extraInUse_ || !extra_->KeyOf(sym)) && !TypeableByDeadKey(u) &&
            reported_.insert(u).second && onUntypable)
            onUntypable(u);
    }
}

void GnomeInput::Button(PointerButton button, bool up) {
    FlushPending();
    const std::uint32_t code = button == PointerButton::Left     ? BTN_LEFT
                               : button == PointerButton::Middle ? BTN_MIDDLE
                                                                 : BTN_RIGHT;
    desktop_.Button(code, !up);
    Sent();
}

void GnomeInput::Wheel(int notches) {
    FlushPending();
    // Forward (away from the user) scrolls up, which Mutter counts negative. One step per
    // notch, as a wheel sends them.
    for (int i = 0; i < std::abs(notches); ++i) {
        desktop_.Wheel(notches > 0 ? -1 : 1);
        Sent();
    }
}

void GnomeInput::MoveTo(int x, int y) {
    FlushPending();
    const wayland::LayoutBox box = outputs_.Layout();
    if (box.width <= 0 || box.height <= 0)
        return;
    // Mutter keeps the pointer on the monitors: a move that would leave them ends at the edge
    // of the monitor the pointer is on. So far up and left reaches that monitor's corner, a
    // step left (or up) from there enters the next monitor, and so on until the pointer is in
    // the corner of the layout.
    const double far = 4.0 * (box.width + box.height);
    for (int hop = 0; hop < kMonitorHops; ++hop) {
        desktop_.MotionRelative(-far, -far);
        desktop_.MotionRelative(hop % 2 ? 0 : -1, hop % 2 ? -1 : 0);
    }
    desktop_.MotionRelative(-far, -far);
    desktop_.MotionRelative(std::clamp(x - box.left, 0, box.width - 1),
                            std::clamp(y - box.top, 0, box.height - 1));
    Sent();
}

ScreenSize GnomeInput::Screen() {
    const wayland::LayoutBox box = outputs_.Layout();
    return ScreenSize{box.width, box.height};
}

void GnomeInput::EndPlayback() {
    FlushPending();
    RestoreLayout();
}

} // namespace kv::gnome
