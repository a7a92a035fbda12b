#pragma once
// "&Print Macro List": where every text of the printed three-column list goes. The printer
// measures the texts in its own font and units; this decides the columns, the lines and the
// pages from those measurements, so the printout and a PDF of it are laid out alike.

#include "engine/core/MacroRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace kv {

// One row of the printout, Windows-1252.
struct PrintedRow {
    std::string activation; // "Timed Macro", "Typeword: " and the Typeword, or the hot key
    std::string nickname;
    std::string scope; // as the list shows it, with " (Top Most Only)" or " (If Running)"
};

PrintedRow PrintedRowOf(const MacroRecord& rec);

struct TextSize {
    int width = 0;
    int height = 0;
};
// The size of a text (Windows-1252) in the printer's font, in device units.
using MeasureText = std::function<TextSize(const std::string& text)>;

// A text to draw: y is the top of its line.
struct PrintedText {
    int page = 0; // from 0; the printer starts a new page before each new number
    int x = 0;
    int y = 0;
    std::string text;
};

struct PrintedList {
    int left = 0;
    int top = 0;
    int lowest = 0; // no line starts below this
    int lineHeight = 0;
    int activationColumn = 0;
    int nicknameColumn = 0;
    int pages = 0;
    std::vector<PrintedText> texts;
};

// `copies` copies of the list, each beginning on a new page headed "Macro File: " + path.
// A page break is made only when something follows it, so no page comes out empty.
PrintedList LayOutMacroList(const std::vector<PrintedRow>& rows, const std::string& path,
                            int copies, int pageWidth, int pageHeight, const MeasureText& measure);

} // namespace kv
