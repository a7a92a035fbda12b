#include "platform/x11/RemapRecord.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kv::x11 {
namespace {

TEST(RemapRecord, OnlyAWholeRecordIsRead) {
    const std::string heading = "keyvane key remap 1\n";
    struct Case {
        std::string text;
        bool read;
    } cases[] = {
        {heading, true},
        {heading + "38 61,41 62,42\n39 - 7a\n", true},
        {"keyvane key remap 2\n38 61 62\n", false},
        {heading + "7 61 62\n", false},            // below the first keycode
        {heading + "256 61 62\n", false},          // beyond the last
        {heading + "-38 61 62\n", false},          // a sign wraps round
        {heading + "38 61 62 63\n", false},        // a field too many
        {heading + "38 61\n", false},              // a field short
        {heading + "38 61,,62 62\n", false},       // an empty keysym
        {heading + "38 61, 62\n", false},          // a trailing comma
        {heading + "38 -61 62\n", false},          // a negative keysym
        {heading + "38 20000000 62\n", false},     // beyond the keysym range
        {heading + "38 61 62\n38 63 64\n", false}, // a key twice
    };
    for (const Case& c : cases) {
        const auto record = ParseRemapRecord(c.text);
        EXPECT_EQ(record.has_value(), c.read) << c.text;
        if (record) {
            EXPECT_EQ(FormatRemapRecord(*record), c.text);
        }
    }
}

TEST(RemapRecord, TheFileIsReadOnlyWhenItIsAPlainFileOfBoundedSize) {
    kv::test::TempDir dir;
    std::string text;
    EXPECT_EQ(ReadRemapRecordFile(dir.File("none"), text), RecordFile::Missing);

    std::ofstream(dir.File("plain")) << "keyvane key remap 1\n";
    EXPECT_EQ(ReadRemapRecordFile(dir.File("plain"), text), RecordFile::Read);
    EXPECT_EQ(text, "keyvane key remap 1\n");

    // Never waited on, never followed, never read whole when it is huge.
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(dir.File("plain").c_str(), dir.File("link").c_str()), 0);
    std::ofstream(dir.File("huge")).close();
    std::filesystem::resize_file(dir.File("huge"), kMaxRemapRecord + 1);
    for (const char* name : {"pipe", "link", "huge", ""})
        EXPECT_EQ(ReadRemapRecordFile(dir.File(name), text), RecordFile::Unreadable) << name;
}

} // namespace
} // namespace kv::x11
