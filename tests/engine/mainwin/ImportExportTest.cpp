// Import from the three source formats, its checks, and export, on files in a temporary
// folder. The older format and Typeword files are written byte by byte here.

#include "engine/mainwin/ImportExport.h"

#include "engine/activation/HotKeys.h"
#include "engine/mainwin/PopupMenuPlaces.h"
#include "support/MacroFileBytes.h"
#include "support/TempMacroFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace kv;

namespace {

std::uint16_t Code(const char* name) {
    return static_cast<std::uint16_t>(HotKeyFromName(name).value());
}

void PutString(std::vector<unsigned char>& b, std::size_t at, const std::string& s) {
    b[at] = static_cast<unsigned char>(s.size());
    std::copy(s.begin(), s.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 1));
}
void Put16(std::vector<unsigned char>& b, std::size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v & 0xFF);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// A record of the older format.
std::vector<unsigned char> Older(const std::string& nick, std::uint16_t activation,
                                 std::uint16_t scope, const std::string& text, bool clipboard,
                                 const std::string& scopeName = "") {
    std::vector<unsigned char> b(kOlderRecordSize, 0);
    PutString(b, 0, nick);
    PutString(b, 51, scopeName);
    Put16(b, 82, activation);
    Put16(b, 84, scope);
    b[86] = 1;
    b[87] = clipboard ? 1 : 0;
    b[88] = 0x5A;
    std::copy(text.begin(), text.end(), b.begin() + 90);
    b[5091] = 4; // weekly
    for (std::size_t i = 5093; i < 5105; ++i)
        b[i] = static_cast<unsigned char>(i - 5090);
    Put16(b, 5105, 90);
    b[5107] = 6;
    Put16(b, 5108, 2003);
    b[5110] = 1;
    b[5111] = 1;
    return b;
}

// A record of a Typeword file.
std::vector<unsigned char> Typeword(const std::string& word, const std::string& text,
                                    bool clipboard) {
    std::vector<unsigned char> b(kTypewordRecordSize, 0);
    PutString(b, 3, word);
    b[14] = 1;
    b[15] = 7;
    std::copy(text.begin(), text.end(), b.begin() + 17);
    b[3018] = clipboard ? 1 : 0;
    return b;
}

std::vector<unsigned char> Join(std::initializer_list<std::vector<unsigned char>> records) {
    std::vector<unsigned char> all;
    for (const auto& r : records)
        all.insert(all.end(), r.begin(), r.end());
    return all;
}

MacroRecord Macro(const std::string& nick, std::uint16_t activation, Scope scope) {
    MacroRecord r;
    r.nickname = nick;
    r.activation = activation;
    r.scope = static_cast<std::uint16_t>(scope);
    r.text = nick + " text";
    r.icon = "MAIN";
    return r;
}

MacroRecord System(int n) {
    MacroRecord r =
        Macro("", static_cast<std::uint16_t>(Code("Ctrl+Alt+Shift+W") + n - 1), Scope::System);
    r.scopeName = std::to_string(n);
    return r;
}

class ImportExport : public ::testing::Test, protected test::TempMacroFile {
protected:
    void Load(const std::vector<MacroRecord>& records) {
        settings.currentFile = dir.File("work.kvn");
        test::WriteMacroFile(settings.currentFile, records);
        file.LoadMacroFile(settings.currentFile);
    }
    ImportSource Read(const std::string& name, const std::vector<unsigned char>& bytes) {
        test::WriteBytes(dir.File(name), bytes);
        auto source = ReadImportSource(dir.File(name), prompts);
        EXPECT_TRUE(source.has_value());
        return source.value_or(ImportSource{});
    }
    MacroRecord At(int place) {
        MacroRecord r;
        EXPECT_TRUE(ReadMacroRecordWhole(settings.currentFile, place, r));
        return r;
    }
};

TEST(ImportText, OlderLaunchesBecomeTodaysTagsAndClipboardTextsAreWrappedWhole) {
    const struct {
        std::string older, today;
    } launches[] = {
        {"<LAUNCH> /usr/bin/gedit", "<LAUNCH:/usr/bin/gedit>"},
        {"<LAUNCH> gedit<PARAM>/tmp/notes", "<CHDIR:/tmp/notes><LAUNCH:gedit>"},
        {"<LAUNCH> " + std::string(300, 'x'), "<LAUNCH:" + std::string(246, 'x') + ">"},
    };
    for (const auto& l : launches)
        EXPECT_EQ(RewriteOlderLaunch(l.older), l.today);

    EXPECT_EQ(WrapForClipboard("abc"), "<BEGCLIP>abc<ENDCLIP><CLIPP>");
    const std::string wrapped = WrapForClipboard(std::string(5000, 'y'));
    EXPECT_EQ(wrapped.size(), 5000u);
    EXPECT_TRUE(wrapped.ends_with("y<ENDCLIP><CLIPP>"));
}

