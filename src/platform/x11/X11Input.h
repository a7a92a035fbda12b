#pragma once
// Input synthesis through XTest, in Windows virtual-key terms.
//
// AltGr, spelled Ctrl+Alt as on Windows, is VirtualKeyPresser's.
//
// The end-of-playback marker (the release of VK_EXECUTE) is sent as a NoOperation request,
// which the hook sees in its record stream and no application sees at all.

#include "engine/ports/Input.h"
#include "platform/x11/ClientSync.h"
#include "platform/x11/VirtualKeyPresser.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/XcbConnection.h"

#include <QTimer>

#include <array>
#include <chrono>
#include <functional>

namespace kv::x11 {

class X11Input final : public Input, public VirtualKeyPresser {
public:
    explicit X11Input(XcbConnection& x);
    ~X11Input() override;

    bool Ok() const { return keyboard_.Ok() && xtest_; }

    std::optional<KeyScan> VkKeyScan(char c) override;
    void Key(std::uint8_t vk, bool up) override;
    void AltCode(std::string_view digits) override;
    void Button(PointerButton button, bool up) override;
    void Wheel(int notches) override;
    void MoveTo(int x, int y) override;
    ScreenSize Screen() override;
    void PrepareToType(std::string_view characters) override;

    // The playback is over: a moment later, once the clients that were typed to have caught
    // up, spare keys that are up get their empty mapping back, unless another playback has
    // begun meanwhile. Keys the macro left down (a final "<SHIFT>") stay down.
    void EndPlayback();
    // Gives the spare keys back now (Keyvane lets go of the display).
    void RestoreSpareKeys();
    static constexpr std::chrono::milliseconds kRestoreDelay{200};
    // A client that cannot be asked looks the keymap up only as it handles each key, which a
    // busy one does late: its keys stay bound this long after it was last typed to.
    static constexpr std::chrono::milliseconds kSilentRestoreDelay{1500};

    // The X request that carries the end-of-playback marker (NoOperation).
    static constexpr std::uint8_t kPlaybackEnd = 127;

    // Told of every key and button event sent (X event type, keycode or button, and the
    // virtual key that made a key event) and of the end-of-playback marker (kPlaybackEnd),
    // so that the hook can tell Keyvane's own input from the user's as both come by.
    std::function<void(std::uint8_t type, std::uint8_t detail, std::uint8_t vk)> onSent;
    // Told before every key, button or move is sent: the hook takes the user's keyboards
    // away first when a playback begins.
    std::function<void()> beforeSend;

    // One key event on a keycode, as it is (the user's keys typed after a playback).
    void SendKeycode(xkb_keycode_t keycode, bool up);
    // Whether Keyvane itself holds the key down (a macro that ended with "<SHIFT>").
    bool HoldsKeycode(xkb_keycode_t keycode) const;

    X11Keyboard& Keyboard() { return keyboard_; }
    ClientSync& Sync() { return sync_; }

private:
    void Fake(std::uint8_t type, xkb_keycode_t keycode, std::uint8_t vk);
    void FakeButton(std::uint8_t type, std::uint8_t button);
    void TypeSym(xkb_keysym_t sym);
    void SendPlaybackEnd();
    xkb_keycode_t BindSpare(xkb_keysym_t sym);
    xkb_keycode_t Resolve(std::uint8_t vk) override;
    bool HasLevel3(xkb_keycode_t keycode) override;
    xkb_keycode_t Level3Key() override;
    void BeforeKeymapChange(bool takesAway);
    void RestoreSpareKeysOnTime();
    void AfterBinding(std::size_t changesBefore);
    void PressKey(xkb_keycode_t keycode, std::uint8_t vk) override;
    void ReleaseKey(xkb_keycode_t keycode, std::uint8_t vk) override;

    XcbConnection& x_;
    X11Keyboard keyboard_;
    ClientSync sync_;
    bool xtest_ = false;
    char32_t missing_ = 0; // the last character the layout lacked, typed by key 0xFF
    xkb_keycode_t missingDown_ = 0;
    std::chrono::steady_clock::time_point lastKeymapChange_{};
    QTimer restoreTimer_;
};

} // namespace kv::x11
