#include "platform/wayland/SwayWindows.h"

#include "engine/core/Ansi.h"
#include "platform/x11/ProcFs.h"

#include <QJsonArray>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace kv::wayland {

namespace {

constexpr auto kScratchpadWorkspace = "__i3_scratch";

WindowRect OuterRect(const QJsonObject& con) {
    const QJsonObject r = con.value("rect").toObject();
    // The title bar sits above the container's rect; Windows counts it in the window.
    const int deco = con.value("deco_rect").toObject().value("height").toInt();
    const int x = r.value("x").toInt(), y = r.value("y").toInt();
    return {x, y - deco, x + r.value("width").toInt(), y + r.value("height").toInt()};
}

void Walk(const QJsonObject& node, bool inScratchpad, std::vector<SwayView>& out) {
    if (node.value("type").toString() == "workspace" &&
        node.value("name").toString() == kScratchpadWorkspace)
        inScratchpad = true;
    std::vector<QJsonObject> children;
    for (const char* list : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& c : node.value(list).toArray())
            children.push_back(c.toObject());
    }
    if (children.empty() && node.contains("shell")) {
        SwayView v;
        v.id = static_cast<WindowId>(node.value("id").toInteger());
        v.title = node.value("name").toString().toStdString();
        v.appId = node.value("app_id").toString().toStdString();
        if (v.appId.empty())
            v.appId =
                node.value("window_properties").toObject().value("class").toString().toStdString();
        v.pid = node.value("pid").toInt();
        v.rect = OuterRect(node);
        v.focused = node.value("focused").toBool();
        v.floating = node.value("type").toString() == "floating_con";
        v.fullscreen = node.value("fullscreen_mode").toInt() != 0;
        v.inScratchpad = inScratchpad;
        out.push_back(std::move(v));
        return;
    }
    // Sway lists each node's children most recently focused first; the rest keep tree order.
    const QJsonArray focus = node.value("focus").toArray();
    auto rank = [&](const QJsonObject& c) {
        const qint64 id = c.value("id").toInteger();
        for (qsizetype i = 0; i < focus.size(); ++i) {
            if (focus[i].toInteger() == id)
                return i;
        }
        return focus.size();
    };
    std::stable_sort(children.begin(), children.end(),
                     [&](const QJsonObject& a, const QJsonObject& b) { return rank(a) < rank(b); });
    for (const QJsonObject& c : children)
        Walk(c, inScratchpad, out);
}

} // namespace

std::vector<SwayView> ViewsOfTree(const QJsonObject& root) {
    std::vector<SwayView> views;
    Walk(root, false, views);
    // The focused view leads even when its output is not the focused branch's first.
    std::stable_partition(views.begin(), views.end(), [](const SwayView& v) { return v.focused; });
    return views;
}

SwayWindows::SwayWindows(SwayIpc& ipc, EventPump& pump) : ipc_(ipc), pump_(pump) {
    listener_ = ipc_.AddListener([this](SwayEvent kind, const QJsonObject& event) {
        if (kind != SwayEvent::Window && kind != SwayEvent::Workspace &&
            kind != SwayEvent::Shutdown)
            return;
        stale_ = true;
        if (awaitingFocus_ != 0 && kind == SwayEvent::Window &&
            event.value("change").toString() == "focus" &&
            static_cast<WindowId>(event.value("container").toObject().value("id").toInteger()) ==
                awaitingFocus_)
            focusSeen_ = true;
        // A command waiting on sway looks again now rather than at its next turn; any other
        // wait is not ours to end.
        if (waiting_)
            pump_.Wake();
    });
}

SwayWindows::~SwayWindows() {
    ipc_.RemoveListener(listener_);
}

const std::vector<SwayView>& SwayWindows::Views() {
    ipc_.DispatchPending();
    if (stale_) {
        auto tree = ipc_.Request(SwayRequest::GetTree, {});
        views_ = tree ? ViewsOfTree(tree->object()) : std::vector<SwayView>{};
        stale_ = !tree;
    }
    return views_;
}

std::optional<SwayView> SwayWindows::View(WindowId w) {
    for (const SwayView& v : Views()) {
        if (v.id == w)
            return v;
    }
    return std::nullopt;
}

std::string SwayWindows::AppId(WindowId w) {
    auto v = View(w);
    return v ? v->appId : std::string();
}

bool SwayWindows::Run(WindowId w, const std::string& command) {
    // What we change, we learn from the tree next time; the events may come after the reply.
    stale_ = true;
    return ipc_.CommandOk("[con_id=" + std::to_string(w) + "] " + command);
}

bool SwayWindows::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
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
        // Sway's events wake the wait; the bound only covers a change that sends none.
        pump_.WaitFor(std::min(left, std::chrono::milliseconds(100)));
    }
    waiting_ = false;
    return ok;
}

std::vector<WindowId> SwayWindows::TopLevelWindows() {
    std::vector<WindowId> ids;
    for (const SwayView& v : Views())
        ids.push_back(v.id);
    return ids;
}

std::string SwayWindows::Title(WindowId w) {
    auto v = View(w);
    return v ? Utf8ToAnsi(v->title) : std::string();
}

WindowId SwayWindows::Foreground() {
    const auto& views = Views();
    return !views.empty() && views.front().focused ? views.front().id : 0;
}

