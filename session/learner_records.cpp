/*
 * Reads and writes the learner's record files. Every reader catches a platform VbError and returns
 * no value, so a caller can tell a record it could not read from one it read. Codes are
 * four-character pieces of one line, and flags are one character each, and a ReviewedList keeps
 * them aligned by position: addMarked and removeUnmarked change both together. Writers replace
 * whole files, or return RecordBytes so that a list and its flags go to writeRecordGroup as one
 * group. ExamHistory holds 100 lines, three per slot, and recordExam updates a slot's time and
 * best score.
 */
#include "session/learner_records.h"

#include <algorithm>

#include "app/records.h"
#include "platform/files.h"
#include "platform/legacy_text.h"
#include "platform/numbers.h"
#include "platform/textfile.h"
#include "platform/vb_error.h"
#include "session/record_group.h"

namespace qz {

namespace recordfile {

// Slot 3 gives "18240" + "3" = "182403.mxy"; slot 12 gives "1824" + "12" = "182412.mxy".
std::string paperWrong(int slot) {
    return std::string(slot >= 0 && slot < 10 ? "18240" : "1824") + std::to_string(slot) + ".mxy";
}

std::string path(const std::string& programFolder, const std::string& name) {
    return platform::joinPath(platform::joinPath(programFolder, "ksdata"), name);
}

}  // namespace recordfile

// The flags are held as UTF-32, so position k counts characters, not bytes, whatever the text
// holds.
FlagLine::FlagLine(std::string_view text) : flags_(platform::toU32(text)) {}

std::string FlagLine::text() const { return platform::fromU32(flags_); }

bool FlagLine::isSet(std::size_t k) const { return k >= 1 && k <= flags_.size() && flags_[k - 1] == U'T'; }

// set(0) does nothing. With "TF", set(5) first pads to "TFFFF" and then gives "TFFFT".
void FlagLine::set(std::size_t p) {
    if (p < 1) return;
    if (flags_.size() < p) flags_.resize(p, U'F');
    flags_[p - 1] = U'T';
}

// Cuts longer flags and pads shorter ones with "F", so afterwards size() is n.
void FlagLine::fit(std::size_t n) { flags_.resize(n, U'F'); }

void FlagLine::erase(std::size_t k) {
    if (k >= 1 && k <= flags_.size()) flags_.erase(k - 1, 1);
}

// Uses i + 4 <= size, so a trimmed "0101020203" gives "0101" and "0202" and drops the tail "03".
// Counting is in characters after the UTF-32 conversion.
std::vector<std::string> splitCodes(std::string_view line) {
    const std::u32string text = platform::toU32(platform::trimSpaces(line));
    std::vector<std::string> codes;
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4) codes.push_back(platform::fromU32(text.substr(i, 4)));
    return codes;
}

std::string joinCodes(const std::vector<std::string>& codes) {
    std::string out;
    for (const auto& c : codes) out += c;
    return out;
}

std::size_t ReviewedList::find(const std::string& code) const {
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? 0 : static_cast<std::size_t>(it - codes.begin()) + 1;
}

// Fits the flags to the codes first, so each appended code's "F" lands at its own position. A code
// marked twice in entries is added only once, because find already sees the first push.
void addMarked(ReviewedList& list, const std::vector<WorkedEntry>& entries) {
    list.reviewed.fit(list.codes.size());
    for (const auto& e : entries) {
        if (!e.marked || list.find(e.code) != 0) continue;
        list.codes.push_back(e.code);
        list.reviewed.fit(list.codes.size());
    }
}

