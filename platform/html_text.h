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

// How deep blocks may nest in a page the help view lays out, and how many of those levels may be
// tables: the layout of a table costs twice that of its cells, so its time doubles with every
// table level (16 of them take about a second). Inline elements left open pile up as deep as a
// page is long, and cost as much as blocks, so they have a bound of their own. A table's layout
// grows faster than its cells, and a page's faster than its pictures, so their numbers are
// bounded too.
inline constexpr int MaxHtmlNesting = 16;
inline constexpr int MaxHtmlTableNesting = 6;
inline constexpr int MaxHtmlInlineNesting = 16;
inline constexpr int MaxHtmlTableCells = 2000;
inline constexpr int MaxHtmlPictures = 3000;
// The page as the help view can lay it out. Elements left open are closed where a browser closes
// them (what a block, a cell or an item holds ends with it, a paragraph where a block begins, a
// link where another begins), with end tags of their own, so the view nests the page as counted
// here. Blocks nested deeper than the bound, and inline elements past theirs, lose their tags; a
// dropped block starts a line, a dropped table's rows start lines and its cells are set apart by
// " | ". Links, headings and the places ids name stay wherever they stand (a dropped element's id
// becomes an anchor of its own). Cells of a table past its bound follow it the same way, and
// pictures past theirs go. Everything else stays byte for byte, comments and scripts included.
std::string flattenDeepNesting(std::string_view html, int maxDepth = MaxHtmlNesting,
                               int maxTableDepth = MaxHtmlTableNesting, int maxTableCells = MaxHtmlTableCells,
                               int maxPictures = MaxHtmlPictures, int maxInlineDepth = MaxHtmlInlineNesting);

}  // namespace platform
