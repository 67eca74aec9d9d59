/*
 * Writes the module's files in the program's legacy formats and skips any file whose bytes already
 * match; writeLegacyText and writeLegacyTextOnce both end in writeOutput.
 */
#include "tools/legacy_files.h"

#include <cstdint>
#include <stdexcept>

#include "platform/legacy_text.h"
#include "platform/textfile.h"
#include "platform/vb_error.h"

namespace qz::tools {

std::string numericText(std::string_view utf8) {
    std::string out;
    for (const char32_t c : platform::toU32(utf8)) {
        // ansiCode is signed (a code above 32767 negative); the file holds the unsigned code.
        const auto code = static_cast<std::uint16_t>(platform::ansiCode(c));
        out += std::to_string(200000 + code);
    }
    return out;
}

void writeOutput(const std::filesystem::path& file, std::string_view bytes) {
    try {
        // Checking first leaves an unchanged file untouched, so its time stays as it was.
        if (platform::fileHoldsBytes(file.string(), bytes)) return;
        platform::writeBytesReplace(file.string(), bytes);
    } catch (const platform::VbError& e) {
        // The platform error is rethrown with the file's path, so callers can see which file
        // failed.
        throw std::runtime_error("cannot write " + file.string() + ": " + e.what());
    }
}

void writeLegacyText(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    writeOutput(file, platform::linesFileBytes(lines));
}

void writeLegacyTextOnce(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::error_code error;
    // A failed check is not taken to mean the file is absent: it throws instead of writing over
    // state the program may already hold.
    if (std::filesystem::exists(file, error) || error) {
        if (error) throw std::runtime_error("cannot look for " + file.string() + ": " + error.message());
        return;
    }
    writeLegacyText(file, lines);
}

}  // namespace qz::tools
