// kvn remap, run as a user would run it: the table printed, changed and reset in the file
// beside the macro file.

#include "support/RunKvn.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using kv::test::RunKvn;
using kv::test::ShellQuote;

namespace {

const std::string kDefaults = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                              " !\"#$%&'()*+,-./:;<=>?@[\\]^_`}~";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Plant(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(KvnRemap, PrintsChangesAndResetsTheTableBesideTheMacroFile) {
    kv::test::TempDir home;
    const std::string macroFile = home.File("work.kvn");
    const std::string remapFile = home.File("work.KVS");
    Plant(macroFile, "");
    const std::string file = ShellQuote(macroFile);

    // No remap file yet: the defaults, and printing makes no file.
    auto r = RunKvn(home.Path(), "remap " + file);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 93U);
    EXPECT_EQ(lines[0], "A\tA");
    EXPECT_EQ(lines[26], "a\ta");
    EXPECT_EQ(lines[52], "0\t0");
    EXPECT_EQ(lines[62], "space\tspace");
    EXPECT_EQ(lines[90], "`\t`");
    EXPECT_EQ(lines[92], "~\t~");
    EXPECT_FALSE(std::filesystem::exists(remapFile));

    // Changes, one per --set; "==x" remaps the equals sign, é is stored in Windows-1252.
    r = RunKvn(home.Path(), "remap " + file +
                                " --set A=b --set '~=none' --set space=#95 --set '==x' --set "
                                "'a=\xC3\xA9'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::string expected = kDefaults;
    expected[0] = 'b';
    expected[92] = '\0';
    expected[62] = '_';
    expected[62 + kDefaults.substr(62).find('=')] = 'x';
    expected[26] = '\xE9';
    EXPECT_EQ(FileText(remapFile), expected);
    EXPECT_EQ(FileText(macroFile), "") << "the macro file is never touched";
    lines = Lines(RunKvn(home.Path(), "remap " + file).out);
    ASSERT_EQ(lines.size(), 93U);
    EXPECT_EQ(lines[0], "A\tb");
    EXPECT_EQ(lines[26], "a\t\xC3\xA9");
    EXPECT_EQ(lines[62], "space\t_");
    EXPECT_EQ(lines[92], "~\tnone");

    // Refused, the file unchanged: keys outside the table, bad characters, bad syntax.
    for (const char* bad : {"'{=a'", "'|=a'", "A=ab", "A", "A=", "'\xC3\xA9=a'", "A=#256"}) {
        SCOPED_TRACE(bad);
        r = RunKvn(home.Path(), "remap " + file + " --set " + bad);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("kvn: --set"), std::string::npos) << r.err;
        EXPECT_EQ(FileText(remapFile), expected);
    }
    EXPECT_NE(RunKvn(home.Path(), "remap " + file + " --set '{=a'").err.find("cannot be remapped"),
              std::string::npos);

    // Reset comes before the changes given with it.
    r = RunKvn(home.Path(), "remap " + file + " --reset --set z=Z");
    ASSERT_EQ(r.status, 0) << r.err;
    expected = kDefaults;
    expected[51] = 'Z';
    EXPECT_EQ(FileText(remapFile), expected);

    // A damaged remap file is reported, never taken for a table; --reset mends it.
    Plant(remapFile, "short");
    r = RunKvn(home.Path(), "remap " + file);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    EXPECT_EQ(RunKvn(home.Path(), "remap " + file + " --set A=B").status, 1);
    EXPECT_EQ(FileText(remapFile), "short");
    ASSERT_EQ(RunKvn(home.Path(), "remap " + file + " --reset").status, 0);
    EXPECT_EQ(FileText(remapFile), kDefaults);
}

TEST(KvnRemap, OtherNamesGetTheirOwnRemapFileAndMissingFilesAreRefused) {
    kv::test::TempDir home;
    const std::string notes = home.File("notes.kvs");
    Plant(notes, "macros");
    auto r = RunKvn(home.Path(), "remap " + ShellQuote(notes) + " --set 1=2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FileText(notes), "macros");
    std::string expected = kDefaults;
    expected[53] = '2';
    EXPECT_EQ(FileText(home.File("notes.kvs.KVS")), expected);

    r = RunKvn(home.Path(), "remap " + ShellQuote(home.File("missing.kvn")) + " --set A=b");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(std::filesystem::exists(home.File("missing.KVS")));
}

} // namespace
