#pragma once
// Text files in CP936 with CR LF line ends, and the safe whole-file replace.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every whole-file read takes in at most a limit fit for the kind of file. Anything that is not a
// regular file (a FIFO, a device, a socket, a folder) or is larger than its limit counts as a file
// that cannot be read (error 75); it is opened without waiting and never read past its limit.
// A reader that keeps every line also refuses more than FreeLines and one line for every
// LineBytes of its limit, so that what it keeps of a file stays within about twice the file's
// size; one that wants the first lines stops after them, whatever follows.
// ver.txt, the product information, the catalogue, the version, module and first-run files,
// the menu file and the settings file.
inline constexpr std::int64_t SmallFileMaxBytes = std::int64_t{4} << 20;
// The learner's records and the intent file of a group of them.
inline constexpr std::int64_t RecordFileMaxBytes = std::int64_t{4} << 20;
// A unit's step, question and texts files: 500 questions of up to 99 steps of a few hundred
// bytes each, with room to spare.
inline constexpr std::int64_t BankFileMaxBytes = std::int64_t{16} << 20;
// Pictures and any other file of the data folder that is read whole.
inline constexpr std::int64_t DataFileMaxBytes = std::int64_t{32} << 20;
inline constexpr std::int64_t LineBytes = 32;
inline constexpr std::int64_t FreeLines = 4096;
// Whether the file's own name may be a link (a file the program names itself may not).
enum class Links { Followed, Refused };

// The bytes of a regular file of at most maxBytes. Missing: error 53; else as above, 75.
std::string readRegularFile(const std::string& path, std::int64_t maxBytes = DataFileMaxBytes,
                          Links links = Links::Followed);
// The whole file decoded. Lines end at CR LF, a lone LF or a lone CR; a final terminator does not
// add an empty line. Missing file: error 53; a folder or an unreadable file: 75.
std::vector<std::string> readLines(const std::string& path, std::int64_t maxBytes = SmallFileMaxBytes,
                                   Links links = Links::Followed);
// The first n lines (fewer when the file ends first), decoded and split as by readLines; the file
// is read no further than they go. Errors as readLines.
std::vector<std::string> readFirstLines(const std::string& path, std::size_t n,
                                        std::int64_t maxBytes = SmallFileMaxBytes, Links links = Links::Followed);
// As readFirstLines, but a regular file past its limit gives nullopt without being read.
std::optional<std::vector<std::string>> readFirstLinesAtMost(const std::string& path, std::size_t n,
                                                             std::int64_t maxBytes, Links links = Links::Followed);
// Line n counted from 1; n < 1 gives line 1, n past the end the last line, an empty file "".
std::string readLine(const std::string& path, long n, std::int64_t maxBytes = SmallFileMaxBytes);
std::string readFirstLine(const std::string& path);
// The lines as stored, not decoded, split by the rule of readLines; errors as readLines.
std::vector<std::string> readRawLines(const std::string& path, std::int64_t maxBytes = SmallFileMaxBytes);
// Splits text by the rule of readLines.
std::vector<std::string> splitLines(std::string_view text);
// Calls visit with each line as stored, split by the rule of readLines, from the start until
// visit returns false; the file is read no further than that, nor past BankFileMaxBytes (75).
// Errors as readLines.
void forEachRawLine(const std::string& path, const std::function<bool(const std::string&)>& visit);

// Appends each line encoded + CR LF, creating the file. Missing folder: 76; disk full: 61; else 75.
void appendLines(const std::string& path, const std::vector<std::string>& lines);
// What a replace does when the folder cannot be synced after the rename. The new file is in
// place then, but a crash may still bring the old one back: a record's write is failed, a
// file the program can write again any time (a setting, a built question set) is not.
enum class FolderSync { Required, BestEffort };
// Replaces the file whole: temporary file in the same folder, fsync, rename, fsync the folder.
// On any failure before the rename the old file is left as it was; on any failure VbError 61,
// 75 or 76 is thrown.
void writeLinesReplace(const std::string& path, const std::vector<std::string>& lines,
                       FolderSync sync = FolderSync::Required);
// The bytes writeLinesReplace writes for these lines.
std::string linesFileBytes(const std::vector<std::string>& lines);
// The same replace for raw bytes.
void writeBytesReplace(const std::string& path, std::string_view bytes, FolderSync sync = FolderSync::Required);
// Creates, beside path, the temporary file a replace of path writes first, with the mode of the
// file at path when there is one, else 0644. Gives its descriptor and sets tmp; -1 with errno.
int createReplaceTemporary(const std::string& path, std::string& tmp);
// The name of the file a replace's temporary file stands for (".NAME." and six letters or digits,
// as a crash may leave it); empty for any other name.
std::string replaceTemporaryTarget(std::string_view leaf);
// True when the file holds exactly what writeLinesReplace would write for these lines; false
// when it differs, is missing or cannot be read.
bool fileHoldsLines(const std::string& path, const std::vector<std::string>& lines);
// The same for these bytes; reads no more of the file than they are long.
bool fileHoldsBytes(const std::string& path, std::string_view bytes);

bool fileExists(const std::string& path);  // exists and is not a folder
bool dirExists(const std::string& path);
// readFileBytes, with no value for any error.
std::optional<std::string> readBytes(const std::string& path, std::int64_t maxBytes = DataFileMaxBytes,
                                     Links links = Links::Followed);
// Removes the file when it is there, then syncs its folder so that the removal survives a crash.
// False when a file that is there could not be removed.
bool removeFileSynced(const std::string& path);

}  // namespace platform
