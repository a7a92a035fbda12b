#include "engine/editing/DirectEditor.h"

#include "engine/core/Ansi.h"
#include "engine/core/Limits.h"

#include <array>

namespace kv {
namespace {

constexpr std::array<InsertEntry, 30> kKeys = {{
    {"S&hift", "<SHIFT>"},
    {"C&trl", "<CTRL>"},
    {"Alt", "<ALT>"},
    {"Space", "<SPACE>"},
    {"Ta&b", "<TAB>"},
    {"Backspace", "<BACKSPACE>"},
    {"E&nter", "<ENTER>"},
    {"E&sc", "<ESC>"},
    {"&Insert", "<INSERT>"},
    {"&Delete", "<DELETE>"},
    {"Ho&me", "<HOME>"},
    {"End", "<END>"},
    {"U&p Arrow", "<UP ARROW>"},
    {"D&own Arrow", "<DOWN ARROW>"},
    {"&Left Arrow", "<LEFT ARROW>"},
    {"&Right Arrow", "<RIGHT ARROW>"},
    {"Pa&ge Up", "<PAGE UP>"},
    {"Page Do&wn", "<PAGE DOWN>"},
    {"F1", "<F1>"},
    {"F2", "<F2>"},
    {"F3", "<F3>"},
    {"F4", "<F4>"},
    {"F5", "<F5>"},
    {"F6", "<F6>"},
    {"F7", "<F7>"},
    {"F8", "<F8>"},
    {"F9", "<F9>"},
    {"F10", "<F10>"},
    {"F11", "<F11>"},
    {"F12", "<F12>"},
}};

constexpr std::array<InsertEntry, 38> kMiscellaneous = {{
    {"Left Window", "<LEFTWIN>"},
    {"Right Window", "<RIGHTWIN>"},
    {"Application", "<APP>"},
    {"F13", "<F13>"},
    {"F14", "<F14>"},
    {"F15", "<F15>"},
    {"F16", "<F16>"},
    {"F17", "<F17>"},
    {"F18", "<F18>"},
    {"F19", "<F19>"},
    {"F20", "<F20>"},
    {"F21", "<F21>"},
    {"F22", "<F22>"},
    {"F23", "<F23>"},
    {"F24", "<F24>"},
    {"Attn", "<ATTN>"},
    {"CrSel", "<CRSEL>"},
    {"ExSel", "<EXSEL>"},
    {"Erase EOF", "<EREOF>"},
    {"Play", "<PLAY>"},
    {"Zoom", "<ZOOM>"},
    {"PA1", "<PA1>"},
    {"Keypad 0", "<KEYP0>"},
    {"Keypad 1", "<KEYP1>"},
    {"Keypad 2", "<KEYP2>"},
    {"Keypad 3", "<KEYP3>"},
    {"Keypad 4", "<KEYP4>"},
    {"Keypad 5", "<KEYP5>"},
    {"Keypad 6", "<KEYP6>"},
    {"Keypad 7", "<KEYP7>"},
    {"Keypad 8", "<KEYP8>"},
    {"Keypad 9", "<KEYP9>"},
    {"Keypad .", "<KEYP.>"},
    {"Keypad /", "<KEYP/>"},
    {"Keypad *", "<KEYP*>"},
    {"Keypad -", "<KEYP->"},
    {"Keypad +", "<KEYP+>"},
    {"Print Screen", "<PRTSCR>"},
}};

std::string TabsToTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t')
            out += "<TAB>";
        else
            out += c;
    }
    return out;
}

// The marks of a lone CR and a lone LF (Unicode's control pictures), in UTF-8.
constexpr std::string_view kLoneCrMark = "\xE2\x90\x8D";
constexpr std::string_view kLoneLfMark = "\xE2\x90\x8A";
// Unicode's line and paragraph separators, which a text field may hold for a line break.
constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";

} // namespace

std::string ShownText(std::string_view stored) {
    // CR and LF are ASCII, so they stand as themselves in the UTF-8 text.
    const std::string utf8 = AnsiToUtf8(stored);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            out += '\n';
            ++i;
        } else if (c == '\r') {
            out += kLoneCrMark;
        } else if (c == '\n') {
            out += kLoneLfMark;
        } else {
            out += c;
        }
    }
    return out;
}

std::string StoredText(std::string_view shown) {
    std::string utf8;
    utf8.reserve(shown.size() + shown.size() / 8);
    for (std::size_t i = 0; i < shown.size();) {
        const std::string_view rest = shown.substr(i);
        if (rest.starts_with("\r\n")) {
            utf8 += "\r\n";
            i += 2;
        } else if (rest[0] == '\r' || rest[0] == '\n') {
            utf8 += "\r\n";
            ++i;
        } else if (rest.starts_with(kLineSeparator) || rest.starts_with(kParagraphSeparator)) {
            utf8 += "\r\n";
            i += kLineSeparator.size();
        } else if (rest.starts_with(kLoneCrMark)) {
            utf8 += '\r';
            i += kLoneCrMark.size();
        } else if (rest.starts_with(kLoneLfMark)) {
            utf8 += '\n';
            i += kLoneLfMark.size();
        } else {
            utf8 += rest[0];
            ++i;
        }
    }
    return Utf8ToAnsi(utf8);
}

std::span<const InsertEntry> DirectEditorKeys() {
    return kKeys;
}

std::span<const InsertEntry> MiscellaneousEntries() {
    return kMiscellaneous;
}

bool CheckSize(std::size_t length, std::size_t n) {
    return length + n <= kMaxMacroText;
}

EditorMessage TextTooLongMessage() {
    return {"Text exceeds maximum length.  Text not added.", std::string(kErrorCaption)};
}

EditorMessage TruncatedMacroMessage() {
    const std::string limit = std::to_string(kMaxMacroText);
    return {"The size of the macro exceeds the " + limit + " character limit.  The macro " +
                "will be truncated to " + limit + " characters.",
            std::string(kErrorCaption)};
}

UpdatedText UpdateTextUncut(std::string_view text) {
    UpdatedText out{TabsToTags(text), std::nullopt};
    if (out.text.size() > kMaxMacroText)
        out.truncated = TruncatedMacroMessage();
    return out;
}

UpdatedText UpdateText(std::string_view text) {
    UpdatedText out = UpdateTextUncut(text);
    if (out.truncated)
        out.text.resize(kMaxMacroText);
    return out;
}

} // namespace kv
