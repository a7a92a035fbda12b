#pragma once
// The direct editors (`TModHotKeys` "Modify Hot Key" and `TModText` "Enter Keystrokes")
// without their windows: the keys and "Miscellaneous" entries they insert, the length
// check of every insertion (`CheckSize`), and what "&Update" makes of the text.

#include "engine/editing/EditorMessage.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv {

// A button or menu item and the tag it inserts at the caret.
struct InsertEntry {
    std::string_view caption;
    std::string_view tag;
};

// The key buttons and the "&Keys" / "FKe&ys" menus, in order (captions with mnemonics).
std::span<const InsertEntry> DirectEditorKeys();
// The 38 "Miscellaneous" entries, in list order.
std::span<const InsertEntry> MiscellaneousEntries();

// May `n` more characters be added to a text of `length`? The message when not.
bool CheckSize(std::size_t length, std::size_t n);
EditorMessage TextTooLongMessage();

// "&Update": every tab becomes "<TAB>"; a text over the limit is cut to it, with the
// message saying so.
struct UpdatedText {
    std::string text;
    std::optional<EditorMessage> truncated;
};
UpdatedText UpdateText(std::string_view text);
// Only the tab conversion and the message, the text left whole (`TModText` hands the whole
// text to the scripting editor, which cuts the finished macro).
UpdatedText UpdateTextUncut(std::string_view text);

// The message of a macro cut to the limit.
EditorMessage TruncatedMacroMessage();

// The text field of the direct editors shows lines, while macro text plays its characters: a
// CR LF is one Enter, but a lone LF is character 10 and plays as Ctrl+Enter. So a stored CR
// LF is shown as a line break, and every line break of the field (CR LF, CR, LF, or the
// separators of Unicode) is stored as CR LF. A lone CR or LF is shown as a mark of its own
// (U+240D, U+240A), which stores as that character again, so a text the user leaves alone
// comes back byte for byte.
//
// ShownText: stored Windows-1252 text to the field's UTF-8 text.
std::string ShownText(std::string_view stored);
// StoredText: the field's UTF-8 text back to Windows-1252 macro text.
std::string StoredText(std::string_view shown);

} // namespace kv
