#include "wayland/support/SwaySession.h"

#include "platform/wayland/SwayIpc.h"

#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kv::wayland::test {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uid_t kNobody = 65534;

int Remaining(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

bool MakeDir(const std::string& path, bool forSway) {
    if (::mkdir(path.c_str(), 0700) != 0)
        return false;
    // Root may enter any directory; sway, running as nobody, only its own.
    return !forSway || ::geteuid() != 0 || ::chown(path.c_str(), kNobody, kNobody) == 0;
}

} // namespace

std::string TextOf(Client& probe) {
    std::string text;
    for (const std::string& line : probe.Lines()) {
        if (line.rfind("char ", 0) != 0)
            continue;
        const char32_t c = static_cast<char32_t>(std::stoul(line.substr(5)));
        text += QString::fromUcs4(&c, 1).toStdString();
    }
    return text;
}

bool WaitForText(Client& probe, const std::string& expected, std::chrono::milliseconds limit) {
    probe.WaitForLine([&](const std::string&) { return TextOf(probe) == expected; }, limit);
    return TextOf(probe) == expected;
}

std::vector<std::string> KeyDowns(Client& probe) {
    std::vector<std::string> keys;
    for (const std::string& line : probe.Lines())
        if (line.rfind("key down ", 0) == 0)
            keys.push_back(line.substr(9));
    return keys;
}

bool HasFocus(Client& probe) {
    const auto& lines = probe.Lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->rfind("focus ", 0) == 0)
            return *it == "focus in";
    return false;
}

std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!changes.count(entry.substr(0, entry.find('='))))
            env.push_back(std::move(entry));
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty())
            env.push_back(name + "=" + value);
    }
    return env;
}

bool PumpUntil(EventPump& pump, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Remaining(deadline) == 0)
            return false;
        pump.WaitFor(std::min(std::chrono::milliseconds(Remaining(deadline)), 50ms));
    }
    return true;
}

