#include "engine/mainwin/MacroReport.h"

#include "engine/activation/HotKeys.h"
#include "engine/activation/ScheduleText.h"
#include "engine/core/Ansi.h"
#include "engine/core/Limits.h"
#include "engine/core/SharedBlock.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace kv {
namespace {

std::string IconLine(const MacroRecord& rec) {
    if (rec.scope == static_cast<unsigned>(Scope::System))
        return "Icon: (None)";
    if (rec.icon == "MAIN")
        return "Icon: (Default Icon)";
    if (rec.icon == "MENU")
        return "Icon: (Default Menu Icon)";
    return "Icon: " + rec.icon;
}

std::string HotKeyLine(const MacroRecord& rec) {
    if (rec.activation == kActivationTimed)
        return "Timed Macro";
    if (rec.activation == kActivationTypeword)
        return "Typeword: " + rec.typeword;
    return "Hot Key: " + HotKeyName(rec.activation);
}

std::string WindowLine(const MacroRecord& rec) {
    switch (static_cast<Scope>(rec.scope)) {
    case Scope::Global:
        return "Scope: GLOBAL";
    case Scope::System:
        return "Scope: SYSTEM";
    case Scope::PopupMenu:
        return "Scope: Popup Menu";
    default:
        break;
    }
    const bool program = rec.scope == static_cast<unsigned>(Scope::Program);
    return (program ? "Program: " : "Window: ") + rec.scopeName +
           (rec.topMostOnly == 1 ? ", Top Most Only" : ", If Active");
}

// A Popup Menu macro's text is its menu, a SYSTEM macro has none.
bool HasText(const MacroRecord& rec) {
    return rec.scope != static_cast<unsigned>(Scope::PopupMenu) &&
           rec.scope != static_cast<unsigned>(Scope::System);
}

} // namespace

bool NothingChecked(const OutputFields& f) {
    return !f.hotKey && !f.name && !f.window && !f.text;
}

std::string MacroReportEntry(const MacroRecord& rec, const OutputFields& f) {
    std::string out;
    auto line = [&out](const std::string& s) { out += s + '\n'; };
    if (f.icon)
        line(IconLine(rec));
    if (f.hotKey)
        line(HotKeyLine(rec));
    if (f.name)
        line("Name: " + rec.nickname);
    if (f.window)
        line(WindowLine(rec));
    if (f.schedule && rec.activation == kActivationTimed)
        line("Schedule: " + GetSched(rec.schedule));
    if (f.text && HasText(rec))
        line("Text: " + rec.text);
    line("");
    return out;
}

std::string MacroReport(const std::vector<MacroRecord>& records, const OutputFields& fields) {
    std::string out;
    for (const MacroRecord& rec : records)
        out += MacroReportEntry(rec, fields);
    return out;
}

std::vector<MacroRecord> ListedRecords(const MacroList& list,
                                       const std::function<bool(int, MacroRecord&)>& read) {
    std::vector<MacroRecord> records;
    records.reserve(static_cast<std::size_t>(list.RowCount()));
    for (int row = 1; row <= list.RowCount(); ++row) {
        MacroRecord rec;
        if (read(list.Place(row), rec))
            records.push_back(std::move(rec));
    }
    return records;
}

MacroList ListOfRecords(const std::vector<MacroRecord>& records, const Settings& sortSettings) {
    // The sort reads the per-place tables that a load fills; these are filled the same way.
    auto block = std::make_unique<OwnedSharedBlock>();
    auto tables = std::make_unique<Settings>(sortSettings);
    const int count = static_cast<int>(std::min<std::size_t>(records.size(), kMaxMacros));
    block->SetMacroCount(count);
    for (int place = 1; place <= count; ++place) {
        const MacroRecord& rec = records[static_cast<std::size_t>(place - 1)];
        tables->names.nickname[static_cast<std::size_t>(place)] = rec.nickname;
        tables->names.typeword[static_cast<std::size_t>(place)] = rec.typeword;
        block->SetActivation(place, rec.activation);
        block->SetScope(place, rec.scope);
        block->SetScopeName(place, rec.scopeName);
    }
    MacroList list;
    list.FillList(*block, *tables);
    return list;
}

std::optional<std::string> WriteMacroReport(const std::string& path, const std::string& report,
                                            DurableFiles* durable) {
    namespace fs = std::filesystem;
    const std::string bytes = AnsiToUtf8(report);
    std::error_code ec;
    const fs::path to = fs::absolute(fs::path(AnsiToUtf8(path)), ec);
    if (ec || to.empty())
        return std::string(kUnableToCreateTextFile);
    std::string error;
    if (durable)
        return durable->ReplaceWhole(to.string(), bytes, &error, DurableFiles::Links::Replace)
                   ? std::nullopt
                   : std::optional<std::string>(kUnableToCreateTextFile);
    // Beside the target, then renamed over it: a link at the name is replaced, not followed.
    const fs::path temp = to.string() + ".kvtmp" + std::to_string(std::random_device{}());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
            !out.flush()) {
            fs::remove(temp, ec);
            return std::string(kUnableToCreateTextFile);
        }
    }
    fs::rename(temp, to, ec);
    if (ec) {
        fs::remove(temp, ec);
        return std::string(kUnableToCreateTextFile);
    }
    return std::nullopt;
}

} // namespace kv
