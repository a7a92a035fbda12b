// What each command dialog opens with for a new line, told by what "&Ok" makes of it
// untouched, and of it with the blanks a user must fill filled in.

#include "engine/editing/DialogFields.h"

#include "engine/macrotext/DateTimeFormats.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

namespace {

// Every named file and folder exists, except those under /no/.
class AnyPath final : public PathChecks {
public:
    std::optional<std::string> ShortFilePath(std::string_view path) const override {
        if (path.empty() || path.starts_with("/no/"))
            return std::nullopt;
        return std::string(path);
    }
    bool DirectoryExists(std::string_view path) const override {
        return ShortFilePath(path).has_value();
    }
};

// The tag, or "!" and the refusal's text.
std::string Outcome(const CommandOutcome& outcome, Command expected) {
    if (const auto* refusal = std::get_if<DialogRefusal>(&outcome))
        return "!" + refusal->message.text;
    const auto& result = std::get<CommandResult>(outcome);
    EXPECT_EQ(result.command, expected) << result.tag;
    return result.tag;
}

struct Row {
    Command command;
    std::string untouched;                        // what "&Ok" makes of the defaults
    std::function<void(DialogFields&)> fill = {}; // what a user must add
    std::string filled = {};
    std::optional<Command> becomes = {}; // the command filled in, when another choice is made
};

template <class F>
std::function<void(DialogFields&)> Set(std::function<void(F&)> change) {
    return [change](DialogFields& fields) { change(std::get<F>(fields)); };
}

TEST(DialogFields, EachCommandsNewLineStartsFromItsDialogsDefaults) {
    using enum Command;
    Settings settings;
    settings.lastDateFormat = 3;
    settings.suppressZerosInDate = false;
    settings.lastTimeFormat = 2;
    settings.suppressZerosInTime = true;
    const std::string date = "<" + std::string(kDateFormatNames[3]) + "{YF000}>";
    const std::string time = "<" + std::string(kTimeFormatNames[2]) + "{N}>";
    const std::string noTitle = "!No entry made for Window Title.  Please correct.";
    const std::string noFile = "!Specified Text File does not exist.  Please correct.";
    const std::string noName = "!No new name specified.  Please correct.";
    auto titled = [](LaunchKind kind) {
        return Set<TDoActiveFields>([kind](TDoActiveFields& f) {
            f.kind = kind;
            f.winTitle = "Mail";
            f.progPath = "mail";
        });
    };
    auto sized = Set<TDoSizeItFields>([](TDoSizeItFields& f) {
        f.theWidth = "640";
        f.theHeight = "480";
    });
    auto named = Set<TDoDOSFilesFields>([](TDoDOSFilesFields& f) {
        f.progPath = "a.txt";
        f.newName = "b.txt";
    });
    const std::vector<Row> rows = {
        {Date, date},
        {Time, time},
        {Delay, "<DELAY:01.00>"},
        {Pause, "<PAUSE>"},
        {RepeatStart, "<REPEAT:0001>"},
        {RepeatPromptStart, "<PROMPTREP>"},
        {RepeatEnd, "<ENDREP>"},
        {RepeatCounter, "<I>"},
        {KeystrokeSpeed, "<SPKEY:0000>"},
        {MouseSpeed, "<SPMSE:0000>"},
        {MacroPlaybackSpeed, "<SPEED:01.00>"},
        // The wait is there before a launch choice is made: switching to one is valid.
        {ActivateWindow, noTitle, titled(LaunchKind::LaunchAndActivate),
         "<LAUNCHNO:00Mail<LAUNCH:mail>", LaunchAndActivate},
        {LaunchProgram, "!Specified Path and Program does not exist.  Please correct.",
         titled(LaunchKind::Launch), "<LAUNCH:mail>"},
        {ActivateOrLaunch, noTitle, titled(LaunchKind::ActivateOrLaunch),
         "<LAUNCHYES:00Mail<LAUNCH:mail>"},
        {LaunchAndActivate, noTitle, titled(LaunchKind::LaunchAndActivate),
         "<LAUNCHNO:00Mail<LAUNCH:mail>"},
        {SoundBeep, "<BEEP>"},
        {SoundWaveFile, "!Specified WAV File does not exist.  Please correct.",
         Set<TDoSoundFields>([](TDoSoundFields& f) { f.progPath = "a.wav"; }), "<WAV1:a.wav>"},
        {LoadNewMacroFile, "!Specified Macro File does not exist.  Please correct.",
         Set<TDoSwapFields>([](TDoSwapFields& f) { f.progPath = "m.kvn"; }), "<SWAP:m.kvn>"},
        {LoadTextFile, "!Specified Path and Program does not exist.  Do you wish to correct?",
         Set<TDoTextInsertFields>([](TDoTextInsertFields& f) { f.progPath = "t.txt"; }),
         "<TFILE:t.txt>"},
        {Remark, "<REM:>"},
        {WebSite, "<HTTP:http://>"},
        {WebFtp, "<FTP:ftp://>"},
        {ResizeWindow, "!Invalid width specified.  Width must be 10 or greater.  Please correct.",
         sized, "<WSIZE:0640,0480\"CURRENT\">"},
        {RepositionWindow, "!Invalid left position specified.  Please correct.", sized,
         "<WPOS:0480,0640\"CURRENT\">"},
        {MaximizeWindow, "<WMAX:\"CURRENT\">"},
        {MinimizeWindow, "<WMIN:\"CURRENT\">"},
        {RestoreWindow, "<WRES:\"CURRENT\">"},
        {CloseWindow, "<WCLS:\"CURRENT\">"},
        {HideWindow, "<WHIDE:\"CURRENT\">"},
        {ShowWindow, "<WSHOW:\"CURRENT\">"},
        {ShutDownProgram, "<WSHUT:\"CURRENT\">"},
        {MouseMove, "!Invalid X Position specified.  Please correct.",
         Set<TDoMouseFields>([](TDoMouseFields& f) {
             f.xPos = "12";
             f.yPos = "34";
         }),
         "<MMS:00012,00034>"},
        {LeftMouseButton, "<LCLK>"},
        {RightMouseButton, "<RCLK>"},
        {MiddleMouseButton, "<MCLK>"},
        {MouseWheel, "<WFW:001>"},
        {ClipboardStartCopy, "<BEGCLIP>"},
        {ClipboardEndCopy, "<ENDCLIP>"},
        {ClipboardFileCopy, noFile,
         Set<TDoClipboardFields>([](TDoClipboardFields& f) { f.progPath = "t.txt"; }),
         "<CLIPF:t.txt>"},
        {ClipboardCopy, "<CLIPC>"},
        {ClipboardPaste, "<CLIPP>"},
        {ControlKey, "<CTLD>"},
        {AltKey, "<ALTD>"},
        {ShiftKey, "<SHFD>"},
        {WinKey, "<WIND>"},
        {ChangeDirectory, "!Specified directory/folder does not exist.  Please correct.",
         Set<TDoDOSFilesFields>([](TDoDOSFilesFields& f) { f.progPath = "/tmp"; }), "<CHDIR:/tmp>"},
        {DeleteFile, noFile, named, "<DELFILE:a.txt>"},
        {CopyFile, noName, named, "<COPYFILE:a.txt;b.txt>"},
        {RenameFile, noName, named, "<RENFILE:a.txt;b.txt>"},
    };
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kCommandCount - 1)); // all but Text
    EXPECT_FALSE(NewLineFields(Text, settings));
    const AnyPath paths;
    for (const Row& row : rows) {
        const std::string name(CommandName(row.command));
        std::optional<DialogFields> fields = NewLineFields(row.command, settings);
        ASSERT_TRUE(fields) << name;
        EXPECT_EQ(Outcome(ConfirmFields(*fields, paths), row.command), row.untouched) << name;
        if (!row.fill)
            continue;
        row.fill(*fields);
        const Command filledAs = row.becomes.value_or(row.command);
        const CommandOutcome made = ConfirmFields(*fields, paths);
        EXPECT_EQ(Outcome(made, filledAs), row.filled) << name;
        // Opened again as an edited line, it makes the same tag.
        if (const auto* result = std::get_if<CommandResult>(&made)) {
            const auto again = LineFields(filledAs, result->record);
            ASSERT_TRUE(again) << name;
            EXPECT_EQ(Outcome(ConfirmFields(*again, paths), filledAs), row.filled) << name;
        }
    }
}

} // namespace
