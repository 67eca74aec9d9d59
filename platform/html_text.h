#pragma once
// How a help page's bytes become text: a UTF-8 mark, then the charset the page declares, then a
// guess between UTF-8 and the ANSI code page.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct HtmlText {
    std::string utf8;          // always clean UTF-8
    std::string otherCharset;  // a declared charset that is neither UTF-8 nor Chinese, lower case
};

// With otherCharset set, utf8 holds the guess, for a host whose decoders don't know the name.
HtmlText decodeHtmlText(std::string_view bytes);
// The value of the first "charset=" in the first 4096 bytes, lower case; empty when none.
std::string declaredCharset(std::string_view bytes);

// How much of a page the help view lays out: a layout takes up to some 350 times the bytes it
// is made from (a line break costs most), and a page may be 16 MiB.
inline constexpr std::size_t MaxHtmlLaidOutBytes = std::size_t{1} << 20;
// The page's first maxBytes at most, cut before the last tag that starts within them, or else
// before the first character that does not fit.
std::string_view pageHead(std::string_view html, std::size_t maxBytes = MaxHtmlLaidOutBytes);

// How deep elements may nest in a page the help view lays out, and how many of those levels
// may be tables: the layout of a table costs twice that of its cells, so its time doubles with
// every table level (16 of them take about a second). A table's layout grows faster than its
// cells, and a page's faster than its pictures, so their numbers are bounded too.
inline constexpr int MaxHtmlNesting = 16;
inline constexpr int MaxHtmlTableNesting = 6;
inline constexpr int MaxHtmlTableCells = 2000;
inline constexpr int MaxHtmlPictures = 3000;
// The page with elements nested deeper than that flattened into the one that holds them: their
// own tags go, a row or list item starts a new line, a cell is set off by a space and another
// block starts a line. The cells of a table past the bound follow it the same way; pictures
// past the bound go. Everything else stays byte for byte, comments and scripts included.
std::string flattenDeepNesting(std::string_view html, int maxDepth = MaxHtmlNesting,
                               int maxTableDepth = MaxHtmlTableNesting, int maxTableCells = MaxHtmlTableCells,
                               int maxPictures = MaxHtmlPictures);

}  // namespace platform