// Code and flag are erased at the same position k, which keeps them aligned. With entries A
// unmarked and A marked, nothing is removed. With two unmarked A entries, two occurrences of A go.
void removeUnmarked(ReviewedList& list, const std::vector<WorkedEntry>& entries) {
    list.reviewed.fit(list.codes.size());
    for (const auto& e : entries) {
        if (e.marked) continue;
        const bool markedElsewhere =
            std::any_of(entries.begin(), entries.end(), [&](const WorkedEntry& o) { return o.marked && o.code == e.code; });
        if (markedElsewhere) continue;
        const std::size_t k = list.find(e.code);
        if (k == 0) continue;
        list.codes.erase(list.codes.begin() + static_cast<std::ptrdiff_t>(k - 1));
        list.reviewed.erase(k);
    }
}

// Only a VbError gives no value. A read that returns no lines gives the empty string.
std::optional<std::string> readRecordLine(const RecordOverlay& held, const std::string& path) {
    try {
        const auto lines = readRecordLines(held, path, 1);
        return lines.empty() ? std::string() : platform::trimSpaces(lines.front());
    } catch (const platform::VbError&) {
        return std::nullopt;
    }
}

// Lines are trimmed but not padded to 26. The caller resizes the result before indexing a unit.
std::optional<std::vector<std::string>> readUnitProgress(const RecordOverlay& held, const std::string& path) {
    try {
        auto lines = readRecordLines(held, path, UnitProgressLines);
        for (auto& l : lines) l = platform::trimSpaces(l);
        return lines;
    } catch (const platform::VbError&) {
        return std::nullopt;
    }
}

// Both files are read before either result is checked, and either failing gives no value. Three
// codes with review "T" come out as flags "TFF".
std::optional<ReviewedList> readReviewedList(const RecordOverlay& held, const std::string& listPath,
                                             const std::string& reviewPath) {
    const auto list = readRecordLine(held, listPath);
    const auto review = readRecordLine(held, reviewPath);
    if (!list || !review) return std::nullopt;
    ReviewedList out{splitCodes(*list), FlagLine(*review)};
    out.reviewed.fit(out.codes.size());
    return out;
}

std::optional<std::vector<std::string>> readPaperWrong(const RecordOverlay& held, const std::string& path) {
    const auto line = readRecordLine(held, path);
    if (!line) return std::nullopt;
    return splitCodes(*line);
}

void writeRecordLine(const std::string& path, const std::string& line) { platform::writeLinesReplace(path, {line}); }

// unitCount is clamped to 0 to 26, so 30 writes 26 unit lines. Unit lines missing from lines are
// written empty, and one empty line follows.
void writeUnitProgress(const std::string& path, const std::vector<std::string>& lines, int unitCount) {
    std::vector<std::string> out(static_cast<std::size_t>(std::clamp(unitCount, 0, 26)));
    for (std::size_t u = 0; u < out.size() && u < lines.size(); ++u) out[u] = lines[u];
    out.emplace_back();
    platform::writeLinesReplace(path, out);
}

RecordBytes recordLineBytes(const std::string& path, const std::string& line) {
    return {path, platform::linesFileBytes({line})};
}

// Fits a copy of the flags, so the list passed in is left unchanged.
std::vector<RecordBytes> reviewedListBytes(const std::string& listPath, const std::string& reviewPath,
                                           const ReviewedList& list) {
    FlagLine flags = list.reviewed;
    flags.fit(list.codes.size());
    return {recordLineBytes(listPath, joinCodes(list.codes)), recordLineBytes(reviewPath, flags.text())};
}

void writeReviewedList(const std::string& listPath, const std::string& reviewPath, const ReviewedList& list,
                       RecordOverlay* held) {
    writeRecordGroup(reviewedListBytes(listPath, reviewPath, list), held);
}

ExamHistory::ExamHistory() : lines_(Lines) {
    for (int n = 1; n <= Lines; ++n) lines_[static_cast<std::size_t>(n - 1)] = n % 3 == 1 ? NeverTaken : n % 3 == 2 ? "0" : "E";
}

// Returns a static empty string for n outside 1 to 100, so the reference stays valid.
const std::string& ExamHistory::line(int n) const {
    static const std::string none;
    return n >= 1 && n <= Lines ? lines_[static_cast<std::size_t>(n - 1)] : none;
}

