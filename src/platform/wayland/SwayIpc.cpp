#include "platform/wayland/SwayIpc.h"

#include <QJsonArray>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kv::wayland {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 8;
constexpr std::uint32_t kEventBit = 0x80000000u;
// A reply larger than this is not sway talking: the stream is out of step.
constexpr std::uint32_t kMaxPayload = 64u << 20;

void PutU32(std::string& out, std::uint32_t v) {
    // The protocol uses the host's byte order.
    char bytes[4];
    std::memcpy(bytes, &v, 4);
    out.append(bytes, 4);
}

std::uint32_t GetU32(const char* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

// Parses one message at the start of `buffer`: its size in bytes, 0 when incomplete, -1
// when the bytes are not a message.
long long Frame(const std::string& buffer, std::uint32_t* type, std::string_view* payload) {
    if (buffer.size() < kHeaderSize)
        return 0;
    if (std::memcmp(buffer.data(), kMagic, sizeof kMagic) != 0)
        return -1;
    const std::uint32_t length = GetU32(buffer.data() + sizeof kMagic);
    if (length > kMaxPayload)
        return -1;
    if (buffer.size() < kHeaderSize + length)
        return 0;
    *type = GetU32(buffer.data() + sizeof kMagic + 4);
    *payload = std::string_view(buffer.data() + kHeaderSize, length);
    return static_cast<long long>(kHeaderSize + length);
}

int Remaining(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

bool WaitFd(int fd, short events, Clock::time_point deadline) {
    pollfd p{fd, events, 0};
    for (;;) {
        int n = ::poll(&p, 1, Remaining(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitFd(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads one whole message; false on timeout, end of stream or garbage.
bool ReceiveMessage(int fd, Clock::time_point deadline, std::uint32_t* type, std::string* payload) {
    std::string buffer;
    for (;;) {
        std::string_view body;
        long long size = Frame(buffer, type, &body);
        if (size < 0)
            return false;
        if (size > 0) {
            *payload = std::string(body);
            return true;
        }
        if (!WaitFd(fd, POLLIN, deadline))
            return false;
        char chunk[65536];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

int ConnectTo(const std::string& path, std::string* error) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) {
        *error = "sway's socket path is too long: " + path;
        return -1;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = std::string("cannot make a socket: ") + std::strerror(errno);
        return -1;
    }
    // A local socket connects at once or not at all.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        *error = "no sway answers at " + path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

} // namespace

SwayIpc::SwayIpc() = default;

SwayIpc::~SwayIpc() {
    Close();
}

std::string SwayIpc::SocketFromEnvironment() {
    for (const char* name : {"SWAYSOCK", "I3SOCK"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return v;
    }
    return {};
}

std::string SwayIpc::Encode(std::uint32_t type, std::string_view payload) {
    std::string out(kMagic, sizeof kMagic);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    PutU32(out, type);
    out.append(payload);
    return out;
}

bool SwayIpc::Connect(const std::string& socketPath, std::string* error) {
    Close();
    std::string reason;
    path_ = socketPath.empty() ? SocketFromEnvironment() : socketPath;
    if (path_.empty()) {
        SetError(error, "sway is not running here: neither SWAYSOCK nor I3SOCK is set");
        return false;
    }
    requestFd_ = ConnectTo(path_, &reason);
    if (requestFd_ >= 0)
        eventFd_ = ConnectTo(path_, &reason);
    if (eventFd_ < 0) {
        Close();
        SetError(error, reason);
        return false;
    }
    const auto deadline = Clock::now() + kReplyLimit;
    std::uint32_t type = 0;
    std::string reply;
    const std::string subscribe =
        Encode(static_cast<std::uint32_t>(SwayRequest::Subscribe),
               R"(["window","binding","workspace","mode","shutdown","input"])");
    if (!SendAll(eventFd_, subscribe, deadline) ||
        !ReceiveMessage(eventFd_, deadline, &type, &reply) ||
        type != static_cast<std::uint32_t>(SwayRequest::Subscribe) ||
        !QJsonDocument::fromJson(QByteArray::fromStdString(reply))
             .object()
             .value("success")
             .toBool()) {
        Close();
        SetError(error, "sway at " + path_ + " did not accept the event subscription");
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(eventFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        ReadEvents();
        Dispatch();
    });
    return true;
}

void SwayIpc::Close() {
    notifier_.reset();
    for (int* fd : {&requestFd_, &eventFd_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    eventBuffer_.clear();
}

std::optional<QJsonDocument> SwayIpc::Request(SwayRequest type, std::string_view payload,
                                              std::string* error, std::chrono::milliseconds limit) {
    if (eventFd_ < 0) {
        SetError(error, "not connected to sway");
        return std::nullopt;
    }
    if (requestFd_ < 0) {
        // A reply that came too late left the old channel out of step; sway still listens.
        std::string reason;
        requestFd_ = ConnectTo(path_, &reason);
        if (requestFd_ < 0) {
            SetError(error, reason);
            return std::nullopt;
        }
    }
    const auto deadline = Clock::now() + limit;
    std::uint32_t replyType = 0;
    std::string reply;
    if (!SendAll(requestFd_, Encode(static_cast<std::uint32_t>(type), payload), deadline) ||
        !ReceiveMessage(requestFd_, deadline, &replyType, &reply) ||
        replyType != static_cast<std::uint32_t>(type)) {
        ::close(requestFd_);
        requestFd_ = -1;
        SetError(error, "sway did not answer within " + std::to_string(limit.count()) + " ms");
        return std::nullopt;
    }
    QJsonParseError parse{};
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(reply), &parse);
    if (parse.error != QJsonParseError::NoError) {
        SetError(error, "sway's reply is not JSON: " + parse.errorString().toStdString());
        return std::nullopt;
    }
    return doc;
}

std::vector<SwayCommandResult> SwayIpc::Command(std::string_view commands, std::string* error) {
    std::vector<SwayCommandResult> results;
    auto doc = Request(SwayRequest::RunCommand, commands, error);
    if (!doc)
        return results;
    for (const QJsonValue& v : doc->array()) {
        const QJsonObject o = v.toObject();
        results.push_back({o.value("success").toBool(), o.value("error").toString().toStdString()});
    }
    return results;
}

bool SwayIpc::CommandOk(std::string_view commands) {
    auto results = Command(commands);
    if (results.empty())
        return false;
    for (const SwayCommandResult& r : results) {
        if (!r.success)
            return false;
    }
    return true;
}

std::size_t SwayIpc::AddListener(Listener listener) {
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void SwayIpc::RemoveListener(std::size_t id) {
    listeners_.erase(id);
}

void SwayIpc::DispatchPending() {
    if (dispatching_)
        return;
    ReadEvents();
    Dispatch();
}

void SwayIpc::ReadEvents() {
    bool ended = false;
    while (eventFd_ >= 0) {
        char chunk[65536];
        ssize_t n = ::read(eventFd_, chunk, sizeof chunk);
        if (n > 0) {
            eventBuffer_.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ended = n == 0 || errno != EAGAIN;
        break;
    }
    if (!ended)
        return;
    // Sway has gone. Listeners hear it as a shutdown once the events before it are out.
    notifier_.reset();
    ::close(eventFd_);
    eventFd_ = -1;
    eventBuffer_ +=
        Encode(kEventBit | static_cast<std::uint32_t>(SwayEvent::Shutdown), R"({"change":"lost"})");
}

void SwayIpc::Dispatch() {
    if (dispatching_)
        return;
    dispatching_ = true;
    for (;;) {
        std::uint32_t type = 0;
        std::string_view payload;
        long long size = Frame(eventBuffer_, &type, &payload);
        if (size < 0) {
            eventBuffer_.clear();
            break;
        }
        if (size == 0)
            break;
        const QJsonObject event =
            QJsonDocument::fromJson(
                QByteArray(payload.data(), static_cast<qsizetype>(payload.size())))
                .object();
        eventBuffer_.erase(0, static_cast<std::size_t>(size));
        if (!(type & kEventBit))
            continue;
        const auto kind = static_cast<SwayEvent>(type & ~kEventBit);
        // A copy: a listener may add or remove listeners.
        const auto listeners = listeners_;
        for (const auto& [id, listener] : listeners) {
            if (listeners_.count(id))
                listener(kind, event);
        }
    }
    dispatching_ = false;
    if (eventFd_ < 0 && requestFd_ >= 0) {
        ::close(requestFd_);
        requestFd_ = -1;
    }
}

} // namespace kv::wayland
