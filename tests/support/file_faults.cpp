/*
 * Replaces the program's file-call object with one whose overrides can fail a chosen call with EIO
 * or end the process there, stop writes to each descriptor after a byte limit with ENOSPC, refuse
 * opens for reading of one path with EACCES, or fail the fsync or rename of a chosen
 * replace-write. The setters below only change fields of one function-local static instance, and
 * platform::fileCalls returns that same instance to every caller. A byte count per descriptor is
 * reset on open and dropped on close. A flag set when a temporary file is created picks which
 * later fsync or rename fails.
 */
#include "tests/support/file_faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>

#include "platform/file_calls.h"
#include "platform/files.h"

namespace testsupport {
namespace {

// Every override checks its counters before passing the call to the base FileCalls. The fields are
// public so that the free setters can write them directly.
class FaultyFileCalls : public platform::FileCalls {
public:
    // Byte limit per descriptor; a negative value, the default, turns it off.
    long failAfter = -1;
    std::string unreadable;
    // Counts successful createTemporary calls down; the one that brings it to 0 arms replacePoint.
    long replaceCountdown = 0;
    ReplaceFailure replacePoint = ReplaceFailure::AfterTemporaryFile;
    // Counts the calls that can fault down: the call that takes it from 1 to 0 faults, so 3 fails
    // the third call. 0 or less is off.
    long callCountdown = 0;
    CallFault callFault = CallFault::Fail;
    Calls counted = Calls::Writes;

    int open(const char* path, int flags, mode_t mode) override {
        // Only opens whose access mode is read-only count as reads; an open for writing is never
        // faulted here.
        const bool reading = (flags & O_ACCMODE) == O_RDONLY;
        if (reading && faults(true)) return -1;
        if (reading && !unreadable.empty()) {
            std::error_code ec;
            // equivalent compares the files themselves, so another spelling of the same path still
            // matches. With the error_code it does not throw, and it gives false when either file
            // is missing.
            if (std::filesystem::equivalent(path, platform::resolvePath(unreadable), ec)) {
                errno = EACCES;
                return -1;
            }
        }
        return opened(platform::FileCalls::open(path, flags, mode));
    }
    ssize_t read(int fd, void* buf, std::size_t n) override {
        if (faults(true)) return -1;
        return platform::FileCalls::read(fd, buf, n);
    }
    ssize_t write(int fd, const void* buf, std::size_t n) override {
        if (faults()) return -1;
        // With a limit set, a write is cut to the bytes still allowed. Example: limit 10, 6
        // already written, an 8-byte write writes 4, and the next write gets ENOSPC.
        if (failAfter >= 0) {
            long& done = written_[fd];
            if (done >= failAfter) {
                errno = ENOSPC;
                return -1;
            }
            n = std::min(n, static_cast<std::size_t>(failAfter - done));
        }
        const ssize_t r = platform::FileCalls::write(fd, buf, n);
        // Only bytes the real write accepted count toward the limit.
        if (r > 0) written_[fd] += r;
        return r;
    }
    int createTemporary(const std::string& path, std::string& tmp) override {
        // Each new temporary file disarms a replace failure left from an earlier replace that
        // never reached its point.
        armed_ = false;
        if (faults()) return -1;
        const int fd = opened(platform::FileCalls::createTemporary(path, tmp));
        // Only a created temporary file counts toward the nth replace; with nth 2 the second
        // successful creation arms it.
        if (fd >= 0 && replaceCountdown > 0 && --replaceCountdown == 0) armed_ = true;
        return fd;
    }
    int fsync(int fd) override {
        // fires is checked first, so an armed point fails without using up the call countdown.
        if (fires(ReplaceFailure::AfterTemporaryFile) || faults()) return -1;
        return platform::FileCalls::fsync(fd);
    }
    int close(int fd) override {
        written_.erase(fd);
        // A close that fails has still let the descriptor go.
        if (faults()) {
            platform::FileCalls::close(fd);
            errno = EIO;
            return -1;
        }
        return platform::FileCalls::close(fd);
    }
    int rename(const char* from, const char* to) override {
        if (fires(ReplaceFailure::BeforeRename) || faults()) return -1;
        return platform::FileCalls::rename(from, to);
    }
    int unlink(const char* path) override {
        if (faults()) return -1;
        return platform::FileCalls::unlink(path);
    }
    int syncFolder(const std::string& path) override {
        // syncFolder reports failure through its return value, so it returns the errno just set
        // rather than -1.
        if (faults()) return errno;
        return platform::FileCalls::syncFolder(path);
    }

private:
    std::map<int, long> written_;
    bool armed_ = false;

    int opened(int fd) {
        // Starting at zero here keeps a reused descriptor number from carrying an old count.
        if (fd >= 0) written_[fd] = 0;
        return fd;
    }
    // True when the replace armed for this point is to fail here, as a full disk fails it.
    bool fires(ReplaceFailure point) {
        if (!armed_ || replacePoint != point) return false;
        // Disarming makes the point fail only once per armed replace.
        armed_ = false;
        errno = ENOSPC;
        return true;
    }
    // True when the call about to be made is to fail; errno is set as the call would set it.
    bool faults(bool read = false) {
        // Reads count only under WritesAndReads; otherwise they leave the countdown untouched.
        if (read && counted != Calls::WritesAndReads) return false;
        if (callCountdown <= 0 || --callCountdown > 0) return false;
        // _exit ends the process at once, without destructors or stdio flushing, before the call
        // is made.
        if (callFault == CallFault::Exit) ::_exit(CallExitStatus);
        errno = EIO;
        return true;
    }
};

// A function-local static, created on first use, so the setters and fileCalls share the one
// object.
FaultyFileCalls& faulty() {
    static FaultyFileCalls calls;
    return calls;
}

}  // namespace

void setWriteFailure(long afterBytes) { faulty().failAfter = afterBytes; }

void setReplaceFailure(long nth, ReplaceFailure point) {
    // A negative count is clamped to 0, which turns the failure off.
    faulty().replaceCountdown = std::max(0L, nth);
    faulty().replacePoint = point;
}

long setCallFault(long nth, CallFault fault, Calls calls) {
    FaultyFileCalls& f = faulty();
    // The old countdown is returned: 0 when that fault already happened or none was set.
    const long left = f.callCountdown;
    f.callCountdown = std::max(0L, nth);
    f.callFault = fault;
    f.counted = calls;
    return left;
}

void setReadFailure(const std::string& path) { faulty().unreadable = path; }

}  // namespace testsupport

// Takes the place of the program's own calls in every binary that links this file.
platform::FileCalls& platform::fileCalls() { return testsupport::faulty(); }
