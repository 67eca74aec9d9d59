/*
 * Lays out the player's imitation menus as plain numbers, with no controls. The step code picks a
 * block of the menu file through menuNumberOf and blockStartOf. layoutPanel turns the block's
 * lines into cascade rows, entry groups and separators stacked down from a corner. layoutSubmenu
 * puts one cascade's list beside that panel. Both layouts share Rows, which moves y down and keeps
 * the widest caption, so widths, arrow positions and separator ends are set only after every row
 * is laid. layoutSubmenu takes the panel's rectangle and the cascade's top as inputs, so it
 * follows a panel layout.
 */
#include "demo/menu_panel.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/vb_error.h"
#include "simwindow/menu_file.h"
#include "simwindow/step_record.h"

namespace qz::demo {

namespace {

// Offsets of the imitation menus, in twips of the window whatever the screen.
constexpr int PanelTopGap = 90;
constexpr int SubmenuTopGap = 135;
constexpr int RowHeight = 270;
constexpr int SeparatorGap = 135;
constexpr int CaptionLeft = 300;
constexpr int SeparatorLeft = 60;
constexpr int SeparatorShorter = 120;
constexpr int ExtraWidth = 690;
// The arrow's left edge is measured back from the panel's right edge, so it can be set only once
// the width is known.
constexpr int ArrowFromRight = 180;
constexpr int ArrowBelowRow = 30;
constexpr int ArrowWidth = 60;
constexpr int ArrowHeight = 105;
constexpr int BottomMargin = 300;
// The submenu's left edge sits this far inside the panel's right edge.
constexpr int SubmenuOverlap = 60;
constexpr int SubmenuFrameHeight = 285;
constexpr int SubmenuFrameAbove = 60;

// The family letter that picks the block base and adds 9 to the menu number for "B".
std::string firstChar(const std::string& code) { return steps::field(code, 1, 1); }

// Converts the centre to whole twips with platform::clng; for example, left 300 and width 1001
// give 800.5 before conversion.
forms::Point centreOf(const forms::Rect& r) {
    return {platform::clng(r.left + r.width / 2.0), platform::clng(r.top + r.height / 2.0)};
}

// One group or list: entries as labels of `array`, "-" as a separator drawn while lines last.
struct Rows {
    // Top of the next row; each row adds RowHeight and each separator adds SeparatorGap.
    int y = 0;
    // Widest entry caption so far; the panel's width is this plus ExtraWidth.
    int widest = 0;
    // Separators met so far across every group sharing this Rows, counted past the drawable ones
    // so later separators still take their gap.
    int separators = 0;
};

// Splits a block line into items and stacks them down from rows.y, recording each caption with its
// position j in the split as its index. A separator keeps j, so in [caption, "-", caption] the
// second caption has index 2, and with rows.y 1000 the two captions' tops are 1000 and 1405 (1000
// + 270 + 135).
void layGroup(const std::string& line, int array, int left, int lines, const MeasureCaption& measure, Rows& rows,
              std::vector<EntryLabel>& entries, std::vector<SeparatorLine>& separators) {
    const std::vector<std::string> texts = menus::splitItems(line);
    for (std::size_t j = 0; j < texts.size(); ++j) {
        if (texts[j] == "-") {
            if (rows.separators < lines)
                separators.push_back({rows.separators, {left + SeparatorLeft, rows.y}, {left + SeparatorLeft, rows.y}});
            ++rows.separators;
            rows.y += SeparatorGap;
            continue;
        }
        const forms::Size size = measure(texts[j]);
        entries.push_back(
            {array, static_cast<int>(j), texts[j], {left + CaptionLeft, rows.y, size.width, size.height}});
        rows.widest = std::max(rows.widest, size.width);
        rows.y += RowHeight;
    }
}

// Stretches each separator to the final width less SeparatorShorter; for example, group left 1000
// and width 2000 give from.x 1060 and to.x 2940.
void finishSeparators(std::vector<SeparatorLine>& separators, int width) {
    for (SeparatorLine& s : separators) s.to.x = s.from.x + width - SeparatorShorter;
}

// Returns the centre of the first laid entry with this array and index, or nothing when the block
// did not show it, such as an index past the group's items or one that falls on a separator.
std::optional<forms::Point> shownEntry(const std::vector<EntryLabel>& entries, int array, int index) {
    for (const EntryLabel& e : entries)
        if (e.array == array && e.index == index) return centreOf(e.rect);
    return std::nullopt;
}

}  // namespace

int codeDigit(const std::string& code, int position) {
    return static_cast<int>(platform::val(steps::field(code, position, position)));
}

// For example, a code starting "B3" gives 12 and one starting "A3" gives 3.
int menuNumberOf(const std::string& code) { return codeDigit(code, 2) + (firstChar(code) == "B" ? 9 : 0); }

// Menu 1 hangs under title 0, and a menu digit of 0 gives -1, which layoutPanel's range check
// skips.
int titleIndexOf(const std::string& code) { return menuNumberOf(code) - 1; }

// With BlockLines 15, a code starting "C2" gives 300 + 15 + 1 = 316 and "A1" gives 1. "A0" would
// give -14, which max lifts to 1.
long blockStartOf(const std::string& code) {
    const std::string family = firstChar(code);
    const long base = family == "A" || family == "B" ? 0 : family == "C" ? 300 : 165;
    return std::max(1L, base + (static_cast<long>(menuNumberOf(code)) - 1) * menus::BlockLines + 1);
}

std::vector<std::string> readMenuBlock(const std::string& menuFile, const std::string& code) {
    try {
        return menus::readBlock(menuFile, blockStartOf(code));
    } catch (const platform::VbError&) {
        return std::vector<std::string>(menus::BlockLines);
    }
}

std::optional<int> cascadeOf(const std::string& code) {
    const std::string c = steps::field(code, 3, 3);
    if (c == "1" || c == "3" || c == "5" || c == "7" || c == "8") return codeDigit(code, 3);
    return std::nullopt;
}

// The third character 2, 4, 6 or 9 names an entry group; 0, a cascade digit or any other character
// makes this false.
bool clicksPlainEntry(const std::string& code) {
    const std::string c = steps::field(code, 3, 3);
    return c == "2" || c == "4" || c == "6" || c == "9";
}

// Picks the corner (the pointer for a context menu, under the title highlight for a drop-down),
// stacks rows from it, then sizes the panel and finishes its arrows and separators. A context menu
// is then shifted to stay in the window, and last the code's entry is aimed at and the frame row
// placed.
MenuPanel layoutPanel(const PanelInput& in) {
    MenuPanel out;
    out.menuNumber = menuNumberOf(in.code);
    out.target = in.target;
    forms::Point corner = in.pointer;
    if (in.dropDown) {
        // Starting from panelBefore keeps the panel where it stood when the title index is out of
        // range.
        corner = in.panelBefore;
        const int k = titleIndexOf(in.code);
        if (k >= 0 && k < MenuTitles) {
            const forms::Rect& back = in.backs[static_cast<std::size_t>(k)];
            corner = {back.left, back.top + back.height};
            out.title = k;
            // Only y follows the title; x stays in.target's.
            out.target.y = centreOf(in.titles[static_cast<std::size_t>(k)]).y;
        }
    }

    Rows rows{corner.y + PanelTopGap, 0, 0};
    // Resizes a copy so the fixed line indices below stay in range for a short block; added lines
    // are empty strings.
    std::vector<std::string> block = in.block;
    block.resize(menus::BlockLines);
    for (std::size_t a = 0; a < menus::ItemArrays.size(); ++a) {
        const int digit = static_cast<int>(a) + 1;
        const menus::ItemArray at = menus::ItemArrays[a];
        if (at.submenu) {
            // A cascade's caption is one line before its list line, which layoutSubmenu reads; "0"
            // marks the array absent, and it takes no row.
            const std::string& caption = block[static_cast<std::size_t>(at.line - 1)];
            if (caption == "0") continue;
            // A cascade caption is not measured into the panel's width.
            const forms::Size size = in.measure(caption);
            out.cascades.push_back({digit,
                                    caption,
                                    {corner.x + CaptionLeft, rows.y, size.width, size.height},
                                    {0, rows.y + ArrowBelowRow, ArrowWidth, ArrowHeight}});
            rows.y += RowHeight;
        } else {
            const std::string& line = block[static_cast<std::size_t>(at.line)];
            if (line == "0") continue;
            // All groups share rows, so separator indices run across the whole panel and only the
            // first PanelSeparators get lines.
            layGroup(line, digit, corner.x, PanelSeparators, in.measure, rows, out.entries, out.separators);
        }
    }

    // For example, widest 1200 gives width 1890; the height includes PanelTopGap.
    const int width = rows.widest + ExtraWidth;
    const int height = rows.y - corner.y;
    out.panel = {corner.x, corner.y, width, height};
    for (CascadeRow& c : out.cascades) c.arrow.left = corner.x + width - ArrowFromRight;
    finishSeparators(out.separators, width);

    if (!in.dropDown) {
        // A context menu opens away from the window's right and bottom edges.
        int dx = 0;
        int dy = 0;
        // The test subtracts a whole width from the window width. With window 9000, width 2000 and
        // corner.x 5200, 7200 >= 7000, so the panel moves to left 3200 and its right edge meets
        // the pointer.
        if (corner.x + width >= in.windowWidth - width) dx = -width;
        if (corner.y + height >= in.windowHeight - BottomMargin) dy = -height;
        const auto shift = [&](forms::Rect& r) {
            r.left += dx;
            r.top += dy;
        };
        shift(out.panel);
        for (CascadeRow& c : out.cascades) {
            shift(c.label);
            shift(c.arrow);
        }
        for (EntryLabel& e : out.entries) shift(e.rect);
        for (SeparatorLine& s : out.separators) {
            // Separators are points, not rectangles, so both ends move.
            s.from = {s.from.x + dx, s.from.y + dy};
            s.to = {s.to.x + dx, s.to.y + dy};
        }
    }

    // A third character that is not a digit from 1 to 9 names nothing, and the target stays as set
    // above.
    const int named = codeDigit(in.code, 3);
    if (named >= 1 && named <= 9) {
        if (menus::ItemArrays[static_cast<std::size_t>(named - 1)].submenu) {
            for (const CascadeRow& c : out.cascades)
                if (c.index == named) out.entry = centreOf(c.label);
        } else {
            // The entry index is the code's fourth character.
            out.entry = shownEntry(out.entries, named, codeDigit(in.code, 4));
        }
        // An entry the panel does not show is aimed at where the pointer stands.
        out.target = out.entry.value_or(in.pointer);
    }

    // The frame row is RowHeight tall and centred on the target; with scaleY 1 and target y 2000
    // its top is 1865 and its height 270.
    out.frame = {out.panel.left, platform::clng(out.target.y - 135 * in.scaleY), out.panel.width,
                 platform::clng(RowHeight * in.scaleY)};
    return out;
}

// Returns an unshown submenu aimed at the pointer when the code names no cascade or the cascade's
// top is unknown. Otherwise it lays the cascade's list as array 0 beside the panel and aims at the
// entry named by the fourth character. When that entry is not shown, the target stays on the
// pointer and frame stays empty.
Submenu layoutSubmenu(const SubmenuInput& in) {
    Submenu out;
    out.menuNumber = menuNumberOf(in.code);
    out.target = in.pointer;
    const std::optional<int> c = cascadeOf(in.code);
    if (!c || !in.cascadeTop) return out;

    std::vector<std::string> block = in.block;
    block.resize(menus::BlockLines);
    // The list line of the cascade's item array, the line after the caption that layoutPanel read.
    const std::string& list = block[static_cast<std::size_t>(menus::ItemArrays[static_cast<std::size_t>(*c - 1)].line)];
    // For example, a panel at left 1000 with width 1890 puts the submenu at x 2830.
    const forms::Point corner{in.panel.left + in.panel.width - SubmenuOverlap, *in.cascadeTop};
    Rows rows{corner.y + SubmenuTopGap, 0, 0};
    layGroup(list, 0, corner.x, SubmenuSeparators, in.measure, rows, out.entries, out.separators);

    const int width = rows.widest + ExtraWidth;
    out.shown = true;
    out.rect = {corner.x, corner.y, width, rows.y - corner.y};
    finishSeparators(out.separators, width);

    const int k = codeDigit(in.code, 4);
    out.entry = shownEntry(out.entries, 0, k);
    if (out.entry) {
        out.target = *out.entry;
        // Indices come from one split, so one entry at most matches; the frame starts
        // SubmenuFrameAbove over its label.
        for (const EntryLabel& e : out.entries)
            if (e.index == k)
                out.frame = forms::Rect{corner.x, e.rect.top - SubmenuFrameAbove, width, SubmenuFrameHeight};
    }
    return out;
}

}  // namespace qz::demo
