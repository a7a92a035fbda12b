#pragma once
// "O&utput Macro Information": a plain-text report of chosen properties of every macro, in
// the order the list shows them.

#include "engine/core/MacroRecord.h"
#include "engine/core/Settings.h"
#include "engine/mainwin/MacroList.h"
#include "engine/ports/DurableFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// The boxes of `TDoOutput`, all checked when it is shown.
struct OutputFields {
    bool hotKey = true;
    bool name = true;
    bool window = true;
    bool text = true;
    bool schedule = true;
    bool icon = true;
};

inline constexpr const char* kNothingChecked =
    "Nothing has been checked for printing.  Please Correct.";
inline constexpr const char* kNoMacroRows =
    "No hot keys have been added yet.  Please add one first.";
inline constexpr const char* kUnableToCreateTextFile = "Unable to create text file.";

// A report of only the schedule and the icon says nothing about which macro is meant.
bool NothingChecked(const OutputFields& fields);

// One macro's lines, each ending in "\n", and the empty line after them. The macro text is
// written as it is stored, its own line breaks included.
std::string MacroReportEntry(const MacroRecord& rec, const OutputFields& fields);

// The entries of the macros in the order given.
std::string MacroReport(const std::vector<MacroRecord>& records, const OutputFields& fields);

// The records of rows 1 to the row count, read by place; a record that cannot be read is
// left out.
std::vector<MacroRecord> ListedRecords(const MacroList& list,
                                       const std::function<bool(int place, MacroRecord&)>& read);

// The list as the main window would sort a file's records (place 1 first) with the sort
// settings given, for programs that read a file without loading it.
MacroList ListOfRecords(const std::vector<MacroRecord>& records, const Settings& sortSettings);

// Writes the report (Windows-1252) as UTF-8 to the file at path (Windows-1252), whole: a
// link planted at the name is replaced, never written through. The message when it fails.
std::optional<std::string> WriteMacroReport(const std::string& path, const std::string& report,
                                            DurableFiles* durable);

} // namespace kv
