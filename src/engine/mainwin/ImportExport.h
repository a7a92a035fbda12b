#pragma once
// `TMyImport` and `TMyExport` without their windows. Import appends chosen macros of
// another file to the current one: a macro file, the older macro format (.KV2) or a
// Typeword file (.TWK), whose records become macro records. Export copies chosen macros of
// the current file into a new macro file.

#include "engine/core/DateTime.h"
#include "engine/core/MacroFile.h"
#include "engine/core/MacroRecord.h"
#include "engine/core/Settings.h"
#include "engine/core/SharedBlock.h"
#include "engine/ports/ChangeLock.h"
#include "engine/ports/DurableFiles.h"
#include "engine/ports/Prompts.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kv {

enum class ImportKind { MacroFile, OlderFormat, TypewordFile };
inline constexpr std::size_t kOlderRecordSize = 5141;
inline constexpr std::size_t kTypewordRecordSize = 3039;
// The most records of a source an import lists.
inline constexpr std::size_t kMaxImportRecords = 2000;

// The kind of a source by the last four characters of its name, upper-cased.
std::optional<ImportKind> ImportKindOf(const std::string& path);
std::size_t ImportRecordSize(ImportKind kind);

// One macro of the source as the import lists it.
struct ImportEntry {
    std::string nickname;
    std::uint16_t scope = 1;
    std::uint16_t activation = 0;
    std::string scopeName; // its first 20 characters
    std::string typeword;
    int position = 0; // the record's index in the source, from 0
    bool operator==(const ImportEntry&) const = default;
};

struct ImportSource {
    std::string path; // Windows-1252
    ImportKind kind = ImportKind::MacroFile;
    std::vector<ImportEntry> entries;
};

// "O&pen File" once a file is picked: every record of the source (a macro file's SYSTEM
// macros left out). Nullopt after the message that says why. Opened through `disk` when
// there is one, so a pipe swapped in for the file is never waited on.
std::optional<ImportSource> ReadImportSource(const std::string& path, Prompts& prompts,
                                             DurableFiles* disk = nullptr);

// A row of either list: activation ("Timed Macro", the Typeword or the hot key), nickname
// and scope ("GLOBAL", "POPUP MENU" or the scope name), split by tabs.
std::string ImportRowText(std::uint16_t activation, const std::string& typeword,
                          const std::string& nickname, std::uint16_t scope,
                          const std::string& scopeName);

// The record a source record becomes. Macro files' records are taken as they are; the
// foreign formats' records get their fields, icon "MAIN" and `now` as last modified.
MacroRecord BuildImportedRecord(ImportKind kind, std::span<const std::uint8_t> raw,
                                const DateTime& now);
// An older-format launch ("<LAUNCH>" program ["<PARAM>" parameters]) in today's tags.
std::string RewriteOlderLaunch(const std::string& text);
// A text typed through the clipboard, cut so that the whole fits in a macro.
std::string WrapForClipboard(const std::string& text);

// "&Ok": the clash and capacity checks with their messages and question. `selected` (one
// flag per entry) loses the entries that clash. Nullopt: the dialog stays; otherwise the
// entries to append, in list order.
std::optional<std::vector<int>> CheckImport(const ImportSource& source, std::vector<bool>& selected,
                                            const SharedBlock& block, Prompts& prompts);

// Appends the entries, as many as keep the file at 500 macros, in one change of the file;
// the places appended (none when the source could not be read again, said through
// `prompts`, or the file could not be written).
std::vector<int> ImportMacros(const ImportSource& source, const std::vector<int>& entries,
                              MacroFile& file, SharedBlock& block, const DateTime& now,
                              Prompts& prompts);

// The export's list: every macro of the current file but the SYSTEM ones, in file order.
struct ExportRow {
    int place = 0;
    std::string text; // as ImportRowText
};
std::vector<ExportRow> ExportRows(const SharedBlock& block, const Settings& settings);

// "&Save File": the macros at `places` of the current file, in that order, into a new
// file at `target` (both Windows-1252), written whole or not at all. A target that is there
// already may be a macro file another program is changing: it is replaced under its change
// `lock` when there is one. Nullopt on success, else the message for an "Error" box.
inline constexpr const char* kNothingToExport =
    "No Hot Key Macros have been selected for exporting.";
std::optional<std::string> ExportMacros(const std::string& current, const std::vector<int>& places,
                                        const std::string& target, DurableFiles* durable = nullptr,
                                        ChangeLock* lock = nullptr);

} // namespace kv
