#include "ui/common/WindowFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace kv::ui {

void RoomForTitle(QDialog& dialog, QBoxLayout& layout) {
    // Window managers draw the title in a bold font, beside an icon and three buttons about
    // as wide as the bar is high, and keep some of that room on both sides of a centred
    // title (Openbox shows "Network Considerations" whole from 280 pixels).
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int bar =
        std::max(dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog), 24);
    const QMargins margins = layout.contentsMargins();
    layout.addStrut(QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 5 * bar -
                    margins.left() - margins.right());
}

void RoomForItems(QListView& list) {
    list.setMinimumWidth(list.sizeHintForColumn(0) + 2 * list.frameWidth() +
                         list.verticalScrollBar()->sizeHint().width());
}

void SizeToScreen(QWidget& window) {
    const QSize wanted = window.sizeHint();
    const int room = window.screen()->availableGeometry().height() - 40;
    window.resize(wanted.width(),
                  std::max(std::min(wanted.height(), room), window.minimumSizeHint().height()));
}

} // namespace kv::ui
