#include "engine/editing/DialogFields.h"

namespace kv {

namespace {

// Counts start at one; a wait, a keystroke or mouse speed at none, the playback factor at
// full speed. Coordinates, sizes and names start empty: there is no sensible guess.
constexpr const char* kOne = "1";
constexpr const char* kNone = "0";

} // namespace

std::optional<DialogFields> NewLineFields(Command command, const Settings& settings) {
    using enum Command;
    const LineRecord record = DefaultRecord(command);
    switch (command) {
    case Text:
        return std::nullopt;
    case Date:
        return TDateOrTimeFields{.isDate = true,
                                 .formatIndex = settings.lastDateFormat,
                                 .suppress = settings.suppressZerosInDate,
                                 .days = kNone,
                                 .future = true};
    case Time:
        return TDateOrTimeFields{.isDate = false,
                                 .formatIndex = settings.lastTimeFormat,
                                 .suppress = settings.suppressZerosInTime};
    case Delay:
        return TDoDelay2Fields{kOne, DelayUnit::Seconds};
    case Pause:
        return TDoPausePosFields{};
    case RepeatStart:
    case RepeatPromptStart:
    case RepeatEnd:
    case RepeatCounter:
        return TDoRepeatFields{std::get<TRepeatRec>(record).kind, kOne};
    case KeystrokeSpeed:
    case MouseSpeed:
        return TDoSpeedFields{std::get<TSpeedRec>(record).kind, kNone};
    case MacroPlaybackSpeed:
        return TDoSpeedFields{SpeedKind::Playback, kOne};
    case ActivateWindow:
    case LaunchProgram:
    case ActivateOrLaunch:
    case LaunchAndActivate:
        // The wait is filled in for every choice, so switching to one that waits is valid.
        return TDoActiveFields{.kind = std::get<TLaunchRec>(record).kind, .delaySecs = kNone};
    case SoundBeep:
    case SoundWaveFile:
        return TDoSoundFields{.kind = std::get<TSoundRec>(record).kind, .waitFor = true};
    case LoadNewMacroFile:
        return TDoSwapFields{};
    case LoadTextFile:
        return TDoTextInsertFields{};
    case Remark:
        return TDoRemarkFields{};
    case WebSite:
    case WebFtp:
        return TDoWebStuffFields::New(command == WebFtp);
    case ResizeWindow:
    case RepositionWindow:
        return TDoSizeItFields{.currentWin = true, .kind = std::get<TWinPlaceRec>(record).kind};
    case MaximizeWindow:
    case MinimizeWindow:
    case RestoreWindow:
    case CloseWindow:
    case HideWindow:
    case ShowWindow:
    case ShutDownProgram:
        return TDoSystemCommandFields{.command = std::get<TWinCmdRec>(record).command,
                                      .currentWin = true};
    case MouseMove:
    case LeftMouseButton:
    case RightMouseButton:
    case MiddleMouseButton:
    case MouseWheel:
        return TDoMouseFields{
            .action = std::get<TMouseRec>(record).action, .toWindows = false, .numClicks = kOne};
    case ClipboardCopy:
    case ClipboardPaste:
    case ClipboardStartCopy:
    case ClipboardEndCopy:
    case ClipboardFileCopy:
        return TDoClipboardFields{.kind = std::get<TClipRec>(record).kind};
    case ControlKey:
    case AltKey:
    case ShiftKey:
    case WinKey:
        return TDoKeyUpDownFields{std::get<TModKeyRec>(record).code};
    case ChangeDirectory:
    case DeleteFile:
    case CopyFile:
    case RenameFile:
        return TDoDOSFilesFields{.kind = std::get<TFileCmdRec>(record).kind};
    }
    return std::nullopt;
}

std::optional<DialogFields> LineFields(Command command, const LineRecord& record) {
    using enum Command;
    switch (command) {
    case Text:
        return std::nullopt;
    case Date:
    case Time:
        return TDateOrTimeFields::From(RecordAs<TDateTimeRec>(command, record));
    case Delay:
        return TDoDelay2Fields::From(RecordAs<TDelayRec>(command, record));
    case Pause:
        return TDoPausePosFields::From(RecordAs<TPauseRec>(command, record));
    case RepeatStart:
    case RepeatPromptStart:
    case RepeatEnd:
    case RepeatCounter:
        return TDoRepeatFields::From(RecordAs<TRepeatRec>(command, record));
    case KeystrokeSpeed:
    case MouseSpeed:
    case MacroPlaybackSpeed:
        return TDoSpeedFields::From(RecordAs<TSpeedRec>(command, record));
    case ActivateWindow:
    case LaunchProgram:
    case ActivateOrLaunch:
    case LaunchAndActivate:
        return TDoActiveFields::From(RecordAs<TLaunchRec>(command, record));
    case SoundBeep:
    case SoundWaveFile:
        return TDoSoundFields::From(RecordAs<TSoundRec>(command, record));
    case LoadNewMacroFile:
        return TDoSwapFields{RecordAs<TStringRec>(command, record).text};
    case LoadTextFile:
        return TDoTextInsertFields{RecordAs<TStringRec>(command, record).text};
    case Remark:
        return TDoRemarkFields::From(RecordAs<TStringRec>(command, record));
    case WebSite:
    case WebFtp:
        return TDoWebStuffFields::From(command == WebFtp, RecordAs<TStringRec>(command, record));
    case ResizeWindow:
    case RepositionWindow:
        return TDoSizeItFields::From(RecordAs<TWinPlaceRec>(command, record));
    case MaximizeWindow:
    case MinimizeWindow:
    case RestoreWindow:
    case CloseWindow:
    case HideWindow:
    case ShowWindow:
    case ShutDownProgram:
        return TDoSystemCommandFields::From(RecordAs<TWinCmdRec>(command, record));
    case MouseMove:
    case LeftMouseButton:
    case RightMouseButton:
    case MiddleMouseButton:
    case MouseWheel:
        return TDoMouseFields::From(RecordAs<TMouseRec>(command, record));
    case ClipboardCopy:
    case ClipboardPaste:
    case ClipboardStartCopy:
    case ClipboardEndCopy:
    case ClipboardFileCopy:
        return TDoClipboardFields::From(RecordAs<TClipRec>(command, record));
    case ControlKey:
    case AltKey:
    case ShiftKey:
    case WinKey:
        return TDoKeyUpDownFields::From(RecordAs<TModKeyRec>(command, record));
    case ChangeDirectory:
    case DeleteFile:
    case CopyFile:
    case RenameFile:
        return TDoDOSFilesFields::From(RecordAs<TFileCmdRec>(command, record));
    }
    return std::nullopt;
}

CommandOutcome ConfirmFields(const DialogFields& fields, const PathChecks& paths) {
    return std::visit(
        [&paths](const auto& f) -> CommandOutcome {
            if constexpr (requires { OkButtonClick(f, paths); })
                return OkButtonClick(f, paths);
            else
                return OkButtonClick(f);
        },
        fields);
}

} // namespace kv
