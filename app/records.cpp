/*
 * Reads the learner's record files through a RecordOverlay. A path the overlay holds answers only
 * from its held bytes and never touches the disk. A path it does not hold is read from the disk,
 * where a missing file (error 53) reads as no lines and every other failure is raised again to the
 * caller.
 */
#include "app/records.h"

#include "platform/files.h"
#include "platform/legacy_text.h"
#include "platform/textfile.h"
#include "platform/vb_error.h"

namespace qz {

void RecordOverlay::hold(const std::string& path, std::optional<std::string> bytes) { files_[path] = std::move(bytes); }

const std::string* RecordOverlay::bytesOf(const std::string& path) const {
    const auto it = files_.find(path);
    if (it == files_.end()) return nullptr;
    if (!it->second) platform::raise(75);
    return &*it->second;
}

std::vector<std::string> RecordOverlay::names() const {
    std::vector<std::string> out;
    // The map keeps its paths in order, so the names come in path order. Two held paths in
    // different folders with the same leaf give that name twice.
    for (const auto& [path, bytes] : files_) out.push_back(platform::leafOf(path));
    return out;
}

std::vector<std::string> readRecordLines(const RecordOverlay& held, const std::string& path, std::size_t first) {
    if (const std::string* bytes = held.bytesOf(path)) {
        std::vector<std::string> lines = platform::splitLines(platform::decodeAnsi(*bytes));
        // Held bytes are decoded and split whole, then cut to `first` lines, so lines past them
        // are dropped just as the disk read never reaches them.
        if (lines.size() > first) lines.resize(first);
        return lines;
    }
    try {
        return platform::readFirstLines(path, first, platform::RecordFileMaxBytes, platform::Links::Refused);
    } catch (const platform::VbError& e) {
        if (e.number == 53) return {};
        throw;
    }
}

std::vector<std::string> readRecordLines(const std::string& path, std::int64_t maxBytes, std::size_t first) {
    try {
        return platform::readFirstLinesAtMost(path, first, maxBytes).value_or(std::vector<std::string>{});
    } catch (const platform::VbError& e) {
        if (e.number == 53) return {};
        throw;
    }
}

}  // namespace qz
