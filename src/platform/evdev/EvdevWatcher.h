#pragma once
// Reads the user's keyboards and mice straight from the input devices, for a desktop
// (Wayland) that shows no client every key. Each device is watched by the event loop; the
// events of all of them go to one KeyTranslator in the order they were read. Keyboards
// plugged in later are picked up; one that goes away is dropped without a word.
//
// Reading /dev/input/event* takes membership of the `input` group.

#include "engine/ports/Windows.h"
#include "platform/evdev/KeyTranslator.h"

#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>

class QObject;
class QSocketNotifier;

namespace kv::evdev {

class EvdevWatcher {
public:
    // `directory`: where the device nodes are (tests give another).
    EvdevWatcher(xkb_keymap* keymap, SharedBlock& block, HookListener& listener,
                 KeyTranslator::SpotOfClick spot = {}, std::string directory = "/dev/input");
    ~EvdevWatcher();
    EvdevWatcher(const EvdevWatcher&) = delete;
    EvdevWatcher& operator=(const EvdevWatcher&) = delete;

    // Opens every keyboard and mouse and watches for new ones; call once. False, with a
    // reason the user can act on, when no keyboard can be read.
    bool Start(std::string* error);
    void Stop();

    // Watches an open descriptor that delivers input_event records (a device, or a pipe in
    // tests); takes it over. A keyboard as far as Start is concerned.
    void AddDevice(int fd, std::string name);
    std::size_t DeviceCount() const { return devices_.size(); }

    // Blocks in the event loop until no key is held, at most `limit`.
    void WaitForRelease(std::chrono::milliseconds limit);

    KeyTranslator& Translator() { return translator_; }

private:
    struct Device {
        int fd = -1;
        std::string name;
        std::string path; // empty for a descriptor handed in
        QSocketNotifier* notifier = nullptr;
        std::string partial; // bytes of an event not yet complete
        bool keyboard = false;
    };
    enum class Opened { Keyboard, Other, Denied };

    Opened OpenPath(const std::string& path);
    Device& Watch(int fd, std::string name, std::string path);
    void Read(Device* device);
    void Drop(Device* device);
    void Drain();
    void OnDirectoryChanged();

    KeyTranslator translator_;
    std::string directory_;
    std::unique_ptr<QObject> owner_; // parent of the notifiers
    std::list<Device> devices_;
    std::set<std::string> openPaths_;
    int inotify_ = -1;
    QSocketNotifier* inotifyNotifier_ = nullptr;
    bool locksSeeded_ = false;
    std::deque<input_event> pending_;   // read, not yet handled
    std::function<void()> afterEvents_; // a wait's check
};

// A started watcher of the user's devices for a Wayland desktop's hook. The devices move the
// pointer only relatively and the compositor does not say where it is: a capture's clicks
// are recorded where they happen, in the window in front. nullptr, with the reason in
// `error`, when no keyboard can be read.
std::unique_ptr<EvdevWatcher> WatchUserDevices(xkb_keymap* keymap, SharedBlock& block,
                                               HookListener& listener, Windows& windows,
                                               const std::string& directory, std::string* error);

} // namespace kv::evdev