TEST_F(ImportExport, ForeignRecordsBecomeMacroRecords) {
    Load({System(1), System(2), System(3), System(4)});
    clock.Set({2026, 12, 10, 9, 30, 0, 0});
    const auto kv2 = Join({Older("Mail", Code("Ctrl+M"), 2, "hello", false, "Thunderbird"),
                           Older("Clip", 10000, 1, "clip me", true),
                           Older("Run", Code("Ctrl+R"), 1, "<LAUNCH> gedit<PARAM>/tmp", true)});
    const ImportSource older = Read("old.kv2", kv2);
    ASSERT_EQ(older.entries.size(), 3u);
    EXPECT_EQ(older.entries[0], (ImportEntry{"Mail", 2, Code("Ctrl+M"), "Thunderbird", "", 0}));
    EXPECT_EQ(ImportRowText(older.entries[0].activation, "", "Mail", 2, "Thunderbird"),
              "Ctrl+M\tMail\tThunderbird");

    const auto raw = [&](const std::vector<unsigned char>& all, std::size_t size, int i) {
        return std::span<const std::uint8_t>(all.data() + static_cast<std::size_t>(i) * size, size);
    };
    MacroRecord r =
        BuildImportedRecord(ImportKind::OlderFormat, raw(kv2, kOlderRecordSize, 0), clock.Now());
    EXPECT_EQ(r.nickname, "Mail");
    EXPECT_EQ(r.scopeName, "Thunderbird");
    EXPECT_EQ(r.scope, 2);
    EXPECT_EQ(r.reserved98, 0x5A);
    EXPECT_EQ(r.text, "hello");
    EXPECT_EQ(r.icon, "MAIN");
    EXPECT_EQ(r.lastModified, ToDayCount(clock.Now()));
    EXPECT_EQ(r.typeword, "");
    // The schedule bytes land at their places in the record.
    const RecordBytes packed = r.Pack();
    EXPECT_EQ(packed[5114], 4);
    for (std::size_t i = 5116; i < 5128; ++i)
        EXPECT_EQ(packed[i], i - 5113) << i;
    EXPECT_EQ(packed[5128], 90);
    EXPECT_EQ(packed[5130], 6);
    EXPECT_EQ(packed[5131] | packed[5132] << 8, 2003);
    EXPECT_EQ(packed[5133], 1);
    EXPECT_EQ(packed[5134], 1);
    EXPECT_EQ(BuildImportedRecord(ImportKind::OlderFormat, raw(kv2, kOlderRecordSize, 1), {}).text,
              "<BEGCLIP>clip me<ENDCLIP><CLIPP>");
    // A rewritten launch is not wrapped, whatever its flag says.
    EXPECT_EQ(BuildImportedRecord(ImportKind::OlderFormat, raw(kv2, kOlderRecordSize, 2), {}).text,
              "<CHDIR:/tmp><LAUNCH:gedit>");

    const auto twk = Join(
        {Typeword("addr", "12 Main St", false), Typeword("long", std::string(2990, 'z'), true)});
    const ImportSource words = Read("words.TWK", twk);
    ASSERT_EQ(words.entries.size(), 2u);
    EXPECT_EQ(words.entries[0], (ImportEntry{"", 1, 20000, "", "addr", 0}));
    r = BuildImportedRecord(ImportKind::TypewordFile, raw(twk, kTypewordRecordSize, 0),
                            clock.Now());
    EXPECT_EQ(r.activation, 20000);
    EXPECT_EQ(r.scope, 1);
    EXPECT_EQ(r.text, "12 Main St");
    EXPECT_EQ(r.reserved98, 7);
    EXPECT_EQ(r.topMostOnly, 1);
    EXPECT_EQ(r.schedule.kind, 1);
    EXPECT_EQ(r.schedule.month, 1);
    EXPECT_EQ(r.schedule.day, 1);
    EXPECT_EQ(r.schedule.minutesPastHour, 15);
    EXPECT_EQ(r.schedule.intervalMinutes, 15);
    EXPECT_EQ(r.schedule.dayOfWeek, 1);
    EXPECT_EQ(r.schedule.year, 1998);
    EXPECT_EQ(r.schedule.pm, 1);
    EXPECT_EQ(ImportRowText(20000, "addr", "", 1, ""), "addr\t\tGLOBAL");
    r = BuildImportedRecord(ImportKind::TypewordFile, raw(twk, kTypewordRecordSize, 1), {});
    EXPECT_EQ(r.text.size(), 2990u + 25u);
}

TEST_F(ImportExport, SourcesThatCannotBeReadAreRefusedWithTheirMessage) {
    Load({System(1)});
    EXPECT_FALSE(ReadImportSource(dir.File("notes.txt"), prompts));
    EXPECT_FALSE(ReadImportSource(dir.File("missing.KVN"), prompts));
    ASSERT_EQ(prompts.Records().size(), 2u);
    EXPECT_EQ(prompts.Records()[0].text,
              "Improper file type selected.  Please choose a different file.");
    EXPECT_EQ(prompts.Records()[1].text, "Unable to open import file.");
    // A part record at the end is no entry.
    auto bytes = test::MacroFileBytes({System(1), Macro("A", 10000, Scope::Global)});
    bytes.resize(bytes.size() + 100, 0x41);
    EXPECT_EQ(Read("other.kvn", bytes).entries.size(), 1u);
}

