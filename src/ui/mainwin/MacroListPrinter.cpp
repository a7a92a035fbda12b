#include "ui/mainwin/MacroListPrinter.h"

#include "engine/core/Ansi.h"
#include "ui/common/Fonts.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

namespace kv::ui {
namespace {

QString Text(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

} // namespace

bool PaintMacroList(QPagedPaintDevice& device, const std::vector<PrintedRow>& rows,
                    const std::string& path, int copies, const FontSettings& font) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Sizes in the device's own units, so the columns fit whatever its resolution.
    const QFont qfont(ToQFont(font), &device);
    painter.setFont(qfont);
    painter.setPen(FontColor(font));
    const QFontMetrics metrics(qfont, &device);
    const PrintedList list = LayOutMacroList(
        rows, path, copies, device.width(), device.height(), [&metrics](const std::string& text) {
            return TextSize{metrics.horizontalAdvance(Text(text)), metrics.height()};
        });
    int page = 0;
    for (const PrintedText& t : list.texts) {
        for (; page < t.page; ++page)
            device.newPage();
        painter.drawText(t.x, t.y + metrics.ascent(), Text(t.text));
    }
    return painter.end();
}

} // namespace kv::ui
