// The module's files in the program's legacy on-disk formats.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qz::tools {

// Each character becomes six decimal digits, 200000 + its ANSI code (a double-byte character's
// code being lead * 256 + trail): "abc" -> "200097200098200099", "啊" -> "245217".
std::string numericText(std::string_view utf8);

// Every output goes through these, which leave a file that already holds the bytes as it is
// (content and time): a rebuild then rewrites nothing beside the program that has not changed.

// Replaces the file with these bytes unless it holds them already.
void writeOutput(const std::filesystem::path& file, std::string_view bytes);
// Writes UTF-8 lines as GBK with CR LF after every line, as writeOutput does.
void writeLegacyText(const std::filesystem::path& file, const std::vector<std::string>& lines);
// The installation's own state, which the program changes as it is used: written only where
// the file is not yet.
void writeLegacyTextOnce(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace qz::tools
