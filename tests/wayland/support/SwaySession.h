#pragma once
// A headless sway of the test's own, and the clients it runs. Sway refuses to run as root,
// so under root it runs as nobody with a runtime directory of its own; root still reaches
// its sockets. Everything is killed and removed when the session ends.

#include "engine/ports/EventPump.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kv::wayland::test {

using namespace std::chrono_literals;

// A child process that dies with the test, its standard output read line by line.
class Client {
public:
    // Starts argv[0] (looked up on PATH) with exactly `env` ("NAME=value" each), its
    // standard error on `stderrFd` when given.
    Client(const std::vector<std::string>& argv, const std::vector<std::string>& env,
           int stderrFd = -1);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // SIGTERM, then SIGKILL when it has not ended within `grace`.
    void Stop(std::chrono::milliseconds grace = 2000ms);
    // Blocks until the process has ended, at most `limit`; its exit status or -1.
    int WaitExit(std::chrono::milliseconds limit);

    // Lines read so far; never blocks.
    const std::vector<std::string>& Lines();
    // Blocks on the output until a line from index `from` on satisfies `match`, at most
    // `limit`; the index of that line or -1.
    int WaitForLine(const std::function<bool(const std::string&)>& match,
                    std::chrono::milliseconds limit = 5000ms, std::size_t from = 0);
    int WaitForLine(const std::string& line, std::chrono::milliseconds limit = 5000ms,
                    std::size_t from = 0);

private:
    void Read();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
};

// What a probe reported (see tests/e2e/probe): its characters as UTF-8 (Enter as "\r"), the
// keysym names of its key presses, and whether its last word on the focus was "focus in".
std::string TextOf(Client& probe);
bool WaitForText(Client& probe, const std::string& expected,
                 std::chrono::milliseconds limit = 5000ms);
std::vector<std::string> KeyDowns(Client& probe);
bool HasFocus(Client& probe);

// This process's environment with `changes` made: an empty value removes the variable.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes);

// Runs the event loop until `done`, at most `limit`; whether it came true.
bool PumpUntil(EventPump& pump, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 3000ms);

struct SwayOptions {
    std::string layout = "us";
    int outputs = 1; // HEADLESS-1, HEADLESS-2, ...; place them with extraConfig
    int width = 1024;
    int height = 768;
    std::string extraConfig;                        // appended to the configuration
    std::map<std::string, std::string> environment; // more of sway's (a session bus, say)
};

class SwaySession {
public:
    explicit SwaySession(const SwayOptions& options = {});
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    const std::string& WaylandDisplay() const { return wayland_; } // absolute socket path
    const std::string& SwaySock() const { return swaySock_; }
    const std::string& ConfigFile() const { return config_; }
    pid_t SwayPid() const { return sway_ ? sway_->Pid() : -1; }

    // swaymsg against this sway: its standard output.
    std::string Msg(const std::vector<std::string>& args);
    // A client of this display: Qt on Wayland, WAYLAND_DISPLAY and SWAYSOCK set.
    std::unique_ptr<Client> StartClient(const std::vector<std::string>& argv,
                                        const std::map<std::string, std::string>& env = {});
    // The probe with a title, at X,Y,W,H when `place` is given; waits until it has shown.
    std::unique_ptr<Client> StartProbe(const std::string& title, const std::string& place = {});
    // Runs a tool against this display to its end: its exit status, -1 when it hung.
    int Run(const std::vector<std::string>& argv);

    // Stops sway now, as a crash would look to its clients.
    void Kill();

private:
    bool WaitForSockets(std::chrono::milliseconds limit);

    std::string base_;
    std::string runtime_;
    std::string clientRuntime_;
    std::string config_;
    std::string wayland_;
    std::string swaySock_;
    std::string error_;
    int log_ = -1;
    std::unique_ptr<Client> sway_;
};

} // namespace kv::wayland::test
