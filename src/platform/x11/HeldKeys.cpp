#include "platform/x11/HeldKeys.h"

#include <algorithm>
#include <iterator>

namespace kv::x11 {

std::vector<HeldKeys::Event> HeldKeys::Begin(const std::vector<xkb_keycode_t>& down,
                                             const std::vector<xkb_keycode_t>& held) {
    std::vector<Event> out;
    if (!holding_) {
        holding_ = true;
        pressed_.clear();
    }
    // What the hands hold is read from the keyboards each time they are taken: keys let go
    // while they were the user's (a dialog of the playback) are not held any more.
    down_ = std::set<xkb_keycode_t>(held.begin(), held.end());
    for (xkb_keycode_t k : down) {
        pressed_.erase(k);
        out.push_back({k, true});
    }
    return out;
}

void HeldKeys::Press(xkb_keycode_t keycode, bool taken, bool hotKey) {
    down_.insert(keycode);
    if (hotKey)
        queue_.push_back({0, {}});
    if (taken || isModifier_(keycode))
        return;
    Typed t{keycode, {}};
    std::copy_if(down_.begin(), down_.end(), std::inserter(t.modifiers, t.modifiers.end()),
                 isModifier_);
    queue_.push_back(std::move(t));
}

void HeldKeys::Release(xkb_keycode_t keycode) {
    down_.erase(keycode);
}

bool HeldKeys::HotKeyWaiting() const {
    return std::any_of(queue_.begin(), queue_.end(), [](const Typed& t) { return !t.keycode; });
}

void HeldKeys::SetModifiers(const std::set<xkb_keycode_t>& wanted, std::vector<Event>& out) {
    for (auto it = pressed_.begin(); it != pressed_.end();) {
        if (wanted.count(*it)) {
            ++it;
            continue;
        }
        out.push_back({*it, true});
        it = pressed_.erase(it);
    }
    for (xkb_keycode_t k : wanted) {
        if (pressed_.insert(k).second)
            out.push_back({k, false});
    }
}

std::vector<HeldKeys::Event> HeldKeys::End(bool all) {
    std::vector<Event> out;
    if (!holding_)
        return out;
    bool hotKeyNext = false;
    while (!queue_.empty() && !hotKeyNext) {
        const Typed t = queue_.front();
        queue_.pop_front();
        if (!t.keycode) {
            hotKeyNext = !all;
            continue;
        }
        SetModifiers(t.modifiers, out);
        out.push_back({t.keycode, false});
        out.push_back({t.keycode, true});
    }
    if (hotKeyNext) {
        // The hot key's macro plays next, with the keyboard clear.
        SetModifiers({}, out);
        return out;
    }
    std::set<xkb_keycode_t> still;
    std::copy_if(down_.begin(), down_.end(), std::inserter(still, still.end()), isModifier_);
    SetModifiers(still, out);
    holding_ = false;
    queue_.clear();
    pressed_.clear();
    return out;
}

} // namespace kv::x11
