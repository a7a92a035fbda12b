#include "platform/evdev/EvdevWatcher.h"

#include "platform/qt/QtEventPump.h"

#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>

#include <libevdev/libevdev.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kv::evdev {
namespace {

bool IsEventNode(const char* name) {
    return std::strncmp(name, "event", 5) == 0;
}

// Reasons in the words of an install error: a clause, the caller makes the sentence.
std::string NoAccess(const std::string& directory) {
    return "this user may not open the input devices in " + directory +
           "; add the user to the \"input\" group (sudo usermod -aG input $USER), then log out "
           "and in again";
}

std::string NoKeyboard(const std::string& directory) {
    return "no keyboard was found among the input devices in " + directory;
}

} // namespace

EvdevWatcher::EvdevWatcher(xkb_keymap* keymap, SharedBlock& block, HookListener& listener,
                           KeyTranslator::SpotOfClick spot, std::string directory)
    : translator_(keymap, block, listener, std::move(spot)), directory_(std::move(directory)),
      owner_(std::make_unique<QObject>()) {}

EvdevWatcher::~EvdevWatcher() {
    Stop();
}

bool EvdevWatcher::Start(std::string* error) {
    // Watch the directory first, so that a device plugged in during the scan is not missed.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0 &&
        inotify_add_watch(inotify_, directory_.c_str(), IN_CREATE | IN_ATTRIB) < 0) {
        ::close(inotify_);
        inotify_ = -1;
    }
    if (inotify_ >= 0) {
        inotifyNotifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, owner_.get());
        QObject::connect(inotifyNotifier_, &QSocketNotifier::activated,
                         [this] { OnDirectoryChanged(); });
    }

    bool denied = false;
    if (DIR* dir = opendir(directory_.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (IsEventNode(entry->d_name))
                denied |= OpenPath(directory_ + "/" + entry->d_name) == Opened::Denied;
        }
        closedir(dir);
    } else {
        denied = errno == EACCES;
    }
    for (const Device& d : devices_) {
        if (d.keyboard)
            return true;
    }
    if (error)
        *error = denied ? NoAccess(directory_) : NoKeyboard(directory_);
    Stop();
    return false;
}

void EvdevWatcher::Stop() {
    // Notifiers go later: this may run inside one of their own signals.
    for (Device& d : devices_) {
        d.notifier->setEnabled(false);
        d.notifier->deleteLater();
        ::close(d.fd);
    }
    devices_.clear();
    openPaths_.clear();
    if (inotifyNotifier_) {
        inotifyNotifier_->setEnabled(false);
        inotifyNotifier_->deleteLater();
        inotifyNotifier_ = nullptr;
    }
    if (inotify_ >= 0)
        ::close(inotify_);
    inotify_ = -1;
    pending_.clear();
    locksSeeded_ = false;
}

EvdevWatcher::Opened EvdevWatcher::OpenPath(const std::string& path) {
    if (openPaths_.count(path))
        return Opened::Other;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? Opened::Denied : Opened::Other;
    libevdev* dev = nullptr;
    if (libevdev_new_from_fd(fd, &dev) < 0) {
        ::close(fd);
        return Opened::Other;
    }
    // Power buttons and lid switches have keys too, but no letters.
    const bool keyboard = libevdev_has_event_code(dev, EV_KEY, KEY_A) &&
                          libevdev_has_event_code(dev, EV_KEY, KEY_Z) &&
                          libevdev_has_event_code(dev, EV_KEY, KEY_SPACE);
    // A click or a scroll moves the caret: mice count as well.
    const bool pointer = libevdev_has_event_code(dev, EV_KEY, BTN_LEFT);
    if (!keyboard && !pointer) {
        libevdev_free(dev);
        ::close(fd);
        return Opened::Other;
    }
    // The compositor keeps the lights in step with its locks: they are where to start from.
    if (keyboard && !locksSeeded_ && libevdev_has_event_code(dev, EV_LED, LED_CAPSL)) {
        translator_.SetLocks(libevdev_get_event_value(dev, EV_LED, LED_CAPSL) != 0,
                             libevdev_get_event_value(dev, EV_LED, LED_NUML) != 0);
        locksSeeded_ = true;
    }
    const char* name = libevdev_get_name(dev);
    std::string deviceName = name ? name : "";
    libevdev_free(dev);
    // Event times that never jump with the wall clock.
    int clock = CLOCK_MONOTONIC;
    ioctl(fd, EVIOCSCLOCKID, &clock);
    Watch(fd, std::move(deviceName), path).keyboard = keyboard;
    openPaths_.insert(path);
    return keyboard ? Opened::Keyboard : Opened::Other;
}

