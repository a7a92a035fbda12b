#pragma once
// A headless GNOME of the test's own: a session bus, and mutter (or gnome-shell, which needs
// a logind: a mocked one on a bus of its own) on virtual monitors. Its clients get the
// session's bus and display. Everything is stopped and removed when the session ends.

#include "wayland/support/SwaySession.h"

#include <QDBusConnection>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv::gnome {
class RemoteDesktop;
}

namespace kv::gnome::test {

using wayland::test::Client;
using wayland::test::HasFocus;
using wayland::test::KeyDowns;
using wayland::test::TextOf;
using wayland::test::WaitForText;
using namespace std::chrono_literals;

struct GnomeOptions {
    std::string layout = "us";                           // the compositor's keyboard layout
    std::vector<std::string> monitors = {"1024x768"};    // virtual monitors, left to right
    bool shell = false;                                  // gnome-shell instead of bare mutter
    std::vector<std::string> extensions;                 // enabled in the shell, by uuid
    std::map<std::string, std::string> extensionFolders; // uuid -> folder copied in
};

class GnomeSession {
public:
    explicit GnomeSession(const GnomeOptions& options = {});
    ~GnomeSession();
    GnomeSession(const GnomeSession&) = delete;
    GnomeSession& operator=(const GnomeSession&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    const std::string& BusAddress() const { return bus_; }
    const std::string& WaylandDisplay() const { return wayland_; } // absolute socket path
    const std::string& Folder() const { return base_; }
    pid_t CompositorPid() const { return compositor_ ? compositor_->Pid() : -1; }
    // The compositor's log so far (its last part).
    std::string Log() const;

    // Whether `name` has an owner on the session bus, waiting for it at most `limit`.
    bool WaitForName(const std::string& name, std::chrono::milliseconds limit = 10s);

    // A client of this session: Qt and GTK on Wayland, the session's bus and display.
    std::unique_ptr<Client> StartClient(const std::vector<std::string>& argv,
                                        const std::map<std::string, std::string>& env = {});
    // The Qt probe (or the GTK one) with a title; waits until it has the keyboard focus,
    // since GNOME drops keys sent before a window has it.
    std::unique_ptr<Client> StartProbe(const std::string& title, bool gtk = false);

    // The machine's keyboard: keys pressed here are the user's.
    gnome::RemoteDesktop& Keyboard() { return *keyboard_; }

    // Ends the compositor as a crash would.
    void Kill();

private:
    bool LeaveOverview();
    bool WaitForName(const std::string& address, const std::string& name,
                     std::chrono::milliseconds limit);
    bool StartBus(const std::string& what, std::unique_ptr<Client>& daemon, std::string* address);

    std::string base_;
    std::string runtime_;
    std::string bus_;
    std::string wayland_;
    std::string error_;
    std::string layout_;
    int log_ = -1;
    std::unique_ptr<Client> busDaemon_;
    std::unique_ptr<Client> systemBus_;
    std::unique_ptr<Client> logind_;
    std::unique_ptr<Client> localed_;
    std::unique_ptr<QDBusConnection> keyboardBus_;
    std::unique_ptr<gnome::RemoteDesktop> keyboard_;
    std::unique_ptr<Client> compositor_;
};

} // namespace kv::gnome::test
