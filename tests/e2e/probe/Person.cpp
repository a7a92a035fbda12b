// A person at the keyboard, for end-to-end tests: keys pressed on the X server's own
// keyboard device (not the XTest one, through which Keyvane and xdotool type), as the keys
// of a real keyboard arrive.
//
//   keyvane_person STEP...   with steps  down KEYSYM | up KEYSYM | tap KEYSYM |
//                                        type TEXT (ASCII) | sleep MS
//
// Keysyms by their X names (Control_L, Alt_L, Shift_L, Pause, u). Exits 1 on a step it
// cannot do.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

Display* display = nullptr;
XDevice* keyboard = nullptr;

XDevice* OpenKeyboard() {
    int n = 0;
    XDeviceInfo* list = XListInputDevices(display, &n);
    XID id = 0;
    for (int i = 0; i < n && !id; ++i) {
        if (list[i].use == IsXExtensionKeyboard && !std::strstr(list[i].name, "XTEST"))
            id = list[i].id;
    }
    XFreeDeviceList(list);
    return id ? XOpenDevice(display, id) : nullptr;
}

void Key(KeyCode code, bool press) {
    XTestFakeDeviceKeyEvent(display, keyboard, code, press, nullptr, 0, CurrentTime);
    XSync(display, False);
}

KeyCode CodeOf(const char* name) {
    const KeySym sym = XStringToKeysym(name);
    return sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
}

bool Type(const std::string& text) {
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (char c : text) {
        const KeySym sym = c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (!code)
            return false;
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != sym;
        if (shifted)
            Key(shift, true);
        Key(code, true);
        Key(code, false);
        if (shifted)
            Key(shift, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    display = XOpenDisplay(nullptr);
    keyboard = display ? OpenKeyboard() : nullptr;
    if (!keyboard) {
        std::fprintf(stderr, "keyvane_person: no keyboard device besides XTest's\n");
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string step = argv[i];
        const char* arg = argv[i + 1];
        KeyCode code = 0;
        bool ok = true;
        if (step == "sleep")
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(arg)));
        else if (step == "type")
            ok = Type(arg);
        else if ((code = CodeOf(arg)) == 0)
            ok = false;
        else if (step == "down" || step == "up")
            Key(code, step == "down");
        else if (step == "tap")
            Key(code, true), Key(code, false);
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "keyvane_person: cannot do %s %s\n", step.c_str(), arg);
            return 1;
        }
    }
    XCloseDisplay(display);
    return 0;
}