// From a macro file (here the current one itself): the clash with its own GLOBAL hot key,
// the capacity warning, the question, and what is appended.
TEST_F(ImportExport, ClashesAndCapacityLeaveMacrosOutAfterTheQuestion) {
    std::vector<MacroRecord> records = {System(1),
                                        System(2),
                                        System(3),
                                        System(4),
                                        Macro("Global", Code("Ctrl+G"), Scope::Global),
                                        Macro("Window", Code("Ctrl+W"), Scope::Window),
                                        Macro("Typed", 20000, Scope::Global)};
    records[6].typeword = "tw";
    Load(records);
    const ImportSource self = *ReadImportSource(settings.currentFile, prompts);
    ASSERT_EQ(self.entries.size(), 3u); // the SYSTEM macros are left out

    std::vector<bool> none(3, false);
    EXPECT_FALSE(CheckImport(self, none, block, prompts));
    EXPECT_EQ(prompts.Records().back().text,
              "No macros are flagged for import.  Click on the macros you wish to import.");

    std::vector<bool> all(3, true);
    prompts.Clear();
    EXPECT_FALSE(CheckImport(self, all, block, prompts)); // No to the question
    ASSERT_EQ(prompts.Records().size(), 2u);
    EXPECT_EQ(prompts.Records()[0].text,
              "A Global Hot Key for Ctrl+G already exists.  This macro will not be imported.");
    EXPECT_EQ(prompts.Records()[1].text,
              "One or macro were flagged to be excluded from the import.  Continue import "
              "anyway?");
    EXPECT_EQ(all, (std::vector<bool>{false, true, true}));

    prompts.QueueAnswer(true);
    all.assign(3, true);
    const auto chosen = CheckImport(self, all, block, prompts);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (std::vector<int>{1, 2}));
    EXPECT_EQ(ImportMacros(self, *chosen, file, block, clock.Now(), prompts),
              (std::vector<int>{8, 9}));
    EXPECT_EQ(At(8), records[5]);
    EXPECT_EQ(At(9), records[6]);

    // 498 macros and 5 chosen: the warning names 3 and the first two come in.
    records.resize(498, Macro("Filler", 10000, Scope::Global));
    Load(records);
    const ImportSource full = *ReadImportSource(settings.currentFile, prompts);
    std::vector<bool> five(full.entries.size(), false);
    std::fill(five.begin() + 1, five.begin() + 6, true);
    prompts.Clear();
    prompts.QueueAnswer(true);
    const auto two = CheckImport(full, five, block, prompts);
    ASSERT_TRUE(two);
    EXPECT_EQ(prompts.Records()[0].text, "The maximum capacity of macros per file will be "
                                         "exceeded. The last 3 macros selected will not be "
                                         "imported.");
    EXPECT_EQ(ImportMacros(full, *two, file, block, clock.Now(), prompts),
              (std::vector<int>{499, 500}));
}

TEST_F(ImportExport, ExportWritesTheChosenMacrosAndNeverOverTheCurrentFile) {
    MacroRecord menu = Macro("Menu", Code("Ctrl+N"), Scope::PopupMenu);
    menu.text = MenuArea({5, 6});
    Load({System(1), System(2), System(3), System(4), Macro("One", Code("Ctrl+1"), Scope::Global),
          Macro("Two", 20000, Scope::Window), menu});
    const std::string out = dir.File("out.kvn");
    EXPECT_EQ(ExportMacros(settings.currentFile, {}, out), kNothingToExport);
    EXPECT_TRUE(ExportMacros(settings.currentFile, {5}, settings.currentFile)
                    ->starts_with("The export file cannot be the current macro file"));
    EXPECT_TRUE(ExportMacros(settings.currentFile, {5}, dir.File("./work.kvn")));
    EXPECT_EQ(test::ReadBytes(settings.currentFile).size(), 7 * kRecordSize);
    EXPECT_NE(ExportMacros(settings.currentFile, {9}, out)->find("Nothing was exported"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));

    ASSERT_EQ(ExportMacros(settings.currentFile, {7, 5}, out), std::nullopt);
    EXPECT_EQ(test::ReadBytes(out).size(), 2 * kRecordSize);
    // Round trip: the exported macros come back in as they were, the menu's items too.
    const ImportSource back = *ReadImportSource(out, prompts);
    std::vector<bool> both(2, true);
    prompts.QueueAnswer(true);
    Load({System(1), System(2), System(3), System(4)});
    const auto chosen = CheckImport(back, both, block, prompts);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(ImportMacros(back, *chosen, file, block, clock.Now(), prompts),
              (std::vector<int>{5, 6}));
    EXPECT_EQ(MenuPlaces(At(5).text), (std::vector<int>{5, 6}));
    EXPECT_EQ(At(6).nickname, "One");
}

} // namespace
