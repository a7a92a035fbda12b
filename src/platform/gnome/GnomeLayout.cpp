#include "platform/gnome/GnomeLayout.h"

#include <QProcess>
#include <QRegularExpression>

namespace kv::gnome {

std::optional<wayland::LayoutName> LayoutOfSource(const std::string& source) {
    if (source.empty())
        return std::nullopt;
    const auto plus = source.find('+');
    if (plus == std::string::npos)
        return wayland::LayoutName{source, ""};
    return wayland::LayoutName{source.substr(0, plus), source.substr(plus + 1)};
}

std::optional<std::string> FirstXkbSource(const std::string& sources) {
    static const QRegularExpression kSource(
        QStringLiteral(R"(\(\s*'([^']*)'\s*,\s*'([^']*)'\s*\))"));
    auto it = kSource.globalMatch(QString::fromStdString(sources));
    while (it.hasNext()) {
        const auto match = it.next();
        if (match.captured(1) == QLatin1String("xkb") && !match.captured(2).isEmpty())
            return match.captured(2).toStdString();
    }
    return std::nullopt;
}

namespace {

std::string Setting(const char* key) {
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"),
                    {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.input-sources"),
                     QString::fromLatin1(key)});
    if (!gsettings.waitForFinished(3000) || gsettings.exitCode() != 0)
        return {};
    return gsettings.readAllStandardOutput().toStdString();
}

} // namespace

std::optional<wayland::LayoutName> CurrentGnomeLayout() {
    for (const char* key : {"mru-sources", "sources"})
        if (const auto source = FirstXkbSource(Setting(key)))
            return LayoutOfSource(*source);
    return std::nullopt;
}

} // namespace kv::gnome
