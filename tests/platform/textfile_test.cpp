#include "platform/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/legacy_text.h"
#include "platform/vb_error.h"
#include "tests/support/file_faults.h"
#include "tests/support/vb_error_of.h"
#include "tests/support/temp_dir.h"

using namespace platform;
using namespace testsupport;
using testsupport::gbkBytes;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;
using Lines = std::vector<std::string>;

using testsupport::errorOf;

namespace {

class TextFile : public testing::Test {
protected:
    void TearDown() override {
        setWriteFailure(-1);
        setReadFailure("");
        setReplaceFailure(0, ReplaceFailure::AfterTemporaryFile);
    }
    TempDir dir;
};
}  // namespace

TEST_F(TextFile, SplitsOnEveryLineEnd) {
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\rb", {"a", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST_F(TextFile, ForEachRawLineSplitsAsReadLinesAcrossBlocksAndStopsWhenAsked) {
    const auto path = dir.file("big.txt");
    // Both CR LFs straddle two 64 KiB reads; the last line stays as stored.
    std::string text = std::string(65535, 'a') + "\r\nb" + std::string(65533, 'c') + "\r\n\xB6\xFE";
    writeFileBytes(path, text);
    Lines seen;
    forEachRawLine(path, [&](const std::string& l) {
        seen.push_back(l);
        return true;
    });
    EXPECT_EQ(seen, splitLines(text));
    EXPECT_EQ(seen.size(), 3u);
    seen.clear();
    forEachRawLine(path, [&](const std::string& l) {
        seen.push_back(l);
        return false;
    });
    EXPECT_EQ(seen, Lines{std::string(65535, 'a')});
    EXPECT_EQ(errorOf([&] { forEachRawLine(dir.file("missing.txt"), [](const std::string&) { return true; }); }), 53);
}

TEST_F(TextFile, ReadsGbkLines) {
    const auto path = dir.file("题目.txt");
    writeFileBytes(path, gbkBytes("第一行\r\n第二行 two\r\n\r\n最后\r\n"));
    EXPECT_EQ(readLines(path), (Lines{"第一行", "第二行 two", "", "最后"}));
    EXPECT_EQ(readFirstLine(path), "第一行");
}

TEST_F(TextFile, NumberedLine) {
    const auto path = dir.file("n.txt");
    writeFileBytes(path, "one\r\ntwo\r\nthree\r\n");
    struct Case {
        long n;
        const char* line;
    } cases[] = {{1, "one"}, {2, "two"}, {3, "three"}, {4, "three"}, {1000, "three"}, {0, "one"}, {-5, "one"}};
    for (const auto& c : cases) EXPECT_EQ(readLine(path, c.n), c.line) << c.n;

    writeFileBytes(path, "");
    EXPECT_EQ(readLine(path, 1), "");
    EXPECT_EQ(readLine(path, 3), "");
    EXPECT_EQ(readFirstLine(path), "");
}

// A file past the bound is not read whole, nor is a device whose size says nothing.
TEST_F(TextFile, ReadsAtMostABound) {
    const auto path = dir.file("ad.mxy");
    writeFileBytes(path, gbkBytes("广告\r\n255\r\n"));  // 11 bytes
    EXPECT_EQ(readFirstLinesAtMost(path, 3, 11), (Lines{"广告", "255"}));
    EXPECT_EQ(readFirstLinesAtMost(path, 1, 11), (Lines{"广告"}));
    EXPECT_EQ(readFirstLinesAtMost(path, 3, 10), std::nullopt);
    EXPECT_EQ(errorOf([&] { readFirstLinesAtMost(dir.file("missing.txt"), 3, 10); }), 53);
    EXPECT_EQ(errorOf([&] { readFirstLinesAtMost(dir.path(), 3, 10); }), 75);
}

