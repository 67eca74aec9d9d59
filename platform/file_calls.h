#pragma once
// The system calls through which the text files are read and replaced. The program makes them as
// the system does; a test binary links in a fileCalls() of its own that can fail any one of them,
// or end the process there, so the program itself carries no test switch.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    // open(2) for reading or appending.
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buf, std::size_t n);
    virtual ssize_t write(int fd, const void* buf, std::size_t n);
    // createReplaceTemporary for a replace-write of path.
    virtual int createTemporary(const std::string& path, std::string& tmp);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    // syncFolderOf: 0 or an errno.
    virtual int syncFolder(const std::string& path);
};

// The calls the text-file layer makes: the system's, unless the binary links its own.
FileCalls& fileCalls();

}  // namespace platform
