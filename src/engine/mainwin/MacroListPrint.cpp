#include "engine/mainwin/MacroListPrint.h"

#include "engine/core/Limits.h"
#include "engine/mainwin/MacroListText.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

int Widened(int size) {
    return static_cast<int>(std::lround(size * 1.1));
}

} // namespace

PrintedRow PrintedRowOf(const MacroRecord& rec) {
    PrintedRow row;
    row.activation = rec.activation == kActivationTypeword
                         ? "Typeword: " + rec.typeword
                         : ActivationText(rec.activation, rec.typeword);
    row.nickname = rec.nickname;
    row.scope = ScopeText(rec.scope, rec.scopeName);
    if (rec.scope == static_cast<unsigned>(Scope::Window) ||
        rec.scope == static_cast<unsigned>(Scope::Program))
        row.scope += rec.topMostOnly == 1 ? " (Top Most Only)" : " (If Running)";
    return row;
}

PrintedList LayOutMacroList(const std::vector<PrintedRow>& rows, const std::string& path,
                            int copies, int pageWidth, int pageHeight, const MeasureText& measure) {
    PrintedList out;
    out.left = pageWidth / 17;
    out.top = pageHeight / 22;
    out.lowest = pageHeight - 2 * out.top;

    int height = 0, activationWidth = 0, nicknameWidth = 0;
    for (const PrintedRow& row : rows) {
        const TextSize a = measure(row.activation);
        const TextSize n = measure(row.nickname);
        height = std::max({height, a.height, n.height});
        activationWidth = std::max(activationWidth, a.width);
        nicknameWidth = std::max(nicknameWidth, n.width);
    }
    const std::string heading = "Macro File: " + path;
    // A list of empty names still needs lines that move down the page.
    if (height <= 0)
        height = std::max(1, measure(heading).height);
    out.lineHeight = std::max(1, Widened(height));
    out.activationColumn = Widened(activationWidth);
    out.nicknameColumn = Widened(nicknameWidth);

    int page = 0;
    int line = 0;
    auto y = [&out](int l) { return out.top + l * out.lineHeight; };
    auto put = [&](int x, const std::string& text) {
        out.texts.push_back({page, x, y(line), text});
    };
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        if (copy > 0)
            ++page;
        line = 0;
        put(out.left, heading);
        line = 2;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            put(out.left, rows[i].activation);
            put(out.left + out.activationColumn, rows[i].nickname);
            put(out.left + out.activationColumn + out.nicknameColumn, rows[i].scope);
            ++line;
            if (y(line) > out.lowest && i + 1 < rows.size()) {
                ++page;
                line = 0;
            }
        }
    }
    out.pages = page + 1;
    return out;
}

} // namespace kv
