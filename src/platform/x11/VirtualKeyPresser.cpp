#include "platform/x11/VirtualKeyPresser.h"

#include "platform/x11/VirtualKeys.h"

namespace kv::x11 {

void VirtualKeyPresser::FlushPending() {
    for (int m = 0; m < kModCount; ++m) {
        if (held_[m].pending) {
            held_[m].pending = false;
            const std::uint8_t v = m == kCtrl ? vk::kControl : vk::kMenu;
            if (const xkb_keycode_t k = Resolve(v)) {
                PressKey(k, v);
                down_[v] = k;
            }
        }
    }
}

void VirtualKeyPresser::ModifierKey(Mod mod, std::uint8_t v, bool up) {
    HeldBack& h = held_[mod];
    if (!up) {
        if (down_[v] || h.absorbed) { // already down: a repeat
            if (down_[v])
                PressKey(down_[v], v);
            return;
        }
        h.pending = true;
        return;
    }
    if (h.absorbed) {
        // The first of Ctrl and Alt to go up ends AltGr; nothing was sent for them.
        h.absorbed = false;
        if (level3Down_) {
            ReleaseKey(level3Down_, 0);
            level3Down_ = 0;
        }
        return;
    }
    if (h.pending)
        FlushPending();
    if (down_[v]) {
        ReleaseKey(down_[v], v);
        down_[v] = 0;
    }
}

void VirtualKeyPresser::PressVk(std::uint8_t v, bool up) {
    if (v == vk::kControl || v == vk::kMenu) {
        ModifierKey(v == vk::kControl ? kCtrl : kAlt, v, up);
    } else if (!up) {
        const xkb_keycode_t k = Resolve(v);
        if (k == 0)
            return;
        if (held_[kCtrl].pending && held_[kAlt].pending && HasLevel3(k)) {
            held_[kCtrl] = {false, true};
            held_[kAlt] = {false, true};
            level3Down_ = Level3Key();
            PressKey(level3Down_, 0);
        } else {
            FlushPending();
        }
        PressKey(k, v);
        down_[v] = k;
    } else {
        FlushPending();
        const xkb_keycode_t k = down_[v] ? down_[v] : Resolve(v);
        if (k)
            ReleaseKey(k, v);
        down_[v] = 0;
    }
}

} // namespace kv::x11
