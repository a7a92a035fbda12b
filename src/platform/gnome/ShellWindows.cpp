#include "platform/gnome/ShellWindows.h"

#include "engine/core/Ansi.h"
#include "platform/x11/ProcFs.h"

#include <QDBusArgument>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace kv::gnome {

namespace {

std::vector<ShellWindow> ReadWindows(const QDBusMessage& reply) {
    std::vector<ShellWindow> windows;
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    if (list.currentType() != QDBusArgument::ArrayType)
        return windows;
    list.beginArray();
    while (!list.atEnd()) {
        qulonglong id = 0;
        QString title, appId, wmClass;
        int pid = 0, x = 0, y = 0, width = 0, height = 0;
        bool minimized = false, maximized = false;
        list.beginStructure();
        list >> id >> title >> appId >> wmClass >> pid >> x >> y >> width >> height >> minimized >>
            maximized;
        list.endStructure();
        windows.push_back({id, title.toStdString(), appId.toStdString(), wmClass.toStdString(), pid,
                           WindowRect{x, y, x + width, y + height}, minimized, maximized});
    }
    list.endArray();
    return windows;
}

} // namespace

ShellWindows::ShellWindows(QDBusConnection bus, EventPump& pump) : extension_(bus), pump_(pump) {
    extension_.onFocusChanged = [this](std::uint64_t window) {
        stale_ = true;
        focus_ = window;
        // A command waiting for the focus looks again now; any other wait is not ours to end.
        if (waiting_)
            pump_.Wake();
        if (onFocusChanged)
            onFocusChanged(window);
    };
    extension_.onReady = [this] {
        stale_ = true;
        problemSaid_ = false;
    };
    extension_.onLost = [this] {
        stale_ = true;
        SayProblem();
    };
}

ShellWindows::~ShellWindows() = default;

void ShellWindows::SayProblem() {
    if (problemSaid_)
        return;
    const std::string problem = extension_.Problem();
    if (problem.empty())
        return;
    problemSaid_ = true;
    if (onProblem)
        onProblem(problem);
}

const std::vector<ShellWindow>& ShellWindows::List() {
    const auto now = std::chrono::steady_clock::now();
    if (!stale_ && now - fetched_ < kFresh)
        return windows_;
    auto windows = extension_.Call("GetWindows");
    auto focus = windows ? extension_.Call("GetFocus") : std::nullopt;
    if (!windows || !focus) {
        windows_.clear();
        focus_ = 0;
        SayProblem();
        stale_ = true;
        return windows_;
    }
    windows_ = ReadWindows(*windows);
    focus_ = focus->arguments().value(0).toULongLong();
    fetched_ = now;
    stale_ = false;
    return windows_;
}

std::optional<ShellWindow> ShellWindows::Window(WindowId w) {
    for (const ShellWindow& window : List()) {
        if (window.id == w)
            return window;
    }
    return std::nullopt;
}

bool ShellWindows::Command(const char* method, WindowId w, const QVariantList& more) {
    // What we change, we learn from the shell next time.
    stale_ = true;
    QVariantList args = {QVariant::fromValue(qulonglong(w))};
    args += more;
    auto reply = extension_.Call(method, args);
    return reply && reply->arguments().value(0).toBool();
}

bool ShellWindows::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    bool ok = true;
    waiting_ = true;
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            ok = false;
            break;
        }
        // The shell signals only the focus; frames and states are looked at again each turn.
        pump_.WaitFor(std::min(left, kFresh));
        stale_ = true;
    }
    waiting_ = false;
    return ok;
}

std::vector<WindowId> ShellWindows::TopLevelWindows() {
    std::vector<WindowId> ids;
    for (const ShellWindow& w : List())
        ids.push_back(w.id);
    return ids;
}

std::string ShellWindows::Title(WindowId w) {
    auto window = Window(w);
    return window ? Utf8ToAnsi(window->title) : std::string();
}

WindowId ShellWindows::Foreground() {
    List();
    return focus_;
}

WindowId ShellWindows::Parent(WindowId) {
    // Only top-level windows are listed; a dialog stands as a window of its own.
    return 0;
}

bool ShellWindows::IsMinimized(WindowId w) {
    auto window = Window(w);
    return window && window->minimized && !hidden_.count(w);
}

