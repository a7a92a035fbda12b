#pragma once
// The user's keyboards, taken away from the windows for a while (XInput 2).
//
// Every keyboard device attached to a master is grabbed, except the XTest devices, through
// which Keyvane types: the user's keys then reach Keyvane alone, while Keyvane's own keys
// reach the window in front as before. A grabbed device is detached from its master for the
// time of the grab, so the core keyboard, and with it every window, sees none of its keys.

#include "platform/x11/XcbConnection.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kv::x11 {

class KeyboardGrab {
public:
    explicit KeyboardGrab(XcbConnection& x);
    ~KeyboardGrab();
    KeyboardGrab(const KeyboardGrab&) = delete;
    KeyboardGrab& operator=(const KeyboardGrab&) = delete;

    // The server offers XInput 2.
    bool Available() const { return opcode_ != 0; }
    bool Grabbed() const { return !devices_.empty(); }

    // The keys down at the moment of the grab.
    struct Down {
        std::vector<xkb_keycode_t> core; // on the core keyboard, whoever pressed them
        std::vector<xkb_keycode_t> held; // on the grabbed keyboards: the user's hands
    };
    // Grabs the keyboards; nullopt when none was taken. One round trip.
    std::optional<Down> Grab();
    // Lets them go. Every key the server sent before has been handed to onKey by then.
    void Ungrab();

    // A key of a grabbed keyboard (autorepeat gives presses too).
    std::function<void(xkb_keycode_t keycode, bool press)> onKey;

private:
    void OnEvent(const xcb_generic_event_t& ev);
    void FindKeyboards();

    XcbConnection& x_;
    std::uint8_t opcode_ = 0;
    std::size_t listener_ = 0;
    std::vector<std::uint16_t> keyboards_; // the devices to grab; read again when they change
    bool keyboardsStale_ = true;
    std::vector<std::uint16_t> devices_; // grabbed now
    std::deque<std::pair<xkb_keycode_t, bool>> keys_;
    bool handling_ = false;
};

} // namespace kv::x11
