#include "engine/mainwin/ImportExport.h"

#include "engine/activation/HotKeys.h"
#include "engine/core/Ansi.h"
#include "engine/macrotext/TagTable.h"
#include "engine/mainwin/MacroListText.h"
#include "engine/mainwin/PopupMenuPlaces.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace kv {
namespace {

// Where the fields the import reads stand in the two foreign formats, and where they go.
namespace older {
constexpr std::size_t kHead = 82;       // nickname and scope name: the same in both
constexpr std::size_t kActivation = 82; // activation, scope, active: 93.. in a macro record
constexpr std::size_t kClipboard = 87;
constexpr std::size_t kByte98 = 88;
constexpr std::size_t kText = 90;
constexpr std::size_t kTextSize = 5001;
constexpr std::size_t kSchedule = 5091; // through Top Most Only: 5114.. in a macro record
constexpr std::size_t kScheduleSize = 21;
} // namespace older
namespace typewords {
constexpr std::size_t kTypeword = 3;
constexpr std::size_t kActive = 14;
constexpr std::size_t kByte98 = 15;
constexpr std::size_t kText = 17;
constexpr std::size_t kTextSize = 3001;
constexpr std::size_t kClipboard = 3018;
} // namespace typewords
namespace record {
constexpr std::size_t kTypeword = 82;
constexpr std::size_t kActivation = 93;
constexpr std::size_t kActive = 97;
constexpr std::size_t kByte98 = 98;
constexpr std::size_t kText = 100;
constexpr std::size_t kSchedule = 5114;
} // namespace record

constexpr std::string_view kOlderLaunch = "<LAUNCH>";

void Put16(RecordBytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A zero-ended text from a foreign record, without the macro record's limit.
std::string ZeroEnded(std::span<const std::uint8_t> raw, std::size_t at, std::size_t size) {
    std::string text;
    for (std::size_t i = at; i < at + size && i < raw.size() && raw[i] != 0; ++i)
        text += static_cast<char>(raw[i]);
    return text;
}

std::string TextOf(std::string text, bool clipboard, bool rewriteLaunch) {
    if (rewriteLaunch && text.find(kOlderLaunch) != std::string::npos)
        return RewriteOlderLaunch(text);
    return clipboard ? WrapForClipboard(text) : text.substr(0, kMaxMacroText);
}

// The source's first records, at most kMaxImportRecords of them: a source of gigabytes
// costs no more than that.
std::optional<std::string> ReadSource(const std::string& path, std::size_t recordSize,
                                      DurableFiles* disk) {
    std::FILE* f = OpenToRead(path, disk);
    if (!f)
        return std::nullopt;
    const std::size_t most = kMaxImportRecords * recordSize;
    std::string all;
    char chunk[64 * 1024];
    while (all.size() < most) {
        const std::size_t got = std::fread(chunk, 1, std::min(sizeof chunk, most - all.size()), f);
        if (got == 0)
            break;
        all.append(chunk, got);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return std::nullopt;
    return all;
}

std::span<const std::uint8_t> RecordAt(const std::string& all, std::size_t size, int position) {
    return {reinterpret_cast<const std::uint8_t*>(all.data()) +
                static_cast<std::size_t>(position) * size,
            size};
}

bool IsHotKey(std::uint16_t activation) {
    return activation != kActivationTimed && activation != kActivationTypeword;
}

bool HoldsItsHotKey(std::uint16_t scope) {
    return scope == static_cast<unsigned>(Scope::Global) ||
           scope == static_cast<unsigned>(Scope::PopupMenu);
}

} // namespace

std::optional<ImportKind> ImportKindOf(const std::string& path) {
    if (path.size() < 4)
        return std::nullopt;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".KVN")
        return ImportKind::MacroFile;
    if (ext == ".KV2")
        return ImportKind::OlderFormat;
    if (ext == ".TWK")
        return ImportKind::TypewordFile;
    return std::nullopt;
}

std::size_t ImportRecordSize(ImportKind kind) {
    switch (kind) {
    case ImportKind::OlderFormat:
        return kOlderRecordSize;
    case ImportKind::TypewordFile:
        return kTypewordRecordSize;
    default:
        return kRecordSize;
    }
}

std::string RewriteOlderLaunch(const std::string& whole) {
    // Positions from 1, as the older format counts them: the program starts at 10, after
    // "<LAUNCH>" and its blank.
    const std::string text = whole.substr(0, 255);
    const auto from = [&](std::size_t pos1) {
        return pos1 - 1 < text.size() ? text.substr(pos1 - 1) : std::string();
    };
    const auto param = text.find(kParamMark);
    const std::string launch(TagFor(TagId::Launch).spelling);
    if (param == std::string::npos)
        return launch + from(10) + ">";
    const std::size_t p = param + 1;
    const std::string program = p > 10 ? from(10).substr(0, p - 10) : std::string();
    return std::string(TagFor(TagId::ChDir).spelling) + from(p + 7) + ">" + launch + program + ">";
}

std::string WrapForClipboard(const std::string& text) {
    const std::string_view begin = TagFor(TagId::BegClip).spelling;
    const std::string_view end = TagFor(TagId::EndClip).spelling;
    const std::string_view paste = TagFor(TagId::ClipPaste).spelling;
    // The text is cut rather than the tags, so the block stays whole.
    const std::size_t room = kMaxMacroText - begin.size() - end.size() - paste.size();
    return std::string(begin) + text.substr(0, room) + std::string(end) + std::string(paste);
}

MacroRecord BuildImportedRecord(ImportKind kind, std::span<const std::uint8_t> raw,
                                const DateTime& now) {
    RecordBytes b{};
    if (kind == ImportKind::MacroFile) {
        std::copy_n(raw.begin(), kRecordSize, b.begin());
        MacroRecord rec = MacroRecord::Unpack(b);
        if (rec.scope == static_cast<unsigned>(Scope::PopupMenu))
            rec.text = MenuArea(MenuPlaces(std::string_view(
                reinterpret_cast<const char*>(b.data() + record::kText), kMaxMacroText)));
        return rec;
    }
    std::string text;
    bool clipboard = false;
    if (kind == ImportKind::OlderFormat) {
        std::copy_n(raw.begin(), older::kHead, b.begin());
        std::copy_n(raw.begin() + older::kActivation, 5, b.begin() + record::kActivation);
        b[record::kByte98] = raw[older::kByte98];
        std::copy_n(raw.begin() + older::kSchedule, older::kScheduleSize,
                    b.begin() + record::kSchedule);
        text = ZeroEnded(raw, older::kText, older::kTextSize);
        clipboard = raw[older::kClipboard] == 1;
    } else {
        std::copy_n(raw.begin() + typewords::kTypeword, 11, b.begin() + record::kTypeword);
        Put16(b, record::kActivation, kActivationTypeword);
        Put16(b, record::kActivation + 2, static_cast<unsigned>(Scope::Global));
        b[record::kActive] = raw[typewords::kActive];
        b[record::kByte98] = raw[typewords::kByte98];
        // Once, on 1 January 1998.
        b[5114] = 1;
        b[5125] = 1;
        b[5126] = 1;
        b[5127] = 15;
        Put16(b, 5128, 15);
        b[5130] = 1;
        Put16(b, 5131, 1998);
        b[5133] = 1;
        b[5134] = 1;
        text = ZeroEnded(raw, typewords::kText, typewords::kTextSize);
        clipboard = raw[typewords::kClipboard] == 1;
    }
    MacroRecord rec = MacroRecord::Unpack(b);
    if (kind == ImportKind::OlderFormat)
        rec.typeword.clear();
    rec.text = TextOf(text, clipboard, kind == ImportKind::OlderFormat);
    rec.icon = "MAIN";
    rec.lastModified = ToDayCount(now);
    return rec;
}

std::optional<ImportSource> ReadImportSource(const std::string& path, Prompts& prompts,
                                             DurableFiles* disk) {
    const auto kind = ImportKindOf(path);
    if (!kind) {
        prompts.ShowMessage("Improper file type selected.  Please choose a different file.",
                            "Error");
        return std::nullopt;
    }
    const auto all = ReadSource(path, ImportRecordSize(*kind), disk);
    if (!all) {
        prompts.ShowMessage("Unable to open import file.", "Error");
        return std::nullopt;
    }
    ImportSource source{path, *kind, {}};
    const std::size_t size = ImportRecordSize(*kind);
    for (std::size_t i = 0; i < all->size() / size; ++i) {
        const int position = static_cast<int>(i);
        const MacroRecord rec = BuildImportedRecord(*kind, RecordAt(*all, size, position), {});
        if (*kind == ImportKind::MacroFile && rec.scope == static_cast<unsigned>(Scope::System))
            continue;
        source.entries.push_back({rec.nickname, rec.scope, rec.activation,
                                  rec.scopeName.substr(0, 20), rec.typeword, position});
    }
    return source;
}

std::string ImportRowText(std::uint16_t activation, const std::string& typeword,
                          const std::string& nickname, std::uint16_t scope,
                          const std::string& scopeName) {
    const std::string scopeText = scope == static_cast<unsigned>(Scope::Global)      ? "GLOBAL"
                                  : scope == static_cast<unsigned>(Scope::PopupMenu) ? "POPUP MENU"
                                                                                     : scopeName;
    return ActivationText(activation, typeword) + "\t" + nickname + "\t" + scopeText;
}

std::optional<std::vector<int>> CheckImport(const ImportSource& source, std::vector<bool>& selected,
                                            const SharedBlock& block, Prompts& prompts) {
    bool excluded = false;
    std::vector<std::uint16_t> taken;
    for (int place = 1; place <= block.MacroCount(); ++place)
        taken.push_back(block.Activation(place));
    std::vector<int> chosen;
    for (std::size_t i = 0; i < source.entries.size() && i < selected.size(); ++i) {
        if (!selected[i])
            continue;
        const ImportEntry& e = source.entries[i];
        if (HoldsItsHotKey(e.scope) && IsHotKey(e.activation)) {
            // Two of the imported ones on one key would clash as well.
            if (std::find(taken.begin(), taken.end(), e.activation) != taken.end()) {
                prompts.ShowMessage("A Global Hot Key for " + HotKeyName(e.activation) +
                                        " already exists.  This macro will not be imported.",
                                    "Warning");
                selected[i] = false;
                excluded = true;
                continue;
            }
            taken.push_back(e.activation);
        }
        chosen.push_back(static_cast<int>(i));
    }
    if (chosen.empty()) {
        prompts.ShowMessage(
            "No macros are flagged for import.  Click on the macros you wish to import.", "Error");
        return std::nullopt;
    }
    const int over = block.MacroCount() + static_cast<int>(chosen.size()) - kMaxMacros;
    if (over > 0) {
        prompts.ShowMessage("The maximum capacity of macros per file will be exceeded. The last " +
                                std::to_string(over) + " macros selected will not be imported.",
                            "Warning");
        excluded = true;
        chosen.resize(chosen.size() - static_cast<std::size_t>(over));
    }
    if (excluded && !prompts.AskYesNo("One or macro were flagged to be excluded from the "
                                      "import.  Continue import anyway?",
                                      "Warning"))
        return std::nullopt;
    return chosen;
}

std::vector<int> ImportMacros(const ImportSource& source, const std::vector<int>& entries,
                              MacroFile& file, SharedBlock& block, const DateTime& now,
                              Prompts& prompts) {
    // The source is read whole before the file changes: it may be the current file itself.
    const std::size_t size = ImportRecordSize(source.kind);
    const auto all = ReadSource(source.path, size, file.Disk());
    if (!all) {
        prompts.ShowMessage("Unable to open import file.", "Error");
        return {};
    }
    std::vector<MacroRecord> records;
    for (const int entry : entries) {
        if (block.MacroCount() + static_cast<int>(records.size()) >= kMaxMacros)
            break;
        const int position = source.entries[static_cast<std::size_t>(entry)].position;
        if ((static_cast<std::size_t>(position) + 1) * size > all->size())
            break;
        records.push_back(BuildImportedRecord(source.kind, RecordAt(*all, size, position), now));
    }
    // One change of the file: it holds all of them or none.
    return records.empty() ? std::vector<int>{} : file.AppendMacroRecords(records);
}

std::vector<ExportRow> ExportRows(const SharedBlock& block, const Settings& settings) {
    std::vector<ExportRow> rows;
    for (int place = 1; place <= block.MacroCount(); ++place) {
        const auto scope = static_cast<std::uint16_t>(block.Scope(place));
        if (scope == static_cast<unsigned>(Scope::System))
            continue;
        const auto at = static_cast<std::size_t>(place);
        rows.push_back(
            {place, ImportRowText(block.Activation(place), settings.names.typeword[at],
                                  settings.names.nickname[at], scope, block.ScopeName(place))});
    }
    return rows;
}

std::optional<std::string> ExportMacros(const std::string& current, const std::vector<int>& places,
                                        const std::string& target, DurableFiles* durable,
                                        ChangeLock* lock) {
    namespace fs = std::filesystem;
    if (places.empty())
        return kNothingToExport;
    std::error_code ec, ec2;
    const fs::path to(AnsiToUtf8(target));
    const fs::path from(AnsiToUtf8(current));
    const fs::path toName = fs::weakly_canonical(to, ec);
    const fs::path fromName = fs::weakly_canonical(from, ec2);
    if (fs::equivalent(to, from, ec) || (!toName.empty() && toName == fromName))
        return std::string("The export file cannot be the current macro file, which the "
                           "export reads.  Please choose a different file.");
    std::string bytes;
    for (const int place : places) {
        MacroRecord rec;
        if (!ReadMacroRecordWhole(current, place, rec, durable))
            return std::string("Unable to read macro ") + std::to_string(place) +
                   " of the current file.  Nothing was exported.";
        const RecordBytes packed = rec.Pack();
        bytes.append(reinterpret_cast<const char*>(packed.data()), packed.size());
    }
    std::string error;
    struct Held {
        ChangeLock* lock = nullptr;
        ~Held() {
            if (lock)
                lock->Unlock();
        }
    } held;
    if (lock && fs::exists(fs::symlink_status(to, ec))) {
        if (!lock->Lock(target, &error))
            return "The export file " + target + " cannot be replaced now: " + Utf8ToAnsi(error) +
                   ".";
        held.lock = lock;
    }
    // A link someone planted at the target is replaced, never written through.
    if (durable)
        return durable->ReplaceWhole(to.string(), bytes, &error, DurableFiles::Links::Replace)
                   ? std::nullopt
                   : std::optional<std::string>("Unable to create export file.");
    // Whole or not at all: a temporary file beside the target, then renamed over it.
    const fs::path temp = to.string() + ".kvtmp" + std::to_string(std::random_device{}());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
            !out.flush()) {
            fs::remove(temp, ec);
            return std::string("Unable to create export file.");
        }
    }
    fs::rename(temp, to, ec);
    if (ec) {
        fs::remove(temp, ec);
        return std::string("Unable to create export file.");
    }
    return std::nullopt;
}

} // namespace kv