void EvdevWatcher::AddDevice(int fd, std::string name) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    Watch(fd, std::move(name), {}).keyboard = true;
}

EvdevWatcher::Device& EvdevWatcher::Watch(int fd, std::string name, std::string path) {
    Device& d = devices_.emplace_back();
    d.fd = fd;
    d.name = std::move(name);
    d.path = std::move(path);
    d.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, owner_.get());
    Device* const device = &d;
    QObject::connect(d.notifier, &QSocketNotifier::activated, [this, device] { Read(device); });
    return d;
}

void EvdevWatcher::Read(Device* device) {
    char buffer[sizeof(input_event) * 64];
    for (;;) {
        const ssize_t n = ::read(device->fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0) {
            // Unplugged (ENODEV), or the writer of a pipe is gone.
            Drop(device);
            break;
        }
        // A device hands out whole events; a pipe may split one.
        std::string& bytes = device->partial;
        bytes.append(buffer, static_cast<std::size_t>(n));
        const std::size_t whole = bytes.size() / sizeof(input_event);
        for (std::size_t i = 0; i < whole; ++i) {
            input_event e;
            std::memcpy(&e, bytes.data() + i * sizeof e, sizeof e);
            pending_.push_back(e);
        }
        bytes.erase(0, whole * sizeof(input_event));
    }
    Drain();
}

void EvdevWatcher::Drop(Device* device) {
    // Keys it held will never come up: the translator hears of it as of lost events, after
    // what the device said before it went.
    if (device->keyboard) {
        input_event lost{};
        lost.type = EV_SYN;
        lost.code = SYN_DROPPED;
        pending_.push_back(lost);
        lost.code = SYN_REPORT;
        pending_.push_back(lost);
    }
    device->notifier->setEnabled(false);
    device->notifier->deleteLater();
    ::close(device->fd);
    openPaths_.erase(device->path);
    devices_.remove_if([device](const Device& d) { return &d == device; });
}

void EvdevWatcher::Drain() {
    // A handler that waits in the event loop reads and drains again: newer events are
    // handled inside it, in order.
    while (!pending_.empty()) {
        const input_event e = pending_.front();
        pending_.pop_front();
        translator_.OnEvent(e);
    }
    if (afterEvents_)
        afterEvents_();
}

void EvdevWatcher::OnDirectoryChanged() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // A new node is often still closed to the user; udev opens it up a moment later,
            // which comes as a change of attributes.
            if (e->len > 0 && IsEventNode(e->name))
                OpenPath(directory_ + "/" + e->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

void EvdevWatcher::WaitForRelease(std::chrono::milliseconds limit) {
    if (!translator_.AnyKeyDown())
        return;
    QEventLoop loop;
    std::function<void()> outer = afterEvents_;
    afterEvents_ = [this, &loop, outer] {
        if (outer)
            outer();
        if (!translator_.AnyKeyDown())
            loop.quit();
    };
    qt::RunLoopFor(loop, limit);
    afterEvents_ = outer;
}

std::unique_ptr<EvdevWatcher> WatchUserDevices(xkb_keymap* keymap, SharedBlock& block,
                                               HookListener& listener, Windows& windows,
                                               const std::string& directory, std::string* error) {
    auto spot = [&windows] {
        ClickSpot s;
        s.placed = false;
        s.window = windows.Rect(windows.Foreground());
        return s;
    };
    auto watcher = std::make_unique<EvdevWatcher>(keymap, block, listener, spot, directory);
    if (!watcher->Start(error))
        watcher.reset();
    return watcher;
}

} // namespace kv::evdev
