#include "ui/help/HelpTopics.h"

namespace kv::ui {
namespace {

constexpr HelpTopic kTopics[] = {
    // general
    {"Contents", "index.html", ""},
    {"Tutorial", "start.html", ""},
    {"Keyvane", "mainwin.html", "main-window"},
    {"System Tray", "mainwin.html", "tray"},
    {"Macro Language", "language.html", ""},
    {"Tag Reference", "tags.html", "tags"},
    {"Hot Keys and Scopes", "activation.html", ""},
    {"kvn", "kvn.html", ""},
    // the main window's dialogs
    {"Quick Info", "mainwin.html", "quick-info"},
    {"Sort Order", "mainwin.html", "sort-order"},
    {"Appearance", "mainwin.html", "appearance"},
    {"Copy Hot Key", "mainwin.html", "copy-rename"},
    {"Move Hot Key", "mainwin.html", "copy-rename"},
    {"Output Macros To File", "mainwin.html", "output"},
    // making and changing macros
    {"Add Macro", "editing.html", "add-macro"},
    {"Macro Scripting Editor", "editing.html", "scripting-editor"},
    {"Scripting Wizard", "editing.html", "wizard"},
    {"Modify Hot Key", "editing.html", "direct-editor"},
    {"Enter Keystrokes", "editing.html", "text-editor"},
    {"Set Title", "editing.html", "scope"},
    {"Set Program", "editing.html", "scope"},
    // the command dialogs
    {"Select Date Format", "commands.html", "date-time"},
    {"Select Time Format", "commands.html", "date-time"},
    {"Insert Symbol", "commands.html", "symbols"},
    {"Alt Keypad Sequence", "commands.html", "symbols"},
    {"Set Delay", "commands.html", "delay"},
    {"Pause Window", "commands.html", "pause"},
    {"Repeat Options", "commands.html", "repeat"},
    {"Speed", "commands.html", "speed"},
    {"Activate/Launch Program", "commands.html", "activate"},
    {"Set Sound", "commands.html", "sound"},
    {"Load A New Macro File", "commands.html", "swap"},
    {"Load Text from a Text File", "commands.html", "text-file"},
    {"Size or Position a Window", "commands.html", "size"},
    {"System Commands", "commands.html", "system"},
    {"Mouse Commands", "commands.html", "mouse"},
    {"Clipboard", "commands.html", "clipboard"},
    {"Remark", "commands.html", "remark"},
    {"Keys Up Or Down", "commands.html", "keys-up-down"},
    {"Internet Web Site", "commands.html", "web"},
    {"Internet FTP", "commands.html", "web"},
    {"File Manipulation", "commands.html", "files"},
    // capture
    {"Capture Complete", "capture.html", "capture-complete"},
    {"Capture Macro", "capture.html", "recapture"},
    {"Capture Defaults", "capture.html", "defaults"},
    // activation and playing
    {"System Hot Keys", "activation.html", "system-hot-keys"},
    {"Typeword Options", "activation.html", "typeword-options"},
    {"Keyvane Pause", "activation.html", "pause"},
    {"Macro Repeat", "activation.html", "pause"},
    {"Set Schedule", "scheduler.html", "set-schedule"},
    {"Scheduler Alarm", "scheduler.html", "alarm"},
    {"Scheduler Frequency", "scheduler.html", "interval"},
    {"Build Macro Menu", "menus.html", "build-menu"},
    {"Choose A Macro", "menus.html", "choose"},
    // sharing and moving macros
    {"Network Considerations", "network.html", "network"},
    {"Import Macros", "network.html", "import"},
    {"Export Macros", "network.html", "export"},
    // remapping
    {"Keyboard Remapper", "remap.html", "remapper"},
    {"Select Character", "remap.html", "select-character"},
};

} // namespace

std::span<const HelpTopic> HelpTopics() {
    return kTopics;
}

const HelpTopic* FindHelpTopic(QStringView caption) {
    for (const HelpTopic& t : kTopics) {
        const QLatin1StringView topic(t.topic);
        if (caption == topic)
            return &t;
        if (caption.startsWith(topic)) {
            const QStringView rest = caption.sliced(topic.size());
            if (rest.startsWith(QLatin1StringView("  (")) ||
                rest.startsWith(QLatin1StringView(" (")))
                return &t;
        }
    }
    return nullptr;
}

QString HelpAddress(const HelpTopic& topic) {
    QString address = QStringLiteral("qrc:/manual/") + QLatin1StringView(topic.page);
    if (*topic.anchor)
        address += QLatin1Char('#') + QLatin1StringView(topic.anchor);
    return address;
}

} // namespace kv::ui
