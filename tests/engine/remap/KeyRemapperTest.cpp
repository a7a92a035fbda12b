#include "engine/remap/KeyRemapper.h"
#include "engine/core/Ansi.h"
#include "engine/remap/RemapTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace kv {
namespace {

using test::ReadBytes;
using test::TempDir;

std::string TableText(const RemapTable& t) {
    return std::string(t.begin(), t.end());
}

TEST(RemapTable, GroupsSitInTheSwapBlockInOrderWithTheirDefaults) {
    struct Group {
        std::size_t blockOffset;
        std::string keys;
    };
    const std::vector<Group> groups = {
        {8, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {34, "abcdefghijklmnopqrstuvwxyz"},
        {60, "0123456789"},
        {70, " !\"#$%&'()*+,-./:;<=>?@[\\]^_`}~"},
    };
    OwnedSwapBlock block;
    block.Data()[7] = 0xEE;
    block.Data()[101] = 0xEE;
    block.SetTable(DefaultRemapTable());
    std::size_t index = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(kRemapGroups[g].caption);
        EXPECT_EQ(kRemapGroups[g].first, index);
        EXPECT_EQ(kRemapGroups[g].keys, groups[g].keys);
        for (std::size_t k = 0; k < groups[g].keys.size(); ++k, ++index) {
            const char key = groups[g].keys[k];
            EXPECT_EQ(RemapKey(index), key);
            EXPECT_EQ(RemapIndex(key), index);
            EXPECT_EQ(block.Data()[groups[g].blockOffset + k], static_cast<std::uint8_t>(key));
        }
    }
    EXPECT_EQ(index, kRemapTableSize);
    EXPECT_EQ(block.Data()[7], 0xEE) << "the hook handle is not part of the table";
    EXPECT_EQ(block.Data()[101], 0xEE) << "the table ends at offset 100";
    block.SetTableByte(0, 'b');
    EXPECT_EQ(block.Data()[8], 'b');
    EXPECT_EQ(block.Table()[0], 'b');
}

TEST(RemapTable, KeysOutsideTheTableCannotBeRemapped) {
    for (const char key : {'{', '|', '\0', '\t', '\x7F', '\xE9', '\x80'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(key)));
        EXPECT_FALSE(RemapIndex(key));
    }
    EXPECT_EQ(RemapKey(kRemapTableSize), '\0');
}

TEST(RemapTable, RemapFileIsNeverTheMacroFileItself) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/u/WORK.KVN", "/home/u/WORK.KVS"},
        {"/home/u/work.kvn", "/home/u/work.KVS"},
        {"/home/u/Mixed.KvN", "/home/u/Mixed.KVS"},
        {"C:\\Macros\\KVDEF.KVN", "C:\\Macros\\KVDEF.KVS"},
        {"/home/u/work.kvs", "/home/u/work.kvs.KVS"},
        {"/home/u/work.KVS", "/home/u/work.KVS.KVS"},
        {"/home/u/notes.txt", "/home/u/notes.txt.KVS"},
        {"/home/u/KVN", "/home/u/KVN.KVS"},
        {"/home/u/x.KVN.bak", "/home/u/x.KVN.bak.KVS"},
        {"/home/u/caf\xE9.kvn", "/home/u/caf\xE9.KVS"},
    };
    for (const auto& [macroFile, remapFile] : cases) {
        SCOPED_TRACE(macroFile);
        EXPECT_EQ(RemapFileName(macroFile), remapFile);
        EXPECT_NE(AnsiUpper(RemapFileName(macroFile)), AnsiUpper(macroFile));
    }
}

TEST(RemapTable, CharacterNamesReadBackAsEveryByte) {
    for (int c = 0; c < 256; ++c) {
        const std::string name = RemapCharName(static_cast<std::uint8_t>(c));
        EXPECT_EQ(ParseRemapChar(name), c) << name;
    }
    EXPECT_EQ(RemapCharName(0), "none");
    EXPECT_EQ(RemapCharName(' '), "space");
    EXPECT_EQ(RemapCharName('b'), "b");
    EXPECT_EQ(RemapCharName(9), "#9");
    EXPECT_EQ(RemapCharName(0xE9), "\xE9");
    EXPECT_EQ(ParseRemapChar("#"), '#') << "a lone # is the character itself";
    for (const char* bad : {"", "ab", "#256", "#-1", "#1a", "#0000", "\t", "None"})
        EXPECT_FALSE(ParseRemapChar(bad)) << bad;
    EXPECT_EQ(RemapKeyName(62), "space");
    EXPECT_EQ(RemapKeyName(92), "~");
}

// Writes what it is given beside the tests' own files; can be told to refuse.
class RecordingDurableFiles : public DurableFiles {
public:
    bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string* error,
                      Links) override {
        written.push_back(path);
        if (refuse) {
            *error = "refused";
            return false;
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return true;
    }
    bool CreateWhole(const std::string& path, std::string_view bytes, std::string* error) override {
        return !std::filesystem::exists(path) && ReplaceWhole(path, bytes, error, Links::Follow);
    }
    bool Recover(const std::string&, std::string*) override { return true; }
    std::FILE* OpenToRead(const std::string& path, int* err) override {
        ++opened;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        *err = f ? 0 : errno;
        return f;
    }
    std::vector<std::string> written;
    int opened = 0;
    bool refuse = false;
};

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The keyboard as the remapper leaves it: every table applied, in order.
struct LiveKeyboard : KeyRemap {
    bool Apply(const RemapTable& table) override {
        applied.push_back(TableText(table));
        return true;
    }
    void Restore() override { applied.push_back(TableText(DefaultRemapTable())); }
    std::vector<std::string> applied;
};