// What is no regular file, or is larger than its reader takes, cannot be read: every reader
// refuses it at once, without waiting on a FIFO nor taking in a sparse gigabyte. A link is
// followed only where the caller allows it.
TEST_F(TextFile, OnlyARegularFileWithinItsLimitIsRead) {
    const std::string fifo = dir.file("fifo"), huge = dir.file("huge"), link = dir.file("link");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    writeFileBytes(huge, "");
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    writeFileBytes(dir.file("small"), "a\r\n");
    std::filesystem::create_symlink(dir.file("small"), link);
    struct Case {
        const char* what;
        std::string path;
        std::int64_t maxBytes;
        Links links;
    };
    const Case cases[] = {{"fifo", fifo, DataFileMaxBytes, Links::Followed},
                          {"device", "/dev/zero", DataFileMaxBytes, Links::Followed},
                          {"folder", dir.path(), DataFileMaxBytes, Links::Followed},
                          {"a gigabyte", huge, DataFileMaxBytes, Links::Followed},
                          {"past the limit", dir.file("small"), 2, Links::Followed},
                          {"a link refused", link, DataFileMaxBytes, Links::Refused}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { readRegularFile(c.path, c.maxBytes, c.links); }), 75);
        EXPECT_EQ(errorOf([&] { readLines(c.path, c.maxBytes, c.links); }), 75);
        EXPECT_FALSE(readBytes(c.path, c.maxBytes, c.links));
    }
    for (const std::string& path : {fifo, std::string("/dev/zero"), huge}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(errorOf([&] { forEachRawLine(path, [](const std::string&) { return true; }); }), 75);
        EXPECT_EQ(errorOf([&] { readFirstLinesAtMost(path, 3, 1 << 20); }), path == huge ? 0 : 75);
    }
    // The gigabyte is only more than this reader takes.
    EXPECT_EQ(readFirstLinesAtMost(huge, 3, 1 << 20), std::nullopt);
    EXPECT_EQ(readLines(link), Lines{"a"});
    EXPECT_EQ(readLines(dir.file("small"), 3, Links::Refused), Lines{"a"});
}

// Each kind's limit holds at its bound and refuses one byte past it, or one line past its lines.
TEST_F(TextFile, EachKindIsReadToItsLimit) {
    struct Case {
        const char* what;
        std::int64_t limit;
        std::function<void(const std::string&)> read;
    };
    const Case cases[] = {
        {"a small file's lines", SmallFileMaxBytes, [](const std::string& p) { readLines(p); }},
        {"a small file's first line", SmallFileMaxBytes, [](const std::string& p) { readFirstLine(p); }},
        {"a small file's raw lines", SmallFileMaxBytes, [](const std::string& p) { readRawLines(p); }},
        {"a record", RecordFileMaxBytes, [](const std::string& p) { readLines(p, RecordFileMaxBytes, Links::Refused); }},
        {"a bank file's lines", BankFileMaxBytes, [](const std::string& p) { readLines(p, BankFileMaxBytes); }},
        {"a bank file's raw lines", BankFileMaxBytes, [](const std::string& p) { readRawLines(p, BankFileMaxBytes); }},
        {"a bank file's line", BankFileMaxBytes, [](const std::string& p) { readLine(p, 2, BankFileMaxBytes); }},
        {"a steps file line by line", BankFileMaxBytes,
         [](const std::string& p) { forEachRawLine(p, [](const std::string&) { return true; }); }},
        {"a picture", DataFileMaxBytes, [](const std::string& p) {
             if (!readBytes(p)) platform::raise(75);
         }},
    };
    const std::string path = dir.file("f");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(path, "a\r\n");
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(c.limit));
        EXPECT_EQ(errorOf([&] { c.read(path); }), 0);
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(c.limit + 1));
        EXPECT_EQ(errorOf([&] { c.read(path); }), 75);
    }
    // Lines: as many as the limit allows, then one more.
    const std::int64_t lines = RecordFileMaxBytes / LineBytes + FreeLines;
    writeFileBytes(path, std::string(static_cast<std::size_t>(lines), '\n'));
    EXPECT_EQ(readLines(path, RecordFileMaxBytes).size(), static_cast<std::size_t>(lines));
    EXPECT_EQ(readRawLines(path, RecordFileMaxBytes).size(), static_cast<std::size_t>(lines));
    writeFileBytes(path, std::string(static_cast<std::size_t>(lines + 1), '\n'));
    EXPECT_EQ(errorOf([&] { readLines(path, RecordFileMaxBytes); }), 75);
}

