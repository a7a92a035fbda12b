#include "platform/gnome/ShellExtension.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace kv::gnome {

namespace {

const QString kName = QStringLiteral("org.keyvane.Shell");
const QString kPath = QStringLiteral("/org/keyvane/Shell");
const QString kInterface = QStringLiteral("org.keyvane.Shell");
const QString kShellName = QStringLiteral("org.gnome.Shell");
const QString kShellPath = QStringLiteral("/org/gnome/Shell");
const QString kExtensions = QStringLiteral("org.gnome.Shell.Extensions");

// GNOME Shell's states of an extension, as GetExtensionInfo tells them.
enum ShellExtensionState {
    kEnabled = 1,
    kDisabled = 2,
    kError = 3,
    kOutOfDate = 4,
    kInitialized = 6
};

// How long calls fail at once after one went unanswered.
constexpr std::chrono::seconds kQuiet{2};

bool Unanswered(const QDBusMessage& reply) {
    const QString error = reply.errorName();
    return error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           error == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
           error == QLatin1String("org.freedesktop.DBus.Error.TimedOut");
}

bool Gone(const QDBusMessage& reply) {
    const QString error = reply.errorName();
    return error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           error == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
}

} // namespace

ShellExtension::ShellExtension(QDBusConnection bus)
    : bus_(bus), watcher_(new QDBusServiceWatcher(kName, bus,
                                                  QDBusServiceWatcher::WatchForOwnerChange, this)) {
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &ShellExtension::OnOwnerChanged);
    bus_.connect(kName, kPath, kInterface, QStringLiteral("FocusChanged"), this,
                 SLOT(OnFocusChanged(qulonglong)));
    bus_.connect(kName, kPath, kInterface, QStringLiteral("HotKey"), this,
                 SLOT(OnHotKey(int, qulonglong)));
    bus_.connect(kName, kPath, kInterface, QStringLiteral("LayoutChanged"), this,
                 SLOT(OnLayoutChanged(QString)));
    Ready();
}

ShellExtension::~ShellExtension() {
    bus_.disconnect(kName, kPath, kInterface, QStringLiteral("FocusChanged"), this,
                    SLOT(OnFocusChanged(qulonglong)));
    bus_.disconnect(kName, kPath, kInterface, QStringLiteral("HotKey"), this,
                    SLOT(OnHotKey(int, qulonglong)));
    bus_.disconnect(kName, kPath, kInterface, QStringLiteral("LayoutChanged"), this,
                    SLOT(OnLayoutChanged(QString)));
}

bool ShellExtension::Ready() {
    switch (state_) {
    case State::Ready:
        return true;
    case State::OtherVersion:
        // Nothing changes until another owner comes, which the watcher tells.
        return false;
    case State::Unanswering:
        if (std::chrono::steady_clock::now() < quietUntil_)
            return false;
        Examine();
        break;
    case State::Missing:
        // The watcher's word comes through the event loop; a caller that has not run it since
        // the shell came back still finds the extension.
        if (bus_.isConnected() && bus_.interface()->isServiceRegistered(kName).value())
            Examine();
        break;
    }
    return state_ == State::Ready;
}

std::string ShellExtension::Problem() {
    const std::string what = std::string("Keyvane's GNOME Shell extension (") + kUuid + ")";
    const std::string lack = ", so Keyvane cannot see or arrange windows or use hot keys.";
    switch (state_) {
    case State::Ready:
        return {};
    case State::OtherVersion:
        return what + " that is running belongs to another version of Keyvane" + lack +
               " Log out and in again after installing Keyvane, so that GNOME loads the "
               "extension that came with it.";
    case State::Unanswering:
        return "GNOME Shell does not answer Keyvane's extension: windows and hot keys are not "
               "available until it does.";
    case State::Missing:
        break;
    }
    if (!bus_.isConnected() || !bus_.interface()->isServiceRegistered(kShellName).value())
        return what + " cannot run: GNOME Shell is not running in this session" + lack;
    QDBusMessage info =
        QDBusMessage::createMethodCall(kShellName, kShellPath, kExtensions, "GetExtensionInfo");
    info.setArguments({QString::fromLatin1(kUuid)});
    const QDBusMessage reply = bus_.call(info, QDBus::Block, static_cast<int>(kCallLimit.count()));
    const QVariantMap fields = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const int state = fields.value("state", 0).toInt();
    const std::string turnOn = std::string(" Turn it on in GNOME's Extensions app, or with "
                                           "\"gnome-extensions enable ") +
                               kUuid + "\".";
    switch (state) {
    case kDisabled:
    case kInitialized:
        return what + " is turned off" + lack + turnOn;
    case kError:
        return what + " failed to start (GNOME's Extensions app tells why)" + lack;
    case kOutOfDate:
        return what + " is not made for this version of GNOME Shell" + lack;
    case kEnabled:
        return what + " is on but not running" + lack;
    default:
        return what + " is not installed, or GNOME has not seen it yet" + lack +
               " On Wayland GNOME finds a newly installed extension only at the next login;"
               " then turn it on in GNOME's Extensions app, or with \"gnome-extensions "
               "enable " +
               kUuid + "\".";
    }
}