void ExamHistory::setLine(int n, std::string text) {
    if (n >= 1 && n <= Lines) lines_[static_cast<std::size_t>(n - 1)] = std::move(text);
}

void ExamHistory::copyRecord(int from, int to) {
    for (int k = 1; k <= 3; ++k) setLine(3 * to + k, line(3 * from + k));
}

// File lines past 100 are ignored, and lines the file does not give keep their defaults.
std::optional<ExamHistory> readExamHistory(const RecordOverlay& held, const std::string& path) {
    try {
        const auto lines = readRecordLines(held, path, ExamHistory::Lines);
        ExamHistory h;
        for (std::size_t k = 0; k < lines.size() && k < ExamHistory::Lines; ++k)
            h.setLine(static_cast<int>(k) + 1, lines[k]);
        return h;
    } catch (const platform::VbError&) {
        return std::nullopt;
    }
}

void writeExamHistory(const std::string& path, const ExamHistory& history, int records) {
    platform::writeLinesReplace(path, examHistoryLines(history, records));
}

std::vector<std::string> examHistoryLines(const ExamHistory& history, int records) {
    std::vector<std::string> out;
    // records is clamped to 0 to 33 (100 / 3), so 30 writes 90 lines before the empty one.
    for (int n = 1; n <= 3 * std::clamp(records, 0, ExamHistory::Lines / 3); ++n) out.push_back(history.line(n));
    out.emplace_back();
    return out;
}

// 3 completed gives 75 tenths, which is "7" + ".5". 40 gives 1000 tenths, which is "100". A
// negative count scores "0".
std::string scoreText(int completed) {
    // In tenths, so that no double is ever printed.
    const int tenths = std::max(0, completed) * 25;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

void recordExam(ExamHistory& history, int slot, const std::string& examStartTime, int completed,
                const std::string& now) {
    const int time = 3 * slot + 1, best = 3 * slot + 2;
    if (examStartTime == "-1") {
        history.setLine(time, now);
        return;
    }
    history.setLine(time, examStartTime);
    // 2.5 points each: exact in a double, as the leading number of the line is. A line whose
    // number no double holds is no score, and this exam's takes its place.
    bool higher = true;
    try {
        higher = platform::val(history.line(best)) < std::max(0, completed) * 2.5;
    } catch (const platform::VbError&) {
    }
    // The comparison is strict, so an equal score leaves the best line as it is.
    if (higher) history.setLine(best, scoreText(completed));
}

std::optional<std::vector<std::string>> readRandomPapers(const RecordOverlay& held, const std::string& path) {
    try {
        // Stops at the first line that is blank after trimming. Kept lines are stored untrimmed.
        const auto lines = readRecordLines(held, path, RandomPapersLines);
        std::vector<std::string> papers;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (platform::trimSpaces(lines[k]).empty()) break;
            papers.push_back(lines[k]);
        }
        return papers;
    } catch (const platform::VbError&) {
        return std::nullopt;
    }
}

// The overlay comes first, so a file the launch holds yields its held bytes and not the file on
// disk.
std::string paperWrongCopyBytes(const RecordOverlay& held, const std::string& programFolder, int from) {
    const std::string source = recordfile::path(programFolder, recordfile::paperWrong(from));
    if (const std::string* bytes = held.bytesOf(source)) return *bytes;
    if (!platform::fileExists(source)) return "\r\n";
    const auto bytes = platform::readBytes(source, platform::RecordFileMaxBytes, platform::Links::Refused);
    if (!bytes) platform::raise(75);
    return *bytes;
}

// Either name found in the unread set makes the whole pair count as unread.
bool pairUnread(const std::set<std::string>& unread, const char* listName, const char* reviewName) {
    return unread.count(listName) != 0 || unread.count(reviewName) != 0;
}

}  // namespace qz