// The line limit guards what a reader keeps: one that wants the first lines takes them from a
// file of any number of lines within its bytes, ends of every kind, and no more of it.
TEST_F(TextFile, TheFirstLinesAreReadWhateverFollowsThem) {
    const std::string path = dir.file("f");
    const std::int64_t tooMany = RecordFileMaxBytes / LineBytes + FreeLines + 1;
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t n;
        Lines first;
    };
    const Case cases[] = {
        {"lines past the limit after them", gbkBytes("一\r\nT\r\n") + std::string(static_cast<std::size_t>(tooMany), '\n'), 2,
         {"一", "T"}},
        {"CR LF cut between blocks", std::string(65535, 'x') + "\r\nb\r\n" + std::string(static_cast<std::size_t>(tooMany), '\r'),
         3, {std::string(65535, 'x'), "b", ""}},
        {"fewer lines than wanted", "a\r\nb", 26, {"a", "b"}},
        {"none wanted", "a\r\n", 0, {}},
        {"an empty file", "", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(path, c.bytes);
        EXPECT_EQ(readFirstLines(path, c.n, RecordFileMaxBytes, Links::Refused), c.first);
        EXPECT_EQ(readFirstLinesAtMost(path, c.n, RecordFileMaxBytes), c.first);
    }
    EXPECT_EQ(readFirstLine(path), "");
    // The byte limit still holds, and so does the line limit of a reader that keeps every line.
    writeFileBytes(path, "a\r\n" + std::string(static_cast<std::size_t>(tooMany), '\n'));
    EXPECT_EQ(readFirstLine(path), "a");
    EXPECT_EQ(errorOf([&] { readLines(path, RecordFileMaxBytes); }), 75);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(RecordFileMaxBytes + 1));
    EXPECT_EQ(errorOf([&] { readFirstLines(path, 1, RecordFileMaxBytes); }), 75);
    EXPECT_EQ(readFirstLinesAtMost(path, 1, RecordFileMaxBytes), std::nullopt);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool underAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool underAddressSanitizer = false;
#endif

bool resetPeakMemory() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}

// A "Vm...:" value of /proc/self/status, in kB.
double statusKb(const std::string& key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::string(line).rfind(key, 0) == 0) kb = std::atof(line + key.size());
    std::fclose(f);
    return kb;
}

}  // namespace

