/*
 * Checks the VB-style error type and the file helpers. Each file test builds its own tree in a
 * fresh TempDir, so the cases do not see each other. The path tests compare joining, separator
 * conversion and case-insensitive lookup against real files. The last two tests probe
 * folderNameInside and readFileInside with symlinks, fifos, `..` escapes and a size bound.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/textfile.h"
#include "platform/vb_error.h"
#include "tests/support/vb_error_of.h"
#include "tests/support/temp_dir.h"

using namespace platform;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

using testsupport::errorOf;

// Each case pairs an error number with the text that what() must return. The negative number
// checks that values far outside the small codes still carry text.
TEST(VbErrors, CarryNumberAndText) {
    struct Case {
        int number;
        const char* text;
    } cases[] = {{53, "File not found"},
                 {6, "Overflow"},
                 {429, "ActiveX component can't create object"},
                 {-2147012889, "Automation error"}};
    for (const auto& c : cases) {
        try {
            // raise is expected to throw a VbError; the catch then checks both the number and the
            // message it carried.
            platform::raise(c.number);
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST(Files, ProgramFolder) {
    const std::string real = programFolder();
    EXPECT_FALSE(real.empty());
    // No trailing slash is expected, so joining with the executable's base name gives a real file
    // path.
    EXPECT_NE(real.back(), '/');
    EXPECT_TRUE(fileExists(joinPath(real, executableBaseName())));
    // This holds only while the test binary is built under the name test_platform.
    EXPECT_EQ(executableBaseName(), "test_platform");
}

TEST(Files, PathText) {
    EXPECT_EQ(joinPath("/a", "b"), "/a/b");
    EXPECT_EQ(joinPath("/a/", "b"), "/a/b");
    // A leading backslash counts as a separator, so it is merged with the join instead of doubled.
    EXPECT_EQ(joinPath("/a", "\\b"), "/a/b");
    // An empty folder gives the name alone, with no leading slash.
    EXPECT_EQ(joinPath("", "b"), "b");
    EXPECT_EQ(toNativePath("data\\题库\\x.txt"), "data/题库/x.txt");
}

TEST(Files, CaseInsensitiveLookup) {
    TempDir dir;
    ASSERT_TRUE(makeDir(dir.file("Data/Sub")));
    writeFileBytes(dir.file("Data/Sub/Ver.TXT"), "1");
    writeFileBytes(dir.file("Data/exact.txt"), "a");
    // Two entries differ only in case, so an exact spelling must win over a case-folded match.
    writeFileBytes(dir.file("Data/EXACT.txt"), "b");

    EXPECT_EQ(findExistingCaseInsensitive(dir.file("data/sub/ver.txt")), dir.file("Data/Sub/Ver.TXT"));
    EXPECT_EQ(findExistingCaseInsensitive(dir.file("Data/EXACT.txt")), dir.file("Data/EXACT.txt"));
    // Only the folder's case differs here, so it resolves to Data, and exact.txt is the entry
    // spelled as asked.
    EXPECT_EQ(findExistingCaseInsensitive(dir.file("DATA/exact.txt")), dir.file("Data/exact.txt"));
    // No match gives an empty optional.
    EXPECT_FALSE(findExistingCaseInsensitive(dir.file("data/none.txt")));

    // Backslash input is converted, and each existing component takes its on-disk case.
    EXPECT_EQ(resolvePath(dir.path() + "\\DATA\\SUB\\ver.txt"), dir.file("Data/Sub/Ver.TXT"));
    // Only the last name is new: the existing folders take their real case and the new name stays
    // as written, so the path can be used to create the file.
    EXPECT_EQ(resolvePath(dir.path() + "\\data\\new.txt"), dir.file("Data/new.txt"));
    EXPECT_EQ(resolvePath(dir.path() + "\\no\\new.txt"), dir.file("no/new.txt"));
}

TEST(Files, ModifiedTime) {
    TempDir dir;
    const auto a = dir.file("a.bin");
    writeFileBytes(a, "x");
    EXPECT_TRUE(fileModifiedTime(a).has_value());
    EXPECT_FALSE(fileModifiedTime(dir.file("none")));
}

TEST(Files, MakeDir) {
    TempDir dir;
    EXPECT_TRUE(makeDir(dir.file("x/y/z")));
    // A folder that already exists counts as success.
    EXPECT_TRUE(makeDir(dir.file("x/y/z")));
    writeFileBytes(dir.file("f"), "");
    // A regular file already at the name makes makeDir fail.
    EXPECT_FALSE(makeDir(dir.file("f")));
}

TEST(Files, FolderNameInside) {
    TempDir dir;
    const std::string prog = dir.file("prog");
    ASSERT_TRUE(makeDir(prog + "/cadbank/sub"));
    ASSERT_TRUE(makeDir(dir.file("victim")));
    // `out` leads outside prog while `alias` leads back inside it, so links must be resolved
    // before the check.
    ASSERT_EQ(::symlink(dir.file("victim").c_str(), (prog + "/out").c_str()), 0);
    ASSERT_EQ(::symlink((prog + "/cadbank").c_str(), (prog + "/alias").c_str()), 0);
    const struct {
        const char* name;
        bool inside;
    } cases[] = {
        {"", true},           {".", true},           {"cadbank", true},       {"CADBANK", true},
        {"cadbank/", true},   {"cadbank\\sub", true}, {"notyet", true},        {"alias", true},
        {"../victim", false}, {"..", false},         {"cadbank/../..", false}, {"/tmp", false},
        {"\\tmp", false},     {"C:\\data", false},   {"c:data", false},       {"out", false},
        {"out/new", false},   {"a//b", true},        {"./cadbank", true},    {"tab\tname", false},
    };
    // The name is streamed so that a failing case shows which one it was.
    for (const auto& c : cases) EXPECT_EQ(folderNameInside(prog, c.name), c.inside) << '"' << c.name << '"';
    // A program folder that does not exist makes even a plain name count as outside.
    EXPECT_FALSE(folderNameInside(dir.file("missing"), "cadbank"));
}

TEST(Files, ReadFileInside) {
    TempDir dir;
    const std::string prog = dir.file("prog");
    ASSERT_TRUE(makeDir(prog + "/cadbank/sub"));
    writeFileBytes(prog + "/cadbank/page.htm", "<p>page</p>");
    writeFileBytes(prog + "/cadbank/full.bin", std::string(64, 'x'));
    // 64 and 65 bytes bracket the limit passed below: exactly the limit is read, and one byte over
    // is refused.
    writeFileBytes(prog + "/cadbank/over.bin", std::string(65, 'x'));
    writeFileBytes(prog + "/cadbank/empty.bin", "");
    writeFileBytes(dir.file("secret.txt"), "outside");
    // The image extension does not matter; a fifo is refused because it is not a regular file.
    ASSERT_EQ(::mkfifo((prog + "/cadbank/fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(dir.file("secret.txt").c_str(), (prog + "/cadbank/out.png").c_str()), 0);
    ASSERT_EQ(::symlink((prog + "/cadbank/page.htm").c_str(), (prog + "/cadbank/alias.htm").c_str()), 0);
    const struct {
        std::string path;
        std::optional<std::string> want;
    } cases[] = {
        {prog + "/cadbank/page.htm", "<p>page</p>"},
        {prog + "/cadbank/sub/../page.htm", "<p>page</p>"},
        {prog + "/cadbank/alias.htm", "<p>page</p>"},
        {prog + "/cadbank/full.bin", std::string(64, 'x')},
        {prog + "/cadbank/empty.bin", ""},
        {prog + "/cadbank/over.bin", std::nullopt},
        {prog + "/cadbank/fifo.png", std::nullopt},
        {prog + "/cadbank/out.png", std::nullopt},
        {prog + "/cadbank/../../secret.txt", std::nullopt},
        {prog + "/cadbank/../../../../../../../../dev/zero", std::nullopt},
        {prog + "/cadbank/sub", std::nullopt},
        {prog + "/cadbank/missing.png", std::nullopt},
    };
    // nullopt means refused; size, file type, link target and `..` escapes are all judged after
    // the path is resolved.
    for (const auto& c : cases) EXPECT_EQ(readFileInside(prog, c.path, 64), c.want) << c.path;
    EXPECT_FALSE(readFileInside(dir.file("missing"), prog + "/cadbank/page.htm", 64));
    // With / as the folder, every path is inside, so the device is refused for its type alone.
    EXPECT_FALSE(readFileInside("/", "/dev/zero", 64)) << "a device, even inside the folder";
}