bool ShellExtension::Enable(QDBusConnection bus) {
    QDBusMessage enable =
        QDBusMessage::createMethodCall(kShellName, kShellPath, kExtensions, "EnableExtension");
    enable.setArguments({QString::fromLatin1(kUuid)});
    const QDBusMessage reply = bus.call(enable, QDBus::Block, static_cast<int>(kCallLimit.count()));
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

void ShellExtension::Examine() {
    owner_ = bus_.interface()->serviceOwner(kName).value();
    QDBusMessage get = QDBusMessage::createMethodCall(
        kName, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({kInterface, QStringLiteral("Version")});
    const QDBusMessage reply = bus_.call(get, QDBus::Block, static_cast<int>(kCallLimit.count()));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (Unanswered(reply)) {
            quietUntil_ = std::chrono::steady_clock::now() + kQuiet;
            SetState(State::Unanswering);
        } else {
            // No such object or property: whatever owns the name is not our extension.
            SetState(Gone(reply) ? State::Missing : State::OtherVersion);
        }
        return;
    }
    const QVariant version = reply.arguments().value(0).value<QDBusVariant>().variant();
    SetState(version.toUInt() == kVersion && version.isValid() ? State::Ready
                                                               : State::OtherVersion);
}

void ShellExtension::SetState(State state) {
    if (state == state_)
        return;
    const bool wasReady = state_ == State::Ready;
    state_ = state;
    if (state == State::Ready) {
        if (onReady)
            onReady();
    } else if (wasReady && onLost) {
        onLost();
    }
}

std::optional<QDBusMessage> ShellExtension::Call(const char* method, const QVariantList& args,
                                                 std::chrono::milliseconds longer) {
    if (!Ready())
        return std::nullopt;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kName, kPath, kInterface, QString::fromLatin1(method));
    call.setArguments(args);
    const QDBusMessage reply =
        bus_.call(call, QDBus::Block, static_cast<int>((kCallLimit + longer).count()));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply;
    if (Unanswered(reply)) {
        quietUntil_ = std::chrono::steady_clock::now() + kQuiet;
        SetState(State::Unanswering);
    } else if (Gone(reply)) {
        SetState(State::Missing);
    }
    return std::nullopt;
}

void ShellExtension::OnOwnerChanged(const QString&, const QString&, const QString& newOwner) {
    // Ready() may have met this owner already, before the event loop brought the news.
    if (!newOwner.isEmpty() && newOwner == owner_ && state_ != State::Missing)
        return;
    // A new owner is a new shell: what the old one held (hot keys) went with it.
    owner_.clear();
    SetState(State::Missing);
    if (!newOwner.isEmpty())
        Examine();
}

void ShellExtension::OnFocusChanged(qulonglong window) {
    if (state_ == State::Ready && onFocusChanged)
        onFocusChanged(window);
}

void ShellExtension::OnHotKey(int code, qulonglong window) {
    if (state_ == State::Ready && onHotKey)
        onHotKey(code, window);
}

void ShellExtension::OnLayoutChanged(const QString& layout) {
    if (state_ == State::Ready && onLayoutChanged)
        onLayoutChanged(layout.toStdString());
}

} // namespace kv::gnome
