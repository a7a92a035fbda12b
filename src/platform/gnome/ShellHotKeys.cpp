#include "platform/gnome/ShellHotKeys.h"

#include "engine/activation/HotKeys.h"

#include <QDBusArgument>
#include <QDBusMetaType>

#include <algorithm>

namespace kv::gnome {

namespace {

struct Accelerator {
    int code = 0;
    QString accelerator;
};

QDBusArgument& operator<<(QDBusArgument& out, const Accelerator& a) {
    out.beginStructure();
    out << a.code << a.accelerator;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, Accelerator& a) {
    in.beginStructure();
    in >> a.code >> a.accelerator;
    in.endStructure();
    return in;
}

} // namespace
} // namespace kv::gnome

Q_DECLARE_METATYPE(kv::gnome::Accelerator)

namespace kv::gnome {

std::string GnomeAcceleratorFor(int code, const KeysymOfVk& keysymOf) {
    if (code < 0 || code >= kHotKeyCodes)
        return {};
    const HotKeyParts p = DecipherKey(code);
    if (p.button != kButtonNone || p.vk == 0)
        return {};
    const xkb_keysym_t sym = keysymOf(static_cast<std::uint8_t>(p.vk));
    char name[64];
    if (sym == XKB_KEY_NoSymbol || xkb_keysym_get_name(sym, name, sizeof name) <= 0)
        return {};
    std::string accelerator;
    if (p.ctrl)
        accelerator += "<Control>";
    if (p.alt)
        accelerator += "<Alt>";
    if (p.shift)
        accelerator += "<Shift>";
    if (p.win)
        accelerator += "<Super>";
    return accelerator + name;
}

ShellHotKeys::ShellHotKeys(QDBusConnection bus, KeysymOfVk keysymOf)
    : extension_(bus), keysymOf_(std::move(keysymOf)) {
    qDBusRegisterMetaType<Accelerator>();
    qDBusRegisterMetaType<QList<Accelerator>>();
    extension_.onHotKey = [this](int code, std::uint64_t window) {
        if (bound_.count(code) && onHotKey)
            onHotKey(code, window);
    };
    extension_.onLayoutChanged = [this](const std::string& layout) {
        if (onLayoutChanged)
            onLayoutChanged(layout);
    };
    extension_.onReady = [this] {
        // A new shell holds none of our keys; the one that came back gets them all again.
        problemSaid_ = false;
        bound_.clear();
        accelerators_.clear();
        Apply();
    };
    extension_.onLost = [this] {
        bound_.clear();
        accelerators_.clear();
        if (!wanted_.empty())
            SayProblem();
    };
}

ShellHotKeys::~ShellHotKeys() {
    UnbindAll();
}

void ShellHotKeys::Bind(const std::set<int>& codes) {
    wanted_ = codes;
    Apply();
}

void ShellHotKeys::Taken(int code) {
    // Said once per hot key: it stays taken until whoever holds it lets it go.
    if (reportedTaken_.insert(code).second && onTaken)
        onTaken(code);
}

void ShellHotKeys::SayProblem() {
    if (problemSaid_)
        return;
    const std::string problem = extension_.Problem();
    if (problem.empty())
        return;
    problemSaid_ = true;
    if (onProblem)
        onProblem(problem);
}

void ShellHotKeys::Apply() {
    QList<Accelerator> keys;
    std::map<int, std::string> accelerators;
    for (int code : wanted_) {
        if (DecipherKey(code).button != kButtonNone) {
            Taken(code);
            continue;
        }
        const std::string accelerator = GnomeAcceleratorFor(code, keysymOf_);
        if (accelerator.empty())
            continue; // no such key here, as no key code for a grab on X11
        // Two codes that come to the same keys (a layout without a key's own character) can
        // have one grab only.
        if (std::any_of(accelerators.begin(), accelerators.end(),
                        [&](const auto& a) { return a.second == accelerator; })) {
            Taken(code);
            continue;
        }
        accelerators[code] = accelerator;
        keys.push_back({code, QString::fromStdString(accelerator)});
    }
    if (accelerators == accelerators_)
        return;
    auto reply = extension_.Call("BindHotKeys", {QVariant::fromValue(keys)});
    if (!reply) {
        bound_.clear();
        accelerators_.clear();
        SayProblem();
        return;
    }
    std::set<int> refused;
    const QDBusArgument list = reply->arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        int code = 0;
        list >> code;
        refused.insert(code);
    }
    list.endArray();
    bound_.clear();
    accelerators_.clear();
    for (const auto& [code, accelerator] : accelerators) {
        if (refused.count(code)) {
            Taken(code);
        } else {
            bound_.insert(code);
            accelerators_[code] = accelerator;
        }
    }
}

void ShellHotKeys::UnbindAll() {
    wanted_.clear();
    if (bound_.empty())
        return;
    extension_.Call("BindHotKeys", {QVariant::fromValue(QList<Accelerator>())});
    bound_.clear();
    accelerators_.clear();
}

void ShellHotKeys::WaitForRelease(std::chrono::milliseconds limit) {
    extension_.Call("WaitForRelease", {static_cast<uint>(limit.count())}, limit);
}

std::string ShellHotKeys::Layout() {
    auto reply = extension_.Call("GetLayout");
    return reply ? reply->arguments().value(0).toString().toStdString() : std::string();
}

} // namespace kv::gnome
