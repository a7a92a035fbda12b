#pragma once
// Keyboard and mouse input written as a short script, turned into the events a real device
// sends, and a listener that writes down what the hook reported.
//
// Script: words separated by spaces. "a" or "RET" taps a key (press and release), "+a"
// presses, "-a" releases, "*a" is one autorepeat. Letters and digits 1-9 name the key at that
// place on a US keyboard. Also: WHEEL_UP, WHEEL_DOWN, CAPS_LED_ON, CAPS_LED_OFF, DROPPED.
//
// Log: typed characters as themselves, "^" before one typed with Caps Lock on, "|" for a
// reset, "!" for the abort; captured input in brackets: [D41 A a] a key down with its
// character and plain character, [U41] up, [B1 x,y] a button down, [b1 x,y] up (0 left,
// 1 right, 2 middle), [W-1] the wheel, [STOP] a stop key.

#include "engine/ports/Hook.h"

#include <linux/input.h>

#include <string>
#include <vector>

namespace kv::evdev::test {

std::vector<input_event> Events(const std::string& script);

class LogListener : public HookListener {
public:
    std::string log;
    std::vector<CapturedInput> captured;

    void OnHotKey(std::uint16_t, WindowId) override { log += "[HOTKEY]"; }
    void OnTyped(int kind, char ch) override;
    void OnAbort() override { log += "!"; }
    void OnHotKeyTaken(int) override {}
    void OnCaptured(const CapturedInput& in) override;
    void OnCaptureStop() override { log += "[STOP]"; }
};

} // namespace kv::evdev::test
