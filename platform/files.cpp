/*
 * Path helpers for a case-sensitive file system whose names may differ in case from the ones the
 * program asks for. The program folder and name come from /proc/self/exe, and case-insensitive
 * lookups walk a path one component at a time, matching each against its folder's entries.
 * folderNameInside and readFileInside keep names and reads below a folder by comparing realpath
 * results, so links are followed before the check.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cerrno>
#include <vector>

#include "platform/textfile.h"
#include "platform/vb_error.h"

namespace platform {
namespace {

// readlink does not add a terminator, so exactly n bytes are taken; a failure gives an empty
// string.
std::string selfExe() {
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    return n > 0 ? buf.substr(0, static_cast<std::size_t>(n)) : std::string();
}

// lstat does not follow links, so a dangling link still counts as existing.
bool exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// The entry of `dir` matching `name` regardless of ASCII case; the first in byte order when
// several do, so the answer does not depend on the order the folder lists them.
std::optional<std::string> matchInFolder(const std::string& dir, std::string_view name) {
    // An empty folder, as produced by a relative path, means the current folder.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (asciiIEqual(entry, name) && (!best || entry < *best)) best = std::string(entry);
    }
    ::closedir(d);
    return best;
}

std::optional<std::string> realPathOf(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string out = real;
    std::free(real);
    return out;
}

// Both are real paths.
bool atOrBelow(const std::string& root, const std::string& path) {
    // Requires a separator after root, so "/a/bc" is not below "/a/b". The root "/" needs no extra
    // separator.
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            (root == "/" || path[root.size()] == '/'));
}

}  // namespace

// "/usr/bin/x" gives "/usr/bin", "/x" gives "/", and an empty or slashless path gives ".".
std::string programFolder() {
    const std::string exe = selfExe();
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

// rfind yields npos when there is no slash, and npos plus one wraps to 0, keeping the whole name.
// Only the last extension is dropped, so "q.bin" becomes "q", while a leading dot, as in ".q",
// keeps the name whole.
std::string executableBaseName() {
    std::string name = selfExe();
    name = name.substr(name.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Leading separators of b are dropped so that it cannot restart the path: "a/" and "/b" give
// "a/b". An empty a returns b unchanged.
std::string joinPath(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    while (!b.empty() && (b.front() == '/' || b.front() == '\\')) b.remove_prefix(1);
    std::string out(a);
    if (out.back() != '/' && out.back() != '\\') out += '/';
    return out + std::string(b);
}

std::string toNativePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// An empty name or "." means the program folder itself. Absolute names, drive colons, control
// characters and ".." parts are refused outright, and "data//./x" reduces to {data, x}. The walk
// then stops at the first part that does not exist, and the deepest existing path must resolve
// below the program folder's real path.
bool folderNameInside(const std::string& programFolder, std::string_view name) {
    if (name.empty() || name == ".") return true;
    if (name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos) return false;
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (c == '/' || c == '\\')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    std::erase_if(parts, [](const std::string& part) { return part.empty() || part == "."; });
    for (const std::string& part : parts)
        if (part == "..") return false;
    // Links: the deepest part that exists must still resolve below the program folder.
    const std::optional<std::string> root = realPathOf(programFolder);
    if (!root) return false;
    std::string path = programFolder;
    for (const std::string& part : parts) {
        const std::optional<std::string> found = findExistingCaseInsensitive(joinPath(path, part));
        if (!found) break;
        path = *found;
    }
    const std::optional<std::string> resolved = realPathOf(path);
    return resolved && atOrBelow(*root, *resolved);
}

// realpath fails for a missing path, so a file that does not exist gives nullopt just like one
// outside the folder.
std::optional<std::string> readFileInside(const std::string& folder, const std::string& path, std::size_t maxBytes) {
    const std::optional<std::string> root = realPathOf(folder);
    const std::optional<std::string> real = realPathOf(path);
    if (!root || !real || !atOrBelow(*root, *real)) return std::nullopt;
    // The real path holds no link: one that appears there now is refused.
    return readBytes(*real, static_cast<std::int64_t>(std::min<std::size_t>(maxBytes, INT64_MAX)), Links::Refused);
}

// An exact match is returned at once. Otherwise each component is matched in turn, with "." and
// ".." kept as written and repeated slashes skipped, so "/Opt/Q" can resolve to "/opt/q". A
// trailing slash adds nothing, because a separator is appended only while components remain.
std::optional<std::string> findExistingCaseInsensitive(const std::string& path) {
    if (path.empty()) return std::nullopt;
    if (exists(path)) return path;
    std::string out = path.front() == '/' ? "/" : "";
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        const std::string_view part = std::string_view(path).substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        const std::string exact = out + std::string(part);
        if (part == "." || part == ".." || exists(exact)) {
            out = exact;
        } else if (const auto m = matchInFolder(out, part)) {
            out += *m;
        } else {
            return std::nullopt;
        }
        if (pos < path.size()) out += '/';
    }
    return exists(out) ? std::optional(out) : std::nullopt;
}

// Backslashes become slashes first. If the full path is not found, the folder is resolved and the
// leaf kept as written, so a file still to be created lands in the folder as spelled on disk.
std::string resolvePath(const std::string& path) {
    const std::string native = toNativePath(path);
    if (auto found = findExistingCaseInsensitive(native)) return *found;
    const std::size_t slash = native.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        if (auto dir = findExistingCaseInsensitive(native.substr(0, slash))) return *dir + native.substr(slash);
    }
    return native;
}

// stat follows links, so the target's time is returned.
std::optional<std::int64_t> fileModifiedTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtime);
}

// Ancestors are created one by one and their errors ignored, since existing ones simply fail.
// chmod runs only when this call created the final folder and a mode was given. The result comes
// from stat, so a folder that already exists gives true.
bool makeDir(const std::string& path, std::optional<unsigned> mode) {
    if (path.empty()) return false;
    for (std::size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
        ::mkdir(path.substr(0, pos).c_str(), 0755);
    if (::mkdir(path.c_str(), 0755) == 0 && mode) ::chmod(path.c_str(), static_cast<mode_t>(*mode));
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "a" gives ".", and "/a" gives "/".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only A to Z are folded, so bytes of 0x80 and above, as in UTF-8 names, must match exactly.
bool asciiIEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return low(x) == low(y);
           });
}

// Returns 0 or an errno. EINVAL from fsync, which file systems that cannot sync a folder report,
// counts as success.
int syncFolderOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return err;
}

}  // namespace platform
