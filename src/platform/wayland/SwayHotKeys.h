#pragma once
// Hot keys as sway bindings. Each hot key in use is bound at run time to a command that does
// nothing but name it ("nop keyvane-<code>"); sway's binding event then says which one was
// pressed, and sway keeps the key from the focused window as a grab would.
//
// Keys are bound by keysym, not by key code (no --to-code): the keysym comes from the layout
// Keyvane types with, and sway matches it in whatever layout is active, as a user expects
// of a key named by its letter. Mouse buttons are bound on the whole window.
//
// Sway replaces a binding of the same combination without a word, so a combination that the
// user's configuration binds is never taken: it is reported as taken, once, as is one that
// sway refuses. Bindings made at run time go to the active mode: Keyvane binds only while
// the default mode is active and catches up when sway returns to it. A reload of sway's
// configuration drops them; they are bound again.
//
// Caps Lock is not known from sway: the hook learns it from its own keyboard.

#include "engine/core/SharedBlock.h"
#include "platform/wayland/SwayConfigBindings.h"
#include "platform/wayland/SwayIpc.h"

#include <xkbcommon/xkbcommon.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace kv::x11 {
class KeyboardLayout;
}

namespace kv::wayland {

// The keysym a virtual key (letter, digit, OEM key or named key) is bound by.
using KeysymOfVk = std::function<xkb_keysym_t(std::uint8_t vk)>;

// Letters, digits and OEM keys as the key of `layout` (its first group) types them
// unshifted; every other key, and any key without a layout, by its fixed or US keysym.
KeysymOfVk LayoutKeysyms(x11::KeyboardLayout* layout);

// The sway combination of a hot key code ("Ctrl+Mod1+Shift+Mod4+m", "Ctrl+button3"); empty
// when the code has no key X names.
std::string SwayComboFor(int code, const KeysymOfVk& keysymOf);

// The codes a hot key refresh wants bound: the flags of codes 0..698 and the mouse codes
// of active macros; none while a hot key entry box wants every key.
std::set<int> WantedHotKeys(const SharedBlock& block);

class SwayHotKeys {
public:
    SwayHotKeys(SwayIpc& ipc, KeysymOfVk keysymOf = LayoutKeysyms(nullptr));
    ~SwayHotKeys();
    SwayHotKeys(const SwayHotKeys&) = delete;
    SwayHotKeys& operator=(const SwayHotKeys&) = delete;

    // A bound hot key was pressed (or its button clicked).
    std::function<void(int code)> onHotKey;
    // A hot key that cannot be bound: reported once per code.
    std::function<void(int code)> onTaken;

    // Binds exactly `codes`, unbinding the rest of Keyvane's.
    void Bind(const std::set<int>& codes);
    void Refresh(const SharedBlock& block) { Bind(WantedHotKeys(block)); }
    void UnbindAll();

    const std::set<int>& Bound() const { return bound_; }
    // The keysyms follow a new layout from the next Bind on.
    void SetKeysyms(KeysymOfVk keysymOf) { keysymOf_ = std::move(keysymOf); }

    static constexpr bool kKnowsCapsLock = false;

private:
    void OnEvent(SwayEvent kind, const QJsonObject& event);
    void ReadUserConfig();
    bool InDefaultMode();
    void Apply();
    // Runs one command per entry, resending after a failure (sway stops a list at the first);
    // the result of each, nullopt when sway did not answer.
    std::vector<std::optional<bool>> RunEach(const std::vector<std::string>& commands);
    void Taken(int code);

    SwayIpc& ipc_;
    KeysymOfVk keysymOf_;
    std::size_t listener_ = 0;
    std::set<int> wanted_;
    std::set<int> bound_;
    std::map<int, std::string> combos_; // of bound_, as bound
    std::set<int> reportedTaken_;
    SwayConfigBindings user_;
    bool userRead_ = false;
};

} // namespace kv::wayland