// What a reader keeps of a file at its limit stays near twice the file's size, whatever the
// file's lines: measured in a child of its own, as the peak of its resident memory.
TEST_F(TextFile, AFileAtItsLimitCostsAboutTwiceItsSize) {
    if (underAddressSanitizer) GTEST_SKIP() << "the address sanitizer keeps freed memory and adds its own";
    const std::int64_t limit = BankFileMaxBytes;
    struct Case {
        const char* what;
        std::string line;  // repeated to the limit
        double factor;     // of the file's size, besides a constant
    };
    const Case cases[] = {
        {"line ends only", "\n", 2.0},
        {"short lines", "0123456789abcd\r\n", 2.0},
        {"lines as many as allowed", std::string(static_cast<std::size_t>(LineBytes - 2), 'x') + "\r\n", 2.5},
        {"double-byte text", std::string(200, '\xB0') + "\r\n", 2.0},
        // Every byte decodes to a replacement character of three bytes.
        {"one line of no text", std::string(4096, '\x80'), 5.0},
    };
    const std::string path = dir.file("f");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(limit));
        while (static_cast<std::int64_t>(bytes.size() + c.line.size()) <= limit) bytes += c.line;
        writeFileBytes(path, bytes);
        const auto size = static_cast<double>(bytes.size());
        bytes = std::string();
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The peak a child inherits says nothing of its own: it starts again from here.
            if (!resetPeakMemory()) ::_exit(3);
            const double before = statusKb("VmRSS:");
            // Past its lines the file is refused, and what was read goes with it.
            std::size_t n = 0;
            try {
                n = readLines(path, limit).size();
            } catch (const VbError& e) {
                if (e.number != 75) ::_exit(2);
            }
            const double grown = (statusKb("VmHWM:") - before) * 1024;
            std::printf("%s: %zu lines, %.1f MB for %.1f MB\n", c.what, n, grown / 1e6, size / 1e6);
            std::fflush(stdout);
            ::_exit(grown <= c.factor * size + 8e6 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the peak of resident memory cannot be reset here";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST_F(TextFile, ReadErrors) {
    EXPECT_EQ(errorOf([&] { readLines(dir.file("missing.txt")); }), 53);
    EXPECT_EQ(errorOf([&] { readLine(dir.file("missing.txt"), 1); }), 53);
    EXPECT_EQ(errorOf([&] { readLines(dir.path()); }), 75);
    EXPECT_FALSE(readBytes(dir.file("missing.txt")));
    EXPECT_FALSE(readBytes(dir.path()));
    writeFileBytes(dir.file("b"), std::string("\0\xFF", 2));
    EXPECT_EQ(readBytes(dir.file("b")), std::string("\0\xFF", 2));
}

TEST_F(TextFile, AppendCreatesAndAddsCrLf) {
    const auto path = dir.file("log.txt");
    appendLines(path, {"甲", "b"});
    appendLines(path, {""});
    appendLines(path, {});
    EXPECT_EQ(readFileBytes(path), gbkBytes("甲\r\nb\r\n\r\n"));
    EXPECT_EQ(errorOf([&] { appendLines(dir.file("no/such/log.txt"), {"x"}); }), 76);
    EXPECT_EQ(errorOf([&] { appendLines(dir.path(), {"x"}); }), 75);
}