void ShellWindows::Activate(WindowId w) {
    if (Foreground() == w || !Window(w))
        return;
    hidden_.erase(w);
    // Keys typed next must reach this window: wait for the shell's word that it has the focus.
    if (Command("Activate", w))
        WaitUntil([&] { return Foreground() == w; }, kSettle);
}

void ShellWindows::Restore(WindowId w) {
    auto window = Window(w);
    if (!window || (!window->minimized && !window->maximized))
        return;
    hidden_.erase(w);
    const bool wasMinimized = window->minimized;
    const WindowRect before = window->frame;
    if (Command("Restore", w))
        WaitUntil(
            [&] {
                auto now = Window(w);
                // The state flips at once; the frame follows when the client has drawn it.
                return !now ||
                       (wasMinimized ? !now->minimized : !now->maximized && now->frame != before);
            },
            kSettle);
}

void ShellWindows::Maximize(WindowId w) {
    auto window = Window(w);
    if (!window || (window->maximized && !window->minimized))
        return;
    hidden_.erase(w);
    const WindowRect before = window->frame;
    const bool sized = window->maximized; // minimised while maximised: the frame is right
    if (Command("Maximize", w))
        WaitUntil(
            [&] {
                auto now = Window(w);
                // Mutter may move the frame before it sizes it: the size is what tells.
                const auto width = [](const WindowRect& r) { return r.right - r.left; };
                const auto height = [](const WindowRect& r) { return r.bottom - r.top; };
                return !now || (now->maximized && !now->minimized &&
                                (sized || width(now->frame) != width(before) ||
                                 height(now->frame) != height(before)));
            },
            kSettle);
}

void ShellWindows::Minimize(WindowId w) {
    auto window = Window(w);
    if (!window || window->minimized)
        return;
    if (Command("Minimize", w))
        WaitUntil(
            [&] {
                auto now = Window(w);
                return !now || now->minimized;
            },
            kSettle);
}

void ShellWindows::Hide(WindowId w) {
    if (!Window(w))
        return;
    Minimize(w);
    hidden_.insert(w);
}

void ShellWindows::Show(WindowId w) {
    auto window = Window(w);
    if (!window || !window->minimized)
        return;
    hidden_.erase(w);
    if (Command("Restore", w))
        WaitUntil(
            [&] {
                auto now = Window(w);
                return !now || !now->minimized;
            },
            kSettle);
}

void ShellWindows::Close(WindowId w) {
    if (!Window(w))
        return;
    // SC_CLOSE is handled before it returns; a window that asks first stays.
    if (Command("Close", w))
        WaitUntil([&] { return !Window(w); }, kSettle);
    hidden_.erase(w);
}

void ShellWindows::Quit(WindowId w) {
    const int pid = ProcessOf(w);
    if (pid > 1 && pid != getpid())
        ::kill(pid, SIGTERM);
}

void ShellWindows::Place(const char* method, WindowId w, int a, int b,
                         const std::function<bool()>& placed) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Command(method, w, {a, b}))
            return;
        if (WaitUntil(placed, kSettle))
            return;
    }
}

void ShellWindows::Resize(WindowId w, int width, int height) {
    if (!Window(w))
        return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    Place("Resize", w, width, height, [&] {
        auto now = Window(w);
        return !now || (now->frame.right - now->frame.left == width &&
                        now->frame.bottom - now->frame.top == height);
    });
}

void ShellWindows::Move(WindowId w, int left, int top) {
    if (!Window(w))
        return;
    Place("Move", w, left, top, [&] {
        auto now = Window(w);
        return !now || (now->frame.left == left && now->frame.top == top);
    });
}

std::optional<WindowRect> ShellWindows::Rect(WindowId w) {
    auto window = Window(w);
    return window ? std::optional<WindowRect>(window->frame) : std::nullopt;
}

int ShellWindows::ProcessOf(WindowId w) {
    auto window = Window(w);
    return window ? window->pid : 0;
}

std::vector<ProcessInfo> ShellWindows::Processes() {
    return x11::ListProcesses();
}

std::string ShellWindows::ProgramOf(int pid) {
    return pid > 0 ? x11::ProgramOfProcess(pid) : std::string();
}

} // namespace kv::gnome
