#include "gnome/support/GnomeSession.h"

#include "platform/gnome/RemoteDesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <linux/input-event-codes.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::gnome::test {

namespace fs = std::filesystem;
using wayland::test::Environment;

namespace {

using Clock = std::chrono::steady_clock;

bool Gone(Clock::time_point deadline) {
    return Clock::now() >= deadline;
}

// Extensions enabled through the keyfile settings, whatever shell version they name.
void WriteShellSettings(const std::string& configHome, const std::vector<std::string>& uuids,
                        const std::string& layout) {
    fs::create_directories(configHome + "/glib-2.0/settings");
    std::ofstream keyfile(configHome + "/glib-2.0/settings/keyfile");
    keyfile << "[org/gnome/shell]\nenabled-extensions=[";
    for (std::size_t i = 0; i < uuids.size(); ++i)
        keyfile << (i ? ", '" : "'") << uuids[i] << "'";
    keyfile << "]\ndisable-extension-version-validation=true\nwelcome-dialog-last-shown-version="
               "'999'\n\n[org/gnome/desktop/input-sources]\nsources=[('xkb', '"
            << layout << "')]\n";
}

} // namespace

bool GnomeSession::StartBus(const std::string& what, std::unique_ptr<Client>& daemon,
                            std::string* address) {
    daemon = std::make_unique<Client>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
        Environment({}));
    const int line = daemon->WaitForLine([](const std::string& l) { return !l.empty(); }, 5s);
    if (line < 0) {
        error_ = "the " + what + " bus did not start";
        return false;
    }
    *address = daemon->Lines()[static_cast<std::size_t>(line)];
    return true;
}

GnomeSession::GnomeSession(const GnomeOptions& options) : layout_(options.layout) {
    char base[] = "/tmp/kv-gnome-XXXXXX";
    if (!::mkdtemp(base)) {
        error_ = "cannot make a temporary directory";
        return;
    }
    base_ = base;
    runtime_ = base_ + "/run";
    const std::string home = base_ + "/home";
    std::error_code failed;
    fs::create_directories(home + "/.config", failed);
    fs::create_directories(home + "/.local/share/gnome-shell/extensions", failed);
    if (failed || ::mkdir(runtime_.c_str(), 0700) != 0) {
        error_ = "cannot prepare the folders of the session in " + base_;
        return;
    }
    if (!StartBus("session", busDaemon_, &bus_))
        return;

    const std::string display = "wayland-kv";
    std::map<std::string, std::string> env = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_RUNTIME_DIR", runtime_},
        {"DBUS_SESSION_BUS_ADDRESS", bus_},
        {"GSETTINGS_BACKEND", options.shell ? "keyfile" : "memory"},
        {"XKB_DEFAULT_LAYOUT", options.layout},
        {"NO_AT_BRIDGE", "1"},
        {"XDG_CURRENT_DESKTOP", "GNOME"},
        {"XDG_SESSION_TYPE", "wayland"},
        {"WAYLAND_DISPLAY", ""},
        {"DISPLAY", ""},
    };
    std::vector<std::string> argv = {options.shell ? "gnome-shell" : "mutter", "--headless",
                                     "--wayland", "--no-x11", "--wayland-display=" + display};
    for (const std::string& monitor : options.monitors)
        argv.push_back("--virtual-monitor=" + monitor);
    // Mutter takes its keymap from localed's system layout (the shell, from its settings),
    // and the shell its session from logind: mocked ones, on a system bus of their own.
    std::string system;
    if (!StartBus("system", systemBus_, &system))
        return;
    env["DBUS_SYSTEM_BUS_ADDRESS"] = system;
    const std::string python = "/usr/bin/python3";
    localed_ = std::make_unique<Client>(
        std::vector<std::string>{python, "-m", "dbusmock", "--system", "--template",
                                 KEYVANE_SOURCE_DIR "/tests/gnome/support/localed.py", "-p",
                                 "{\"layout\": \"" + options.layout + "\"}"},
        Environment(env));
    if (!WaitForName(system, "org.freedesktop.locale1", 10s)) {
        error_ = "the mocked localed did not start";
        return;
    }
    if (options.shell) {
        logind_ = std::make_unique<Client>(
            std::vector<std::string>{python, "-m", "dbusmock", "--system", "--template", "logind"},
            Environment(env));
        if (!WaitForName(system, "org.freedesktop.login1", 10s)) {
            error_ = "the mocked logind did not start";
            return;
        }
        for (const auto& [uuid, folder] : options.extensionFolders)
            fs::copy(folder, home + "/.local/share/gnome-shell/extensions/" + uuid,
                     fs::copy_options::recursive, failed);
        WriteShellSettings(home + "/.config", options.extensions, options.layout);
    }
    log_ = ::open((base_ + "/compositor.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    compositor_ = std::make_unique<Client>(argv, Environment(env), log_);
    wayland_ = runtime_ + "/" + display;
    const auto deadline = Clock::now() + 30s;
    while (!fs::exists(wayland_) && compositor_->Running() && !Gone(deadline))
        compositor_->WaitForLine("never", 50ms);
    if (!fs::exists(wayland_) ||
        !WaitForName(
            "org.gnome.Mutter.RemoteDesktop",
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())) ||
        (options.shell && !WaitForName("org.gnome.Shell", 20s))) {
        error_ = std::string(options.shell ? "gnome-shell" : "mutter") + " did not start: " + Log();
        return;
    }
    // A headless seat has no keyboard or pointer, and Wayland clients get none until one
    // appears (and lose the first key of it); the machine's own stand in as a session of
    // Keyvane's kind that lasts as long, used once each.
    const QString name = QString::fromStdString("kv-gnome-keyboard " + base_);
    keyboardBus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QString::fromStdString(bus_), name));
    keyboard_ = std::make_unique<gnome::RemoteDesktop>(*keyboardBus_);
    if (options.shell && !LeaveOverview()) {
        error_ = "gnome-shell stayed in its overview: " + Log();
        return;
    }
    std::string why;
    if (!keyboard_->Open(&why)) {
        error_ = "the session's keyboard did not start: " + why;
        return;
    }
    keyboard_->Keycode(KEY_LEFTSHIFT, true);
    keyboard_->Keycode(KEY_LEFTSHIFT, false);
    keyboard_->MotionRelative(0, 0);
    if (!keyboard_->Sync())
        error_ = "the session's keyboard did not start";
}