TEST_F(TextFile, ReplaceWritesWholeFile) {
    const auto path = dir.file("r.txt");
    writeLinesReplace(path, {"旧"});
    ::chmod(path.c_str(), 0640);
    writeLinesReplace(path, {"新", "内容"});
    EXPECT_EQ(readFileBytes(path), gbkBytes("新\r\n内容\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's mode is kept
    writeBytesReplace(path, "");
    EXPECT_EQ(readFileBytes(path), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(TextFile, AFileHoldsLinesOnlyAsReplaceWouldWriteThem) {
    const auto path = dir.file("held.txt");
    writeLinesReplace(path, {"甲", "", "b"});
    struct Case {
        std::vector<std::string> lines;
        bool holds;
    } cases[] = {{{"甲", "", "b"}, true}, {{"甲", "", "c"}, false}, {{"甲", ""}, false}, {{"甲", "", "b", ""}, false}};
    for (const auto& c : cases) EXPECT_EQ(fileHoldsLines(path, c.lines), c.holds) << c.lines.size();
    // The same text with other line ends is not what a replace would leave.
    writeFileBytes(path, gbkBytes("甲\n\nb\n"));
    EXPECT_FALSE(fileHoldsLines(path, {"甲", "", "b"}));
    EXPECT_FALSE(fileHoldsLines(dir.file("missing.txt"), {}));
    EXPECT_FALSE(fileHoldsLines(dir.path(), {}));
}

TEST_F(TextFile, FailedReplaceLeavesOldFileWhole) {
    const auto path = dir.file("keep.txt");
    writeFileBytes(path, "old\r\n");
    for (long after : {0L, 3L, 100L}) {
        setWriteFailure(after);
        EXPECT_EQ(errorOf([&] { writeLinesReplace(path, {std::string(200, 'x')}); }), 61) << after;
        EXPECT_EQ(readFileBytes(path), "old\r\n");
    }
    setWriteFailure(-1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary left behind";

    EXPECT_EQ(errorOf([&] { writeLinesReplace(dir.file("gone/x.txt"), {"a"}); }), 76);
    EXPECT_EQ(errorOf([&] { writeLinesReplace(dir.path(), {"a"}); }), 75);
}

// The replace-failure hook stops the nth replace at each point: the old file stays, no
// temporary file is left, and the replaces before and after it go through.
TEST_F(TextFile, InjectedReplaceFailureLeavesOldFileAndNoTemporary) {
    const auto path = dir.file("rec.txt");
    for (auto point : {ReplaceFailure::AfterTemporaryFile, ReplaceFailure::BeforeRename}) {
        SCOPED_TRACE(point == ReplaceFailure::BeforeRename ? "rename" : "temp");
        writeFileBytes(path, "old\r\n");
        setReplaceFailure(2, point);
        writeLinesReplace(path, {"first"});
        EXPECT_EQ(errorOf([&] { writeLinesReplace(path, {"second"}); }), 61);
        EXPECT_EQ(readFileBytes(path), "first\r\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary left behind";
        writeLinesReplace(path, {"third"});
        EXPECT_EQ(readFileBytes(path), "third\r\n");
    }
}

// The folder's sync after the rename, the replace's sixth call for a short file, fails: the new
// file is in place, yet a record's write is failed, since a crash may still lose it.
TEST_F(TextFile, AFailedFolderSyncAfterTheRenameFailsARecordsWrite) {
    const auto path = dir.file("rec.txt");
    for (auto sync : {FolderSync::Required, FolderSync::BestEffort}) {
        SCOPED_TRACE(sync == FolderSync::Required ? "required" : "best effort");
        writeFileBytes(path, "old\r\n");
        setCallFault(6, CallFault::Fail);
        const int error = errorOf([&] { writeLinesReplace(path, {"new"}, sync); });
        EXPECT_EQ(setCallFault(0, CallFault::Fail), 0) << "the sixth call was not made";
        EXPECT_EQ(error, sync == FolderSync::Required ? 75 : 0);
        EXPECT_EQ(readFileBytes(path), "new\r\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary left behind";
    }
}

TEST_F(TextFile, InjectedReadFailureActsAsAnUnreadableFile) {
    const auto path = dir.file("Rec.txt");
    writeFileBytes(path, "a\r\nb\r\n");
    writeFileBytes(dir.file("other.txt"), "c\r\n");
    // Named another way (case, a dot segment), it is still the same file.
    setReadFailure(dir.path() + "/./rec.TXT");
    EXPECT_EQ(errorOf([&] { readLines(path); }), 75);
    EXPECT_EQ(errorOf([&] { readLine(dir.file("REC.txt"), 2); }), 75);
    EXPECT_FALSE(readBytes(path));
    EXPECT_EQ(readLines(dir.file("other.txt")), Lines{"c"});
    // A file that is not there is still missing, not unreadable.
    setReadFailure(dir.file("gone.txt"));
    EXPECT_EQ(errorOf([&] { readLines(dir.file("gone.txt")); }), 53);
    EXPECT_EQ(readLines(path), (Lines{"a", "b"}));
    setReadFailure(path);
    setReadFailure("");
    EXPECT_EQ(readLines(path), (Lines{"a", "b"}));
}

TEST_F(TextFile, FailedAppendReportsDiskFull) {
    const auto path = dir.file("a.txt");
    setWriteFailure(2);
    EXPECT_EQ(errorOf([&] { appendLines(path, {"abcdef"}); }), 61);
}

TEST_F(TextFile, ExistsChecks) {
    writeFileBytes(dir.file("f"), "x");
    EXPECT_TRUE(fileExists(dir.file("f")));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.file("nope")));
    EXPECT_TRUE(dirExists(dir.path()));
    EXPECT_FALSE(dirExists(dir.file("f")));
}
