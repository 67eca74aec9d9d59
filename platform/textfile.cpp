#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/file_calls.h"
#include "platform/files.h"
#include "platform/legacy_text.h"
#include "platform/vb_error.h"

namespace platform {
namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error, which for a write can be the first sign of a full disk.
    int close() {
        const int r = fileCalls().close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Returns 0 or the errno of the failed write.
int writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = fileCalls().write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

[[noreturn]] void raiseWrite(int err) {
    if (err == ENOENT || err == ENOTDIR) raise(76);
    if (err == ENOSPC || err == EDQUOT) raise(61);
    raise(75);
}

std::string encodeLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += encodeAnsi(l) + "\r\n";
    return out;
}

// File names compare without regard to case, as on the system the data files come from.
Fd openRegular(const std::string& rawPath, Links links) {
    const std::string path = resolvePath(rawPath);
    // Looked at before it is opened: opening a device can already do something.
    struct stat st {};
    const int looked = links == Links::Refused ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (looked != 0) raise(errno == ENOENT || errno == ENOTDIR ? 53 : 75);
    if (!S_ISREG(st.st_mode)) raise(75);
    // Without waiting: what is looked at may be swapped for a FIFO before the open.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0);
    Fd fd(fileCalls().open(path.c_str(), flags, 0));
    if (fd.get() < 0) raise(errno == ENOENT ? 53 : 75);
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) raise(75);
    return fd;
}

std::int64_t sizeOf(const Fd& fd) {
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) raise(75);
    return static_cast<std::int64_t>(st.st_size);
}

// Reads from the start, passing each block to visit until the end or until visit returns false.
// False when the file goes on past maxBytes (it may grow while it is read); it is read no further.
template <class Visit>
bool eachBlock(const Fd& fd, std::int64_t maxBytes, Visit&& visit) {
    char buf[65536];
    std::int64_t total = 0;
    for (;;) {
        const ssize_t n = fileCalls().read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) raise(75);
        total += n;
        if (total > maxBytes) return false;
        if (n == 0 || !visit(std::string_view(buf, static_cast<std::size_t>(n)))) return true;
    }
}

// The line rule of splitLines over text that arrives in blocks: a CR ending one block may be the
// first half of a CR LF.
class LineSplitter {
public:
    // False once visit has returned false.
    template <class Visit>
    bool feed(std::string_view block, Visit& visit) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < block.size(); ++i) {
            const char c = block[i];
            const bool lfOfCrLf = c == '\n' && afterCr_;
            afterCr_ = c == '\r';
            if (lfOfCrLf) {
                start = i + 1;
                continue;
            }
            if (c != '\r' && c != '\n') continue;
            line_.append(block.substr(start, i - start));
            start = i + 1;
            open_ = false;
            if (!visit(line_)) return false;
            line_.clear();
        }
        if (start < block.size()) {
            line_.append(block.substr(start));
            open_ = true;
        }
        return true;
    }
    // The last line, when no terminator ended it.
    template <class Visit>
    void finish(Visit& visit) {
        if (open_) visit(line_);
    }

private:
    std::string line_;
    bool afterCr_ = false;
    bool open_ = false;
};

// Each line of the file through take, or nothing when the file is past its limit in bytes or
// lines: a reader that keeps every line keeps no more than its limit allows. Lines are taken as they arrive, so that the file's bytes are never held twice.
template <class Take>
std::optional<std::vector<std::string>> linesAtMost(const std::string& path, std::int64_t maxBytes, Links links,
                                                    Take&& take) {
    const Fd fd = openRegular(path, links);
    if (sizeOf(fd) > maxBytes) return std::nullopt;
    const auto maxLines = static_cast<std::size_t>(maxBytes / LineBytes + FreeLines);
    std::size_t firstCapacity = maxLines;
    while (firstCapacity > 64) firstCapacity = (firstCapacity + 1) / 2;
    std::vector<std::string> lines;
    bool tooMany = false;
    const auto keep = [&](const std::string& raw) {
        if (lines.size() >= maxLines) {
            tooMany = true;
            return false;
        }
        // Grown by doubling towards the lines the limit allows, never past them: a last step of
        // a few lines would copy all the others.
        if (lines.size() == lines.capacity()) lines.reserve(lines.empty() ? firstCapacity : std::min(maxLines, 2 * lines.size()));
        lines.push_back(take(raw));
        return true;
    };
    LineSplitter splitter;
    const bool whole = eachBlock(fd, maxBytes, [&](std::string_view block) { return splitter.feed(block, keep); });
    if (whole && !tooMany) splitter.finish(keep);
    if (!whole || tooMany) return std::nullopt;
    return lines;
}

