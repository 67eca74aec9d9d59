#pragma once
// Faults in the text-file layer's system calls: a test binary that links this file makes them
// through an object that can fail any one of them, or end the process there. Every switch is off
// until a test sets it.
#include <string>

namespace testsupport {

// Every later write stops after `afterBytes` bytes of its file with a full-disk failure; a
// negative value turns the failure off.
void setWriteFailure(long afterBytes);

// The `nth` later replace-write (1 = the next one) fails with a full disk at this point, leaving
// the temporary file written in full, or written and closed but not yet renamed; 0 turns it off.
enum class ReplaceFailure { AfterTemporaryFile, BeforeRename };
void setReplaceFailure(long nth, ReplaceFailure point);

// The `nth` later call (1 = the next one) ends the process with CallExitStatus before it is
// made, or fails with EIO in its place; 0 turns it off. The calls counted are those of the
// replace-writes and of removeFileSynced (creating the temporary file, each write, fsync,
// close, rename, the folder's sync, an unlink), and with WritesAndReads also each open of a
// file for reading and each read. Gives the count left of the setting it replaces, 0 when that
// fault was made (or none was set).
enum class CallFault { Exit, Fail };
enum class Calls { Writes, WritesAndReads };
inline constexpr int CallExitStatus = 86;
long setCallFault(long nth, CallFault fault, Calls calls = Calls::Writes);

// From now on the file at this path, when it exists, cannot be opened for reading (EACCES, as
// for a file without read permission); an empty path turns it off.
void setReadFailure(const std::string& path);

// The switches above, on for the life of the object and off again after, also when a test
// stops early.
class ScopedReadFailure {
public:
    explicit ScopedReadFailure(const std::string& path) { setReadFailure(path); }
    ~ScopedReadFailure() { setReadFailure(""); }
    ScopedReadFailure(const ScopedReadFailure&) = delete;
    ScopedReadFailure& operator=(const ScopedReadFailure&) = delete;
};

class ScopedReplaceFailure {
public:
    ScopedReplaceFailure(long nth, ReplaceFailure point) : point_(point) { setReplaceFailure(nth, point); }
    ~ScopedReplaceFailure() { setReplaceFailure(0, point_); }
    ScopedReplaceFailure(const ScopedReplaceFailure&) = delete;
    ScopedReplaceFailure& operator=(const ScopedReplaceFailure&) = delete;

private:
    ReplaceFailure point_;
};

}  // namespace testsupport