Client::Client(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               int stderrFd) {
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls from here on.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(fds[1], STDOUT_FILENO);
        if (stderrFd >= 0)
            ::dup2(stderrFd, STDERR_FILENO);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
    ::fcntl(out_, F_SETFL, O_NONBLOCK);
    if (pid_ > 0)
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

Client::~Client() {
    Stop();
    if (out_ >= 0)
        ::close(out_);
    if (pidfd_ >= 0)
        ::close(pidfd_);
}

bool Client::Running() {
    if (pid_ <= 0)
        return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

int Client::WaitExit(std::chrono::milliseconds limit) {
    if (Running() && pidfd_ >= 0) {
        pollfd p{pidfd_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(limit.count()));
    }
    if (Running())
        return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void Client::Stop(std::chrono::milliseconds grace) {
    if (!Running())
        return;
    ::kill(pid_, SIGTERM);
    if (WaitExit(grace) < 0 && Running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

void Client::Read() {
    char buffer[65536];
    while (out_ >= 0) {
        ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        partial_.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t start = 0;
    for (std::size_t nl; (nl = partial_.find('\n', start)) != std::string::npos; start = nl + 1)
        lines_.push_back(partial_.substr(start, nl - start));
    partial_.erase(0, start);
}

const std::vector<std::string>& Client::Lines() {
    Read();
    return lines_;
}

int Client::WaitForLine(const std::function<bool(const std::string&)>& match,
                        std::chrono::milliseconds limit, std::size_t from) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        Read();
        for (std::size_t i = from; i < lines_.size(); ++i) {
            if (match(lines_[i]))
                return static_cast<int>(i);
        }
        from = std::max(from, lines_.size());
        pollfd p{out_, POLLIN, 0};
        if (out_ < 0 || ::poll(&p, 1, Remaining(deadline)) <= 0 || !(p.revents & POLLIN))
            return -1;
    }
}

int Client::WaitForLine(const std::string& line, std::chrono::milliseconds limit,
                        std::size_t from) {
    return WaitForLine([&](const std::string& l) { return l == line; }, limit, from);
}

SwaySession::SwaySession(const SwayOptions& options) {
    char base[] = "/tmp/kv-sway-XXXXXX";
    if (!::mkdtemp(base)) {
        error_ = "cannot make a temporary directory";
        return;
    }
    base_ = base;
    ::chmod(base_.c_str(), 0755); // nobody reads its configuration here
    runtime_ = base_ + "/run";
    clientRuntime_ = base_ + "/client";
    const std::string home = base_ + "/home";
    config_ = base_ + "/config";
    if (!MakeDir(runtime_, true) || !MakeDir(home, true) || !MakeDir(clientRuntime_, false)) {
        error_ = "cannot prepare the directories of sway in " + base_;
        return;
    }
    {
        std::ofstream cfg(config_);
        cfg << "output HEADLESS-1 resolution " << options.width << "x" << options.height
            << " position 0 0\n"
            << "input type:keyboard xkb_layout " << options.layout << "\n"
            << "xwayland disable\n"
            << "swaybg_command -\n"
            << options.extraConfig << "\n";
    }
    ::chmod(config_.c_str(), 0644);
    log_ = ::open((base_ + "/sway.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);

    std::vector<std::string> argv = {"sway", "-c", config_};
    if (::geteuid() == 0) {
        // Sway will not run as root. setpriv keeps the parent-death signal across the
        // change of user, which would otherwise drop it.
        argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                   "--pdeathsig", "KILL"});
    }
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = {
        std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
        "HOME=" + home,
        "XDG_RUNTIME_DIR=" + runtime_,
        "WLR_BACKENDS=headless",
        "WLR_LIBINPUT_NO_DEVICES=1",
        "WLR_RENDERER=pixman",
        "XKB_DEFAULT_LAYOUT=" + options.layout,
        "WLR_HEADLESS_OUTPUTS=" + std::to_string(options.outputs),
    };
    for (const auto& [name, value] : options.environment)
        env.push_back(name + "=" + value);
    sway_ = std::make_unique<Client>(argv, env, log_);
    if (!WaitForSockets(5000ms)) {
        std::ifstream log(base_ + "/sway.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        error_ = "sway did not start: " + text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    }
}

SwaySession::~SwaySession() {
    if (sway_)
        sway_->Stop();
    if (log_ >= 0)
        ::close(log_);
    if (!base_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
}

bool SwaySession::WaitForSockets(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ::inotify_add_watch(watch, runtime_.c_str(), IN_CREATE | IN_MOVED_TO);
    while (wayland_.empty() || swaySock_.empty()) {
        if (DIR* dir = ::opendir(runtime_.c_str())) {
            while (dirent* e = ::readdir(dir)) {
                const std::string name = e->d_name;
                if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos)
                    wayland_ = runtime_ + "/" + name;
                else if (name.rfind("sway-ipc.", 0) == 0)
                    swaySock_ = runtime_ + "/" + name;
            }
            ::closedir(dir);
        }
        if (!wayland_.empty() && !swaySock_.empty())
            break;
        if (!sway_->Running())
            break;
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, std::min(Remaining(deadline), 200)) < 0 || Remaining(deadline) == 0)
            break;
        char events[4096];
        while (::read(watch, events, sizeof events) > 0) {
        }
    }
    ::close(watch);
    if (wayland_.empty() || swaySock_.empty()) {
        wayland_.clear();
        swaySock_.clear();
        return false;
    }
    // A reply means sway's loop runs: its output exists and clients are served. Between
    // the socket's bind and its listen a connection is refused, for an instant.
    SwayIpc ipc;
    while (!ipc.Connect(swaySock_, nullptr)) {
        if (!sway_->Running() || Remaining(deadline) == 0)
            return false;
        ::poll(nullptr, 0, 10);
    }
    return ipc.Request(SwayRequest::GetVersion, {}).has_value();
}

std::string SwaySession::Msg(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"swaymsg", "-s", swaySock_};
    argv.insert(argv.end(), args.begin(), args.end());
    Client msg(argv, Environment({}));
    msg.WaitExit(5000ms);
    std::string out;
    for (const std::string& line : msg.Lines())
        out += line + "\n";
    return out;
}

std::unique_ptr<Client> SwaySession::StartClient(const std::vector<std::string>& argv,
                                                 const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> changes = {
        {"QT_QPA_PLATFORM", "wayland"},
        {"WAYLAND_DISPLAY", wayland_},
        {"XDG_RUNTIME_DIR", clientRuntime_},
        {"SWAYSOCK", swaySock_},
        {"DISPLAY", ""},
    };
    for (const auto& [name, value] : env)
        changes[name] = value;
    return std::make_unique<Client>(argv, Environment(changes));
}

std::unique_ptr<Client> SwaySession::StartProbe(const std::string& title,
                                                const std::string& place) {
    std::vector<std::string> argv = {KEYVANE_PROBE_PATH, "--title", title};
    if (!place.empty())
        argv.insert(argv.end(), {"--place", place});
    auto probe = StartClient(argv);
    probe->WaitForLine([](const std::string& l) { return l.rfind("ready", 0) == 0; });
    return probe;
}

int SwaySession::Run(const std::vector<std::string>& argv) {
    auto tool = StartClient(argv);
    return tool->WaitExit(5000ms);
}

void SwaySession::Kill() {
    if (sway_ && sway_->Running()) {
        ::kill(sway_->Pid(), SIGKILL);
        sway_->WaitExit(5000ms);
    }
}

} // namespace kv::wayland::test
