#pragma once
// A client of sway's IPC (the i3 protocol: "i3-ipc", payload length, message type, JSON).
// Two connections: one for requests, answered in order and waited for with a bound, and one
// subscribed to events, read in the event loop and handed to listeners.

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSocketNotifier;

namespace kv::wayland {

enum class SwayRequest : std::uint32_t {
    RunCommand = 0,
    Subscribe = 2,
    GetTree = 4,
    GetVersion = 7,
    GetConfig = 9,
    GetBindingState = 12,
    GetInputs = 100,
};

// Event types without the high bit that marks an event.
enum class SwayEvent : std::uint32_t {
    Workspace = 0,
    Mode = 2,
    Window = 3,
    Binding = 5,
    Shutdown = 6,
    Input = 21,
};

// One command's outcome in a run_command reply.
struct SwayCommandResult {
    bool success = false;
    std::string error;
};

class SwayIpc {
public:
    using Listener = std::function<void(SwayEvent, const QJsonObject&)>;

    // How long a request waits for its reply: sway answers in milliseconds unless it hangs.
    static constexpr std::chrono::milliseconds kReplyLimit{2000};

    SwayIpc();
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    // $SWAYSOCK, else $I3SOCK; empty when neither is set.
    static std::string SocketFromEnvironment();

    // Connects both channels to `socketPath` (SocketFromEnvironment when empty) and subscribes
    // to window, binding, workspace, mode and shutdown events; false with a reason otherwise.
    bool Connect(const std::string& socketPath, std::string* error);
    bool Connected() const { return requestFd_ >= 0; }
    const std::string& SocketPath() const { return path_; }

    // Sends a request and blocks in poll, at most `limit`, for its reply. nullopt (and the
    // reason) when sway is gone or silent; a dead connection stays closed.
    std::optional<QJsonDocument> Request(SwayRequest type, std::string_view payload,
                                         std::string* error = nullptr,
                                         std::chrono::milliseconds limit = kReplyLimit);
    // Runs sway commands (separated by ',' or ';'): one result per command; empty when no
    // reply came.
    std::vector<SwayCommandResult> Command(std::string_view commands, std::string* error = nullptr);
    // True when every command of the line succeeded.
    bool CommandOk(std::string_view commands);

    // Listeners are told each event in the order sway sent them. A listener may add or
    // remove listeners while it runs.
    std::size_t AddListener(Listener listener);
    void RemoveListener(std::size_t id);
    // Hands out the events already received without waiting for the event loop: a caller
    // about to trust what earlier events said calls this first.
    void DispatchPending();

    // A message in the wire format (public for the tests of the framing).
    static std::string Encode(std::uint32_t type, std::string_view payload);

private:
    void Close();
    void ReadEvents();
    void Dispatch();

    std::string path_;
    int requestFd_ = -1;
    int eventFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::string eventBuffer_;
    std::map<std::size_t, Listener> listeners_;
    std::size_t nextListener_ = 1;
    bool dispatching_ = false;
};

} // namespace kv::wayland