TEST(KeyRemapper, EachMacroFileKeepsItsOwnTableBesideIt) {
    TempDir dir;
    RecordingDurableFiles disk;
    OwnedSwapBlock block;
    KeyRemapper remapper(block, &disk);
    LiveKeyboard live;
    remapper.SetLive(&live);
    EXPECT_TRUE(live.applied.empty()) << "the keyboard waits for a table";

    // A macro file seen for the first time gets the default table, written durably.
    const std::string first = dir.File("first.kvn");
    remapper.GetSwapFile(first);
    EXPECT_EQ(remapper.SwapFile(), dir.File("first.KVS"));
    ASSERT_EQ(disk.written, std::vector<std::string>{dir.File("first.KVS")});
    const std::string defaults = TableText(DefaultRemapTable());
    const auto onDisk = ReadBytes(dir.File("first.KVS"));
    EXPECT_EQ(std::string(onDisk.begin(), onDisk.end()), defaults);
    EXPECT_EQ(TableText(block.Table()), defaults);

    EXPECT_EQ(live.applied.back(), defaults);

    // A change saved, another file made current, then the first again: its change is back,
    // on the keyboard too, each time at once.
    remapper.SetTableByte(*RemapIndex('A'), 'b');
    EXPECT_EQ(live.applied.back()[0], 'b');
    remapper.SetTableByte(*RemapIndex('~'), 0);
    EXPECT_EQ(live.applied.back()[92], 0);
    EXPECT_TRUE(remapper.SaveVuraZazu(remapper.SwapFile()));
    remapper.GetSwapFile(dir.File("second.txt"));
    EXPECT_EQ(remapper.SwapFile(), dir.File("second.txt.KVS"));
    EXPECT_EQ(TableText(block.Table()), defaults);
    EXPECT_EQ(live.applied.back(), defaults);
    remapper.GetSwapFile(first);
    EXPECT_EQ(block.TableByte(0), 'b');
    EXPECT_EQ(live.applied.back(), TableText(block.Table()));
    EXPECT_EQ(block.TableByte(92), 0);
    EXPECT_EQ(disk.written.size(), 3U) << "an existing remap file is only read";
    EXPECT_GT(disk.opened, 0) << "read through the disk port, never waiting on a pipe";
}

TEST(KeyRemapper, UnreadableOrShortFilesLeaveTheTableAsItWas) {
    TempDir dir;
    OwnedSwapBlock block;
    KeyRemapper remapper(block, nullptr);
    LiveKeyboard live;
    remapper.SetLive(&live);
    RemapTable before = DefaultRemapTable();
    before[5] = '!';
    block.SetTable(before);

    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
    };
    const std::vector<Case> cases = {
        {"short file", [](const std::string& p) { WriteFile(p, std::string(92, 'x')); }},
        {"empty file", [](const std::string& p) { WriteFile(p, ""); }},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string macroFile = dir.File(std::string(c.what) + ".KVN");
        c.plant(RemapFileName(macroFile));
        remapper.GetSwapFile(macroFile);
        EXPECT_EQ(TableText(block.Table()), TableText(before));
    }
    EXPECT_FALSE(remapper.LoadVuraZazu(dir.File("missing.KVS")));
    EXPECT_EQ(TableText(block.Table()), TableText(before));
    EXPECT_TRUE(live.applied.empty()) << "nothing read, nothing changed on the keyboard";

    // A longer file gives its first record.
    const std::string longer = dir.File("long.KVS");
    WriteFile(longer, std::string(93, 'q') + "tail");
    EXPECT_TRUE(remapper.LoadVuraZazu(longer));
    EXPECT_EQ(TableText(block.Table()), std::string(93, 'q'));
}

TEST(KeyRemapper, AFileThatCannotBeWrittenIsSkipped) {
    TempDir dir;
    RecordingDurableFiles disk;
    disk.refuse = true;
    OwnedSwapBlock block;
    KeyRemapper remapper(block, &disk);
    remapper.GetSwapFile(dir.File("new.kvn"));
    EXPECT_EQ(TableText(block.Table()), TableText(DefaultRemapTable()))
        << "the table is live even when it cannot be kept";
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.KVS")));

    KeyRemapper plain(block, nullptr);
    EXPECT_FALSE(plain.SaveVuraZazu(dir.File("no-such-folder/x.KVS")));
}

TEST(KeyRemapper, FileNamesInWindows1252AreUtf8OnDisk) {
    TempDir dir;
    OwnedSwapBlock block;
    KeyRemapper remapper(block, nullptr);
    remapper.GetSwapFile(Utf8ToAnsi(dir.File("caf\xC3\xA9.kvn")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("caf\xC3\xA9.KVS")));
}

} // namespace
} // namespace kv
