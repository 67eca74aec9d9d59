/*
 * Each member passes its arguments straight to the system call or textfile helper of the same role
 * and returns its result unchanged. fileCalls hands out a single function-local instance.
 */
#include "platform/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/textfile.h"

namespace platform {

int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::read(int fd, void* buf, std::size_t n) { return ::read(fd, buf, n); }
ssize_t FileCalls::write(int fd, const void* buf, std::size_t n) { return ::write(fd, buf, n); }
int FileCalls::createTemporary(const std::string& path, std::string& tmp) { return createReplaceTemporary(path, tmp); }
int FileCalls::fsync(int fd) { return ::fsync(fd); }
int FileCalls::close(int fd) { return ::close(fd); }
int FileCalls::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileCalls::unlink(const char* path) { return ::unlink(path); }
int FileCalls::syncFolder(const std::string& path) { return syncFolderOf(path); }

// Weak, so that a test binary's own definition takes its place. The object holds no state.
[[gnu::weak]] FileCalls& fileCalls() {
    // A function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe.
    static FileCalls system;
    return system;
}

}  // namespace platform