// Each line as stored through visit, from the start until visit returns false: the file is read
// no further. False when the file is past maxBytes.
template <class Visit>
bool eachLineAtMost(const std::string& path, std::int64_t maxBytes, Links links, Visit&& visit) {
    const Fd fd = openRegular(path, links);
    if (sizeOf(fd) > maxBytes) return false;
    LineSplitter splitter;
    bool more = true;
    const bool whole = eachBlock(fd, maxBytes, [&](std::string_view block) {
        more = splitter.feed(block, visit);
        return more;
    });
    if (!whole) return false;
    if (more) splitter.finish(visit);
    return true;
}

// Kept as long as the file is held: without the room decoding reserves.
std::string decoded(const std::string& raw) {
    std::string text = decodeAnsi(raw);
    text.shrink_to_fit();
    return text;
}
std::string asStored(const std::string& raw) { return raw; }

// The whole file, or nothing when it is larger than maxBytes.
std::optional<std::string> readAtMost(const std::string& path, std::int64_t maxBytes, Links links) {
    const Fd fd = openRegular(path, links);
    if (sizeOf(fd) > maxBytes) return std::nullopt;
    std::string data;
    const bool whole = eachBlock(fd, maxBytes, [&](std::string_view block) {
        data.append(block);
        return true;
    });
    if (!whole) return std::nullopt;
    return data;
}

}  // namespace

std::string readRegularFile(const std::string& path, std::int64_t maxBytes, Links links) {
    std::optional<std::string> data = readAtMost(path, maxBytes, links);
    if (!data) raise(75);
    return std::move(*data);
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    const auto keep = [&](const std::string& line) {
        lines.push_back(line);
        return true;
    };
    LineSplitter splitter;
    splitter.feed(text, keep);
    splitter.finish(keep);
    return lines;
}

void forEachRawLine(const std::string& path, const std::function<bool(const std::string&)>& visit) {
    if (!eachLineAtMost(path, BankFileMaxBytes, Links::Followed, visit)) raise(75);
}

std::vector<std::string> readLines(const std::string& path, std::int64_t maxBytes, Links links) {
    std::optional<std::vector<std::string>> lines = linesAtMost(path, maxBytes, links, decoded);
    if (!lines) raise(75);
    return std::move(*lines);
}

std::optional<std::vector<std::string>> readFirstLinesAtMost(const std::string& path, std::size_t n,
                                                             std::int64_t maxBytes, Links links) {
    std::vector<std::string> lines;
    const auto keep = [&](const std::string& raw) {
        if (lines.size() < n) lines.push_back(decoded(raw));
        return lines.size() < n;
    };
    if (!eachLineAtMost(path, maxBytes, links, keep)) return std::nullopt;
    return lines;
}

std::vector<std::string> readFirstLines(const std::string& path, std::size_t n, std::int64_t maxBytes, Links links) {
    std::optional<std::vector<std::string>> lines = readFirstLinesAtMost(path, n, maxBytes, links);
    if (!lines) raise(75);
    return std::move(*lines);
}

std::vector<std::string> readRawLines(const std::string& path, std::int64_t maxBytes) {
    std::optional<std::vector<std::string>> lines = linesAtMost(path, maxBytes, Links::Followed, asStored);
    if (!lines) raise(75);
    return std::move(*lines);
}

