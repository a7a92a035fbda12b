#pragma once
// Windows that show their contents whole: a title the window manager can show in full, a
// list as wide as its widest item, a window no taller than its screen.

class QBoxLayout;
class QDialog;
class QListView;
class QWidget;

namespace kv::ui {

// Widens `layout`, the dialog's own, so that the dialog's title fits in a title bar, which
// also holds the window's icon and buttons. The title must be set first.
void RoomForTitle(QDialog& dialog, QBoxLayout& layout);

// Widens `list` so that its widest item shows whole beside a vertical scroll bar. The items
// must be there first.
void RoomForItems(QListView& list);

// Sizes `window` as it asks, as far as its screen has room for it and its title bar (Qt would
// give it two thirds of the screen at most), and never below its least size.
void SizeToScreen(QWidget& window);

} // namespace kv::ui