GnomeSession::~GnomeSession() {
    keyboard_.reset();
    if (keyboardBus_) {
        const QString name = keyboardBus_->name();
        keyboardBus_.reset();
        QDBusConnection::disconnectFromBus(name);
    }
    compositor_.reset();
    logind_.reset();
    localed_.reset();
    systemBus_.reset();
    busDaemon_.reset();
    if (log_ >= 0)
        ::close(log_);
    if (!base_.empty() && !std::getenv("KEYVANE_KEEP_TEST_FOLDERS")) {
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
}

std::string GnomeSession::Log() const {
    std::ifstream log(base_ + "/compositor.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    return text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
}

bool GnomeSession::WaitForName(const std::string& name, std::chrono::milliseconds limit) {
    return WaitForName(bus_, name, limit);
}

bool GnomeSession::WaitForName(const std::string& address, const std::string& name,
                               std::chrono::milliseconds limit) {
    if (address.empty())
        return false;
    const QString connectionName = QString::fromStdString("kv-gnome-test " + address);
    bool found = false;
    {
        QDBusConnection bus =
            QDBusConnection::connectToBus(QString::fromStdString(address), connectionName);
        const auto deadline = Clock::now() + limit;
        while (bus.isConnected() &&
               !(found = bus.interface()->isServiceRegistered(QString::fromStdString(name))) &&
               !Gone(deadline) && (!compositor_ || compositor_->Running()))
            busDaemon_->WaitForLine("never", 50ms);
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return found;
}

bool GnomeSession::LeaveOverview() {
    // GNOME Shell starts in the overview, where no new window gets the focus; it shows it a
    // moment after it is on the bus, so the overview is awaited before it is left.
    auto property = [&](const char* method, const QVariantList& more) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", method);
        call.setArguments(QVariantList{"org.gnome.Shell", "OverviewActive"} + more);
        return keyboardBus_->call(call, QDBus::Block, 2000);
    };
    auto active = [&] {
        const QDBusMessage reply = property("Get", {});
        return reply.type() == QDBusMessage::ReplyMessage &&
               reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    };
    const auto shown = Clock::now() + 5s;
    while (!active() && !Gone(shown))
        busDaemon_->WaitForLine("never", 50ms);
    const auto left = Clock::now() + 10s;
    for (;;) {
        property("Set", {QVariant::fromValue(QDBusVariant(false))});
        if (!active())
            return true;
        if (Gone(left))
            return false;
        busDaemon_->WaitForLine("never", 50ms);
    }
}

std::unique_ptr<Client> GnomeSession::StartClient(const std::vector<std::string>& argv,
                                                  const std::map<std::string, std::string>& env) {
    const std::string home = base_ + "/home";
    std::map<std::string, std::string> changes = {
        // The session's own user folders, which the compositor reads too (the user's XKB
        // layouts among them).
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"QT_QPA_PLATFORM", "wayland"},
        {"GDK_BACKEND", "wayland"},
        {"WAYLAND_DISPLAY", wayland_},
        {"XDG_RUNTIME_DIR", runtime_},
        {"DBUS_SESSION_BUS_ADDRESS", bus_},
        {"XDG_CURRENT_DESKTOP", "GNOME"},
        {"XDG_SESSION_TYPE", "wayland"},
        {"XKB_DEFAULT_LAYOUT", layout_},
        {"NO_AT_BRIDGE", "1"},
        {"DISPLAY", ""},
        {"SWAYSOCK", ""},
    };
    for (const auto& [name, value] : env)
        changes[name] = value;
    return std::make_unique<Client>(argv, Environment(changes));
}

std::unique_ptr<Client> GnomeSession::StartProbe(const std::string& title, bool gtk) {
    // The Qt probe takes text as a text field does, dead keys and all.
    auto probe = StartClient({gtk ? KEYVANE_GTK_PROBE_PATH : KEYVANE_PROBE_PATH, "--title", title},
                             {{"KEYVANE_PROBE_IM", "1"}});
    probe->WaitForLine("focus in", 10s);
    return probe;
}

void GnomeSession::Kill() {
    if (compositor_ && compositor_->Running()) {
        ::kill(compositor_->Pid(), SIGKILL);
        compositor_->WaitExit(5000ms);
    }
}

} // namespace kv::gnome::test