std::string readLine(const std::string& path, long n, std::int64_t maxBytes) {
    // Read up to line n only: what follows it, however long, is never looked at.
    const auto lines = readFirstLines(path, static_cast<std::size_t>(std::max(n, 1L)), maxBytes);
    return lines.empty() ? std::string() : lines.back();
}

std::string readFirstLine(const std::string& path) { return readLine(path, 1); }

void appendLines(const std::string& rawPath, const std::vector<std::string>& lines) {
    const std::string path = resolvePath(rawPath);
    Fd fd(fileCalls().open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd.get() < 0) raiseWrite(errno);
    if (const int err = writeAll(fd.get(), encodeLines(lines))) raiseWrite(err);
    if (const int err = fd.close()) raiseWrite(err);
}

void writeLinesReplace(const std::string& path, const std::vector<std::string>& lines, FolderSync sync) {
    writeBytesReplace(path, encodeLines(lines), sync);
}

std::string linesFileBytes(const std::vector<std::string>& lines) { return encodeLines(lines); }

bool fileHoldsLines(const std::string& path, const std::vector<std::string>& lines) {
    return fileHoldsBytes(path, encodeLines(lines));
}

bool fileHoldsBytes(const std::string& path, std::string_view bytes) {
    const auto held = readBytes(path, static_cast<std::int64_t>(bytes.size()));
    return held && *held == bytes;
}

void writeBytesReplace(const std::string& rawPath, std::string_view bytes, FolderSync sync) {
    const std::string path = resolvePath(rawPath);
    if (leafOf(path).empty()) raise(75);
    if (dirExists(path)) raise(75);

    std::string tmp;
    FileCalls& calls = fileCalls();
    Fd fd(calls.createTemporary(path, tmp));
    if (fd.get() < 0) raiseWrite(errno);
    struct Cleanup {
        const std::string& p;
        bool armed = true;
        ~Cleanup() {
            if (armed) ::unlink(p.c_str());
        }
    } cleanup{tmp};

    if (const int err = writeAll(fd.get(), bytes)) raiseWrite(err);
    if (calls.fsync(fd.get()) != 0) raiseWrite(errno);
    if (const int err = fd.close()) raiseWrite(err);
    if (calls.rename(tmp.c_str(), path.c_str()) != 0) raiseWrite(errno);
    cleanup.armed = false;

    // Without this the rename itself may be lost on a crash.
    const int err = calls.syncFolder(path);
    if (err != 0 && sync == FolderSync::Required) raiseWrite(err);
}

bool removeFileSynced(const std::string& rawPath) {
    const std::string path = resolvePath(rawPath);
    FileCalls& calls = fileCalls();
    if (calls.unlink(path.c_str()) != 0) return errno == ENOENT;
    calls.syncFolder(path);
    return true;
}

int createReplaceTemporary(const std::string& path, std::string& tmp) {
    tmp = folderOf(path) + "/." + leafOf(path) + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        tmp.clear();  // the name last tried may be another's file
        errno = err;
        return -1;
    }
    // mkostemp's 0600 would make a replaced file unreadable to the other users of a shared folder.
    struct stat st {};
    ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    return fd;
}

std::string replaceTemporaryTarget(std::string_view leaf) {
    if (leaf.size() < 9 || leaf[0] != '.' || leaf[leaf.size() - 7] != '.') return {};
    for (char c : leaf.substr(leaf.size() - 6))
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    return std::string(leaf.substr(1, leaf.size() - 8));
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(resolvePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool dirExists(const std::string& path) {
    struct stat st {};
    return ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> readBytes(const std::string& path, std::int64_t maxBytes, Links links) {
    try {
        return readRegularFile(path, maxBytes, links);
    } catch (const VbError&) {
        return std::nullopt;
    }
}

}  // namespace platform