WindowId SwayWindows::Parent(WindowId) {
    // Sway's views are all top-level; dialogs and popups are not containers.
    return 0;
}

bool SwayWindows::IsMinimized(WindowId w) {
    auto v = View(w);
    return v && v->inScratchpad && !hidden_.count(w);
}

void SwayWindows::Bring(WindowId w) {
    Run(w, "scratchpad show");
    if (wereTiled_.erase(w))
        Run(w, "floating disable");
    hidden_.erase(w);
    WaitUntil(
        [&] {
            auto v = View(w);
            return !v || !v->inScratchpad;
        },
        kSettle);
}

void SwayWindows::Activate(WindowId w) {
    auto v = View(w);
    if (!v || v->focused)
        return;
    if (v->inScratchpad)
        Bring(w);
    // Keys typed next must reach this window: wait for sway's word that it has the focus.
    awaitingFocus_ = w;
    focusSeen_ = false;
    if (Run(w, "focus"))
        WaitUntil([&] { return focusSeen_ || Foreground() == w; }, kSettle);
    awaitingFocus_ = 0;
}

void SwayWindows::Restore(WindowId w) {
    auto v = View(w);
    if (!v)
        return;
    if (v->inScratchpad) {
        Bring(w);
    } else if (v->fullscreen) {
        Run(w, "fullscreen disable");
        WaitUntil(
            [&] {
                auto now = View(w);
                return !now || !now->fullscreen;
            },
            kSettle);
    }
}

void SwayWindows::Maximize(WindowId w) {
    auto v = View(w);
    if (!v)
        return;
    if (v->inScratchpad)
        Bring(w);
    Run(w, "fullscreen enable");
    WaitUntil(
        [&] {
            auto now = View(w);
            return !now || now->fullscreen;
        },
        kSettle);
}

void SwayWindows::Minimize(WindowId w) {
    auto v = View(w);
    if (!v || v->inScratchpad)
        return;
    if (!v->floating)
        wereTiled_.insert(w);
    Run(w, "move scratchpad");
    WaitUntil(
        [&] {
            auto now = View(w);
            return !now || now->inScratchpad;
        },
        kSettle);
}

void SwayWindows::Hide(WindowId w) {
    auto v = View(w);
    if (!v)
        return;
    Minimize(w);
    hidden_.insert(w);
}

void SwayWindows::Show(WindowId w) {
    auto v = View(w);
    if (v && v->inScratchpad)
        Bring(w);
}

void SwayWindows::Close(WindowId w) {
    if (!View(w))
        return;
    Run(w, "kill");
    // SC_CLOSE is handled before it returns; a window that asks first stays.
    WaitUntil([&] { return !View(w); }, kSettle);
}

void SwayWindows::Quit(WindowId w) {
    int pid = ProcessOf(w);
    if (pid > 1 && pid != getpid())
        ::kill(pid, SIGTERM);
}

void SwayWindows::MakeFloating(WindowId w) {
    auto v = View(w);
    if (!v || v->floating)
        return;
    // Floating, the window keeps the frame it had in its tile rather than jump to the middle.
    const WindowRect r = v->rect;
    Run(w, "floating enable, resize set width " + std::to_string(r.right - r.left) + " px height " +
               std::to_string(r.bottom - r.top) + " px, move absolute position " +
               std::to_string(r.left) + " px " + std::to_string(r.top) + " px");
}

bool SwayWindows::Place(WindowId w, const std::string& command, const WindowRect& want,
                        bool checkSize) {
    auto placed = [&] {
        auto v = View(w);
        if (!v)
            return true;
        const WindowRect& r = v->rect;
        const bool size = r.right - r.left == want.right - want.left &&
                          r.bottom - r.top == want.bottom - want.top;
        return v->floating && r.left == want.left && r.top == want.top && (size || !checkSize);
    };
    // A client busy with an earlier configure may commit its old size last, and sway takes a
    // floating window's size from the client: ask once more when that happened.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Run(w, command);
        if (WaitUntil(placed, kSettle))
            return true;
    }
    return false;
}

void SwayWindows::Resize(WindowId w, int width, int height) {
    MakeFloating(w);
    auto before = View(w);
    if (!before)
        return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int left = before->rect.left, top = before->rect.top;
    // Sway resizes a floating window about its centre; Windows keeps the top-left corner.
    Place(w,
          "resize set width " + std::to_string(width) + " px height " + std::to_string(height) +
              " px, move absolute position " + std::to_string(left) + " px " + std::to_string(top) +
              " px",
          {left, top, left + width, top + height}, true);
}

void SwayWindows::Move(WindowId w, int left, int top) {
    MakeFloating(w);
    if (!View(w))
        return;
    Place(w,
          "move absolute position " + std::to_string(left) + " px " + std::to_string(top) + " px",
          {left, top, left, top}, false);
}

std::optional<WindowRect> SwayWindows::Rect(WindowId w) {
    auto v = View(w);
    return v ? std::optional<WindowRect>(v->rect) : std::nullopt;
}

int SwayWindows::ProcessOf(WindowId w) {
    auto v = View(w);
    return v ? v->pid : 0;
}

std::vector<ProcessInfo> SwayWindows::Processes() {
    return x11::ListProcesses();
}

std::string SwayWindows::ProgramOf(int pid) {
    return pid > 0 ? x11::ProgramOfProcess(pid) : std::string();
}

} // namespace kv::wayland
