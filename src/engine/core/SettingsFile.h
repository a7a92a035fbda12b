#pragma once
// The profile KVDEF.INI: ten sections of text values behind the settings record. The file
// on disk is UTF-8 so that it can be edited by hand; values in the record are Windows-1252.

#include "engine/core/Settings.h"
#include "engine/ports/DurableFiles.h"

#include <string>
#include <vector>

namespace kv {

// One key of the profile with its value as the writer puts it in the file (Windows-1252).
struct SettingRow {
    std::string section;
    std::string key;
    std::string value;
    bool operator==(const SettingRow&) const = default;
};

// Every key of the profile from the record, in file order: Misc, Capture, Typewords, Main
// Window, Grid Title Font, Grid Font, Script Page, Network, Print List Font, Scheduler.
// The writer writes exactly these rows, so a listing of them always matches the file.
std::vector<SettingRow> SettingsRows(const Settings& s);

// Reads every key of the profile into `s`; the name tables are left alone. A missing file
// or key gives the default, as does a number key whose value is not a decimal integer.
// Booleans are true only for "YES" in any case. Flags and numbers are cut to 15
// characters before they are read, paths to 254, strings to their field's size. Timer
// Seconds outside 1..60 becomes 10; Sync Minutes wraps to 16 bits. An empty Current File,
// or one naming a file that does not exist, becomes `defaultMacroFile`.
// Font sizes are kept to 1..200 points, window sizes to 0..100000 and their places to
// +-100000. `iniPath` and `defaultMacroFile` are file system (UTF-8) paths. Nothing is
// written and the macro file is not loaded. A profile that is there but cannot be read (a
// folder, a pipe, larger than 4 MiB) gives the defaults too, and the reason is returned;
// empty otherwise. Opened through `disk` when there is one.
std::string ReadSettingsFile(const std::string& iniPath, const std::string& defaultMacroFile,
                             Settings& s, DurableFiles* disk = nullptr);

// Keyvane's own read at start-up, holding its instance lock, so that nothing else writes the
// profile: what a save interrupted by a kill left beside it is finished or cleared first.
std::string ReadSettingsFileAtStart(const std::string& iniPath, const std::string& defaultMacroFile,
                                    Settings& s, DurableFiles& disk);

// Writes every row of SettingsRows to the profile, creating its directory when missing.
// Sections and keys that Keyvane does not know, and comments, survive the rewrite. The new
// text goes to a temporary file that then replaces the profile, so a crash leaves either
// the old profile or the new one. False with the reason when the profile could not be
// written (or could not be read first: rewriting it would lose what it holds).
bool WriteSettingsFile(const std::string& iniPath, const Settings& s,
                       DurableFiles* durable = nullptr, std::string* error = nullptr);

} // namespace kv
