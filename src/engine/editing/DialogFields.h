#pragma once
// What a command dialog shows when it opens: an edited line's record, or, for a new line,
// the dialog's own defaults with the command it was opened for chosen among those it
// offers. Every editor opens its dialogs through here, so a dialog starts the same way
// from the scripting editor, the direct editor and the wizard.

#include "engine/core/Settings.h"
#include "engine/editing/DateTimeDialog.h"
#include "engine/editing/DelayDialogs.h"
#include "engine/editing/FileDialogs.h"
#include "engine/editing/MouseKeyDialogs.h"
#include "engine/editing/RemarkWebDialogs.h"
#include "engine/editing/WindowDialogs.h"

#include <optional>
#include <variant>

namespace kv {

using DialogFields =
    std::variant<TDateOrTimeFields, TDoDelay2Fields, TDoPausePosFields, TDoRepeatFields,
                 TDoSpeedFields, TDoActiveFields, TDoSoundFields, TDoSwapFields,
                 TDoTextInsertFields, TDoSizeItFields, TDoSystemCommandFields, TDoMouseFields,
                 TDoClipboardFields, TDoRemarkFields, TDoKeyUpDownFields, TDoWebStuffFields,
                 TDoDOSFilesFields>;

// A new line's fields; the date and time formats and their leading-zero choices are the
// ones last chosen. Nothing for "Text", which the text editor makes.
std::optional<DialogFields> NewLineFields(Command command, const Settings& settings);

// An edited line's fields, from its record.
std::optional<DialogFields> LineFields(Command command, const LineRecord& record);

// "&Ok" of the dialog the fields belong to. A missing text file is a question; this is the
// answer before it is asked.
CommandOutcome ConfirmFields(const DialogFields& fields, const PathChecks& paths);

} // namespace kv
