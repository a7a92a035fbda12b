#pragma once
// Mutter's RemoteDesktop service (org.gnome.Mutter.RemoteDesktop on the session bus): the one
// way an ordinary GNOME client may send keys and pointer events to the other programs.
//
// A session is a virtual keyboard and pointer of Keyvane's own. GNOME shows its "screen is
// being shared" indicator while one is open, so a session is opened by the first event of a
// playback and ended a while after the playback (a few milliseconds to open again); GNOME
// may also end it (the user stops the sharing), and the next event opens another.
// Events go without waiting for Mutter's answer, in order; Sync waits for Mutter to have taken
// every one sent before.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace kv::gnome {

class RemoteDesktop : public QObject {
    Q_OBJECT

public:
    explicit RemoteDesktop(QDBusConnection bus);
    ~RemoteDesktop() override;

    // Whether Mutter offers the service on this bus.
    static bool Offered(QDBusConnection bus);

    // Opens and starts a session unless one is open; false, with the reason, when Mutter
    // refuses or does not answer (and for a second after that, without asking again).
    bool Open(std::string* error = nullptr);
    bool IsOpen() const { return !path_.isEmpty(); }
    // The session's object path; empty when none is open.
    const QString& Path() const { return path_; }

    // Keys by evdev code, or by keysym for Mutter to find on its keymap (with the modifiers
    // of the level that has it).
    void Keycode(std::uint32_t code, bool down);
    void Keysym(std::uint32_t sym, bool down);
    // Buttons by evdev code (BTN_LEFT...).
    void Button(std::uint32_t code, bool down);
    // Wheel notches; positive scrolls down.
    void Wheel(int steps);
    // Moves the pointer by this much, unaccelerated.
    void MotionRelative(double dx, double dy);

    // Waits, at most `limitMs`, until Mutter has taken every event sent before; false when
    // it did not answer (or no session is open).
    bool Sync(int limitMs = 2000);

    // Nothing more is sent for now (a playback ended): the session ends after `linger`
    // unless an event comes.
    void Idle(std::chrono::milliseconds linger);

    // A session could not be opened for an event: said once until one opens again.
    std::function<void(const std::string& why)> onFailed;

    // GNOME ended the session (the user stopped the sharing). The rest of the playback is
    // dropped, not typed into a new session; the next playback opens one.
    std::function<void()> onClosed;

private Q_SLOTS:
    void OnClosed(const QDBusMessage& signal);

private:
    void Stop();
    void Send(const char* method, const QVariantList& args);
    void Close();

    QDBusConnection bus_;
    QString path_;
    std::set<std::uint32_t> keysDown_;
    // After a failed opening the next try waits a while: events of a playback do not each
    // wait for a Mutter that does not answer.
    std::chrono::steady_clock::time_point retryAfter_{};
    QTimer* idle_;
    bool endedByDesktop_ = false;
    bool failureSaid_ = false;
};

} // namespace kv::gnome
