#pragma once
// Hot keys grabbed in GNOME Shell by Keyvane's extension (see ShellExtension.h), which grabs
// them as GNOME's own media keys are grabbed: the shell keeps a bound key from every window
// and tells Keyvane, by the HotKey signal, which code was pressed. Held down, a key counts
// once (its repeats are grabbed too, and dropped).
//
// All of Keyvane's keys go in one BindHotKeys call, which replaces those bound before; the
// shell drops them when Keyvane leaves the bus, and they are bound again when the extension
// comes back (a restart of the shell). Keys are named by keysym, from the layout Keyvane
// types with, as on sway; Mutter finds the key of that keysym in the active layout.
//
// A key the shell or another program has grabbed already is reported as taken, once, as is
// every mouse hot key: GNOME Shell grabs no buttons for anyone.

#include "engine/core/SharedBlock.h"
#include "engine/ports/Windows.h"
#include "platform/gnome/ShellExtension.h"
#include "platform/wayland/SwayHotKeys.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace kv::gnome {

using wayland::KeysymOfVk;

// The GTK accelerator of a hot key code ("<Control><Alt>m", "<Shift><Super>KP_Divide");
// empty for a mouse button, and for a code with no key X names.
std::string GnomeAcceleratorFor(int code, const KeysymOfVk& keysymOf);

class ShellHotKeys {
public:
    explicit ShellHotKeys(QDBusConnection bus,
                          KeysymOfVk keysymOf = wayland::LayoutKeysyms(nullptr));
    ~ShellHotKeys();
    ShellHotKeys(const ShellHotKeys&) = delete;
    ShellHotKeys& operator=(const ShellHotKeys&) = delete;

    // A bound hot key was pressed while `window` had the focus.
    std::function<void(int code, WindowId window)> onHotKey;
    // A hot key that cannot be bound: reported once per code.
    std::function<void(int code)> onTaken;
    // What keeps hot keys from working, in plain words: said once until they work again.
    std::function<void(const std::string&)> onProblem;
    // The shell's input source changed; its XKB layout ("de+nodeadkeys").
    std::function<void(const std::string& layout)> onLayoutChanged;

    // Binds exactly `codes`, unbinding the rest of Keyvane's.
    void Bind(const std::set<int>& codes);
    void Refresh(const SharedBlock& block) { Bind(wayland::WantedHotKeys(block)); }
    void UnbindAll();

    const std::set<int>& Bound() const { return bound_; }
    // The keysyms follow a new layout from the next Bind on.
    void SetKeysyms(KeysymOfVk keysymOf) { keysymOf_ = std::move(keysymOf); }
    // Blocks until the user holds no Ctrl, Alt, Shift or Super (GNOME combines them with the
    // keys Keyvane sends), at most `limit`; at once without the extension.
    void WaitForRelease(std::chrono::milliseconds limit);
    // The XKB layout of the shell's current input source; empty when unknown.
    std::string Layout();
    bool Available() { return extension_.Ready(); }

    static constexpr bool kKnowsCapsLock = false;

private:
    void Apply();
    void Taken(int code);
    void SayProblem();

    ShellExtension extension_;
    KeysymOfVk keysymOf_;
    std::set<int> wanted_;
    std::set<int> bound_;
    std::map<int, std::string> accelerators_; // of bound_, as bound
    std::set<int> reportedTaken_;
    bool problemSaid_ = false;
};

} // namespace kv::gnome
