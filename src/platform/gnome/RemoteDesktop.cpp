#include "platform/gnome/RemoteDesktop.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <linux/input-event-codes.h>

#include <utility>

namespace kv::gnome {

namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kSession = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

std::string ErrorOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage)
        return {};
    return reply.errorMessage().isEmpty() ? reply.errorName().toStdString()
                                          : reply.errorMessage().toStdString();
}

} // namespace

RemoteDesktop::RemoteDesktop(QDBusConnection bus) : bus_(std::move(bus)), idle_(new QTimer(this)) {
    idle_->setSingleShot(true);
    connect(idle_, &QTimer::timeout, this, [this] { Stop(); });
}

RemoteDesktop::~RemoteDesktop() {
    Stop();
}

void RemoteDesktop::Stop() {
    if (!IsOpen())
        return;
    // Nothing stays held for the programs after the session.
    for (std::uint32_t code : std::set<std::uint32_t>(keysDown_))
        Keycode(code, false);
    auto stop = QDBusMessage::createMethodCall(kService, path_, kSession, QStringLiteral("Stop"));
    bus_.call(stop, QDBus::Block, 1000);
    Close();
}

void RemoteDesktop::Idle(std::chrono::milliseconds linger) {
    endedByDesktop_ = false;
    if (IsOpen())
        idle_->start(linger);
}

bool RemoteDesktop::Offered(QDBusConnection bus) {
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService);
}

bool RemoteDesktop::Open(std::string* error) {
    if (IsOpen())
        return true;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        path_.clear();
        retryAfter_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        return false;
    };
    if (std::chrono::steady_clock::now() < retryAfter_)
        return fail("Mutter's remote desktop session could not be opened a moment ago");
    if (!bus_.isConnected())
        return fail("the session bus is not reachable");
    auto create =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                       kService, QStringLiteral("CreateSession"));
    const QDBusMessage created = bus_.call(create, QDBus::Block, 5000);
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty())
        return fail("Mutter did not open a remote desktop session: " + ErrorOf(created));
    path_ = created.arguments().at(0).value<QDBusObjectPath>().path();
    bus_.connect(kService, path_, kSession, QStringLiteral("Closed"), this,
                 SLOT(OnClosed(QDBusMessage)));
    const QDBusMessage started = bus_.call(
        QDBusMessage::createMethodCall(kService, path_, kSession, QStringLiteral("Start")),
        QDBus::Block, 5000);
    if (started.type() != QDBusMessage::ReplyMessage) {
        const std::string why = ErrorOf(started);
        Close();
        return fail("Mutter did not start the remote desktop session: " + why);
    }
    return true;
}

void RemoteDesktop::Close() {
    if (path_.isEmpty())
        return;
    bus_.disconnect(kService, path_, kSession, QStringLiteral("Closed"), this,
                    SLOT(OnClosed(QDBusMessage)));
    path_.clear();
    keysDown_.clear();
}

void RemoteDesktop::OnClosed(const QDBusMessage& signal) {
    // Keyvane's own ending of a session comes back as its Closed too, after the fact.
    if (signal.path() != path_)
        return;
    Close();
    endedByDesktop_ = true;
    if (onClosed)
        onClosed();
}

void RemoteDesktop::Send(const char* method, const QVariantList& args) {
    idle_->stop();
    if (endedByDesktop_)
        return;
    if (std::string why; !Open(&why)) {
        if (!std::exchange(failureSaid_, true) && onFailed)
            onFailed(why);
        return;
    }
    failureSaid_ = false;
    auto call =
        QDBusMessage::createMethodCall(kService, path_, kSession, QString::fromLatin1(method));
    call.setArguments(args);
    bus_.send(call);
}

void RemoteDesktop::Keycode(std::uint32_t code, bool down) {
    // Mutter refuses the release of a key it has not seen pressed.
    if (!down && !keysDown_.count(code))
        return;
    Send("NotifyKeyboardKeycode", {QVariant::fromValue(code), down});
    if (down)
        keysDown_.insert(code);
    else
        keysDown_.erase(code);
}

void RemoteDesktop::Keysym(std::uint32_t sym, bool down) {
    Send("NotifyKeyboardKeysym", {QVariant::fromValue(sym), down});
}

void RemoteDesktop::Button(std::uint32_t code, bool down) {
    Send("NotifyPointerButton", {QVariant::fromValue(static_cast<std::int32_t>(code)), down});
}

void RemoteDesktop::Wheel(int steps) {
    constexpr std::uint32_t kVertical = 0;
    Send("NotifyPointerAxisDiscrete",
         {QVariant::fromValue(kVertical), QVariant::fromValue(static_cast<std::int32_t>(steps))});
}

void RemoteDesktop::MotionRelative(double dx, double dy) {
    Send("NotifyPointerMotionRelative", {dx, dy});
}

bool RemoteDesktop::Sync(int limitMs) {
    if (!IsOpen())
        return false;
    // A property of the session is read on Mutter's main loop, after every call before it.
    auto get = QDBusMessage::createMethodCall(
        kService, path_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({kSession, QStringLiteral("SessionId")});
    return bus_.call(get, QDBus::Block, limitMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace kv::gnome
