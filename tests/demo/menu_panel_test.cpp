// The player's imitation menus laid out without controls: the block a code opens, the panel's
// rows, width and flips, the aim and the frame, and the submenu beside the panel.
#include "demo/menu_panel.h"

#include <gtest/gtest.h>

#include <map>

#include "simwindow/step_record.h"
#include "tests/support/temp_dir.h"

namespace {

namespace demo = qz::demo;
using forms::Point;
using forms::Rect;

// 90 twips a character and 30 of margin, 195 high: widths that tell captions apart.
forms::Size measure(const std::string& caption) { return {static_cast<int>(caption.size()) * 90 + 30, 195}; }

// A block by its line numbers (from 1); the other lines are "0", an absent entry.
std::vector<std::string> block(const std::map<int, std::string>& lines) {
    // Starts all fifteen lines at "0" and overwrites the ones named, so n runs from 1 to 15 and n
    // - 1 is the vector index: {{4, "x"}} gives index 3 "x" and fourteen "0" entries.
    std::vector<std::string> b(15, "0");
    for (const auto& [n, text] : lines) b[static_cast<std::size_t>(n - 1)] = text;
    return b;
}

// The pointer defaults to (3000, 2000), where a context panel opens unless it has to flip. The
// target (111, 222) is a value no layout computes, so a test can see when the layout leaves the
// target as it was, as B500 does below.
demo::PanelInput context(std::vector<std::string> lines, std::string code, Point pointer = {3000, 2000}) {
    demo::PanelInput in;
    in.block = std::move(lines);
    in.code = std::move(code);
    in.pointer = pointer;
    in.target = {111, 222};
    in.windowWidth = 12000;
    in.windowHeight = 9000;
    in.measure = measure;
    return in;
}

// Eleven titles 810 apart from (600, 300), each highlight 810 x 255 under a 195-high title.
demo::PanelInput dropDown(std::vector<std::string> lines, std::string code) {
    // Title i's back starts at x = 600 + 810 i, with top 270 and height 255, so a panel hung under
    // it has its top at 525. For title 9 the left is 600 + 7290 = 7890. panelBefore (-7, -9) is
    // the corner the tests expect when no title matches.
    demo::PanelInput in = context(std::move(lines), std::move(code));
    in.dropDown = true;
    in.panelBefore = {-7, -9};
    for (int i = 0; i < demo::MenuTitles; ++i) {
        in.titles[static_cast<std::size_t>(i)] = {600 + 810 * i + 200, 300, 410, 195};
        in.backs[static_cast<std::size_t>(i)] = {600 + 810 * i, 270, 810, 255};
    }
    return in;
}

// Collects each entry's rect.top in the panel's order, so one comparison checks the whole vertical
// stack.
std::vector<int> entryTops(const std::vector<demo::EntryLabel>& entries) {
    std::vector<int> tops;
    for (const auto& e : entries) tops.push_back(e.rect.top);
    return tops;
}

TEST(MenuBlock, TheFamilyAndTheMenuDigitChooseTheBlocksFirstLine) {
    struct Case {
        const char* code;
        int menu;
        long first;
    } const cases[] = {
        {"A101", 1, 1},   {"A921", 9, 121}, {"B122", 10, 136}, {"B220", 11, 151}, {"B520", 14, 196},
        {"C321", 3, 331}, {"3120", 1, 166}, {"4920", 9, 286},  {"3020", 0, 151},  {"5210", 2, 181},
        {"D310", 3, 196}, {"A021", 0, 1},   {"AX21", 0, 1},    {"BX21", 9, 121},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(demo::menuNumberOf(c.code), c.menu) << c.code;
        EXPECT_EQ(demo::blockStartOf(c.code), c.first) << c.code;
    }
}

TEST(MenuBlock, IsReadFromItsFirstLineAndAMissingFileGivesEmptyLines) {
    testsupport::TempDir dir;
    std::vector<std::string> file;
    for (int n = 1; n <= 160; ++n) file.push_back("L" + std::to_string(n));
    testsupport::writeFileBytes(dir.file("sMenu.sys"), testsupport::crlf(file));

    const auto b1 = demo::readMenuBlock(dir.file("sMenu.sys"), "B122");
    ASSERT_EQ(b1.size(), 15u);
    EXPECT_EQ(b1.front(), "L136");
    EXPECT_EQ(b1.back(), "L150");
    const auto a0 = demo::readMenuBlock(dir.file("sMenu.sys"), "A021");
    EXPECT_EQ(a0.front(), "L1");
    EXPECT_EQ(a0.back(), "L15");
    const auto b2 = demo::readMenuBlock(dir.file("sMenu.sys"), "B220");
    EXPECT_EQ(b2[9], "L160");
    EXPECT_EQ(b2[10], "");

    // A missing file and a directory path both give fifteen empty strings, the same size as any
    // other block.
    EXPECT_EQ(demo::readMenuBlock(dir.file("none.sys"), "A101"), std::vector<std::string>(15));
    EXPECT_EQ(demo::readMenuBlock(dir.path(), "A101"), std::vector<std::string>(15));
}

TEST(MenuPanel, RowsFollowTheBlocksLineOrderAndAZeroLineGivesNoRow) {
    // Line 2 "0" is no row; line 5 empty is a blank cascade row with its arrow; line 7 empty is
    // a blank plain row.
    const auto p = demo::layoutPanel(
        context(block({{2, "0"}, {4, "aa|b"}, {5, ""}, {7, ""}, {11, "cas7"}, {15, "nine"}}), "3990"));
    // The width is the widest plain caption plus 690: "nine" measures 4 × 90 + 30 = 390. "cas7" is
    // a cascade caption and does not count. The height is 90 + 6 × 270 = 1710.
    EXPECT_EQ(p.panel, (Rect{3000, 2000, 4 * 90 + 30 + 690, 90 + 6 * 270}));

    ASSERT_EQ(p.cascades.size(), 2u);
    // Cascade 3 is the third row, with top 2000 + 90 + 2 × 270 = 2630 and its label 300 in from
    // the panel's left. Its arrow sits 180 left of the right edge, at 3900, and 30 below the row's
    // top.
    EXPECT_EQ(p.cascades[0], (demo::CascadeRow{3, "", {3300, 2630, 30, 195}, {3000 + 1080 - 180, 2660, 60, 105}}));
    EXPECT_EQ(p.cascades[1].index, 7);
    EXPECT_EQ(p.cascades[1].label.top, 3170);

    ASSERT_EQ(p.entries.size(), 4u);
    EXPECT_EQ(p.entries[0], (demo::EntryLabel{2, 0, "aa", {3300, 2090, 210, 195}}));
    EXPECT_EQ(p.entries[1], (demo::EntryLabel{2, 1, "b", {3300, 2360, 120, 195}}));
    EXPECT_EQ(p.entries[2], (demo::EntryLabel{4, 0, "", {3300, 2900, 30, 195}}));
    EXPECT_EQ(p.entries[3], (demo::EntryLabel{9, 0, "nine", {3300, 3440, 390, 195}}));
    // Code 3990 aims at array 9, entry 0, the "nine" row. Its centre x is 3300 + 390 / 2 = 3495,
    // and its y is 3440 + 97.5 = 3537.5, which rounds to the even 3538. The 9 in menuNumber comes
    // from the code's second character.
    EXPECT_EQ(p.entry, (Point{3495, 3538}));
    EXPECT_EQ(p.target, p.entry);
    EXPECT_EQ(p.menuNumber, 9);
}

TEST(MenuPanel, SeparatorsKeepTheirPlaceCountAcrossGroupsAndDrawOnlyTenLines) {
    // "a|b|-|d": LRM2(2) is the separator's place, and "A123" aims at the fourth entry.
    const auto p = demo::layoutPanel(context(block({{4, "a|b|-|d"}, {7, "-|e"}}), "A123"));
    // A separator takes 135 instead of 270. a is at 2090 and b at 2360; the separator runs from
    // 2630 to 2765, where d sits; the second group's separator runs from 3035 to 3170, where e
    // sits.
    EXPECT_EQ(entryTops(p.entries), (std::vector<int>{2090, 2360, 2765, 3170}));
    // d keeps index 3 because the separator holds place 2 in the group's count.
    EXPECT_EQ(p.entries[2].array, 2);
    EXPECT_EQ(p.entries[2].index, 3);
    const int w = 120 + 690;
    ASSERT_EQ(p.separators.size(), 2u);
    // Each separator line runs along its slot's top, from 60 inside the left edge to 60 inside the
    // right. w = 120 + 690 because every caption is one character long. Separator indices count
    // across groups: 0, then 1.
    EXPECT_EQ(p.separators[0], (demo::SeparatorLine{0, {3060, 2630}, {3060 + w - 120, 2630}}));
    EXPECT_EQ(p.separators[1], (demo::SeparatorLine{1, {3060, 3035}, {3060 + w - 120, 3035}}));
    EXPECT_EQ(p.entry, (Point{3360, 2862}));  // 2765 + 97.5 rounds to even

    // Twelve separators: every one keeps its gap, lines 10 and 11 have nothing to draw them.
    std::string many = "-|-|-|-|-|-|-|-|-|-";
    const auto q = demo::layoutPanel(context(block({{4, many}, {7, "-|-|x"}}), "A142"));
    // Only ten separator lines come back, numbered 0 to 9, yet all twelve gaps stay in the layout.
    EXPECT_EQ(q.separators.size(), 10u);
    EXPECT_EQ(q.separators.back().index, 9);
    EXPECT_EQ(q.entries.size(), 1u);
    // x sits below twelve 135-high gaps: 2000 + 90 + 1620 = 3710. Its centre y, 3807.5, rounds to
    // 3808.
    EXPECT_EQ(q.entries[0].rect.top, 2000 + 90 + 12 * 135);
    EXPECT_EQ(q.panel.height, 90 + 12 * 135 + 270);
    EXPECT_EQ(q.entry, (Point{3360, 3808}));
}

TEST(MenuPanel, AGroupShowsItsFirstTenEntries) {
    const auto p = demo::layoutPanel(context(block({{10, "1|2|3|4|5|6|7|8|9|10|11|12"}}), "3669"));
    ASSERT_EQ(p.entries.size(), 10u);
    EXPECT_EQ(p.entries.back().caption, "10");
    EXPECT_EQ(p.entries.back().index, 9);
    // Captions 11 and 12 are dropped, so ten rows give a height of 90 + 2700. The width follows
    // the widest shown caption, "10", at 2 × 90 + 30 = 210.
    EXPECT_EQ(p.panel.height, 90 + 10 * 270);
    EXPECT_EQ(p.panel.width, 210 + 690);
}

TEST(MenuPanel, CascadeCaptionsDoNotWidenThePanel) {
    const auto p = demo::layoutPanel(
        context(block({{2, "a long cascade caption"}, {5, "x"}, {8, "y"}, {11, "z"}, {13, "w"}}), "3180"));
    // There is no plain row, so the width is the 690 allowance alone, and every arrow sits at 3000
    // + 690 − 180.
    EXPECT_EQ(p.panel.width, 690);
    EXPECT_EQ(p.panel.height, 90 + 5 * 270);
    for (const auto& c : p.cascades) EXPECT_EQ(c.arrow.left, 3000 + 690 - 180) << c.index;
    // 3180 names cascade 8, the fifth row, at 2000 + 90 + 4 × 270 = 3170. "w" measures 120, so the
    // aim is (3300 + 60, 3267.5 → 3268): an aimed entry can be a cascade row.
    EXPECT_EQ(p.entry, (Point{3360, 3268}));
}

// The panel is 900 × 900 in a 12000 × 9000 window. It shifts left by its width once pointer x +
// 900 reaches 11100, and up by its height once pointer y + 900 reaches 8700.
TEST(MenuPanel, AContextMenuOpensAwayFromTheRightAndBottomEdges) {
    // A panel 900 wide and 90 + 3 x 270 = 900 high in a 12000 x 9000 window.
    const auto lines = block({{4, "ab|de|gh"}});
    struct Case {
        Point pointer;
        Point corner;
    } const cases[] = {
        {{10199, 7798}, {10199, 7798}},  // 10199 + 900 < 11100; 7798 + 900 < 8700
        {{10200, 2000}, {9300, 2000}},   // reaches one panel width from the right edge
        {{3000, 7800}, {3000, 6900}},    // reaches 300 from the bottom
        {{11500, 8800}, {10600, 7900}},  // both
    };
    for (const Case& c : cases) {
        const auto p = demo::layoutPanel(context(lines, "4221", c.pointer));
        EXPECT_EQ((Point{p.panel.left, p.panel.top}), c.corner) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(p.panel.width, 900);
        ASSERT_EQ(p.entries.size(), 3u);
        // Code 4221 aims at array 2, entry 1, which is "de". Its label sits 300 right of the
        // corner and 90 + 270 = 360 below it. The centre adds 210 / 2 = 105 across and 97.5 down,
        // which rounds to 98 because every corner y here is even.
        EXPECT_EQ(p.entries[1].rect.left, c.corner.x + 300);
        EXPECT_EQ(p.entries[1].rect.top, c.corner.y + 360);
        EXPECT_EQ(p.entry, (Point{c.corner.x + 300 + 105, c.corner.y + 360 + 98}));
        // The frame spans the panel's width and one 270 row, centred on the aimed point's y.
        EXPECT_EQ(p.frame, (Rect{c.corner.x, p.entry->y - 135, 900, 270}));
    }
    // Separators and arrows move with the panel.
    const auto q = demo::layoutPanel(context(block({{2, "c"}, {4, "-|ab"}}), "3100", {11000, 8800}));
    // The rows are cascade "c", a 135 separator and "ab": 90 + 270 + 135 + 270 = 765. From (11000,
    // 8800) the panel therefore flips to (10100, 8035).
    EXPECT_EQ(q.panel, (Rect{11000 - 900, 8800 - 765, 900, 765}));
    EXPECT_EQ(q.cascades[0].arrow, (Rect{11000 - 180, 8800 - 765 + 120, 60, 105}));
    // The separator lies at 8035 + 90 + 270 = 8395 and runs from 10100 + 60 to 10100 + 900 − 60.
    EXPECT_EQ(q.separators[0], (demo::SeparatorLine{0, {10160, 8395}, {10940, 8395}}));
}

TEST(MenuPanel, ADropDownHangsUnderItsTitleEvenAtTheBottom) {
    // A521 is menu 5, which hangs under title index 4.
    auto in = dropDown(block({{4, "ab|de|gh"}}), "A521");
    // Every back's top moves to 8800, so the panel would pass the window's 9000 bottom.
    for (auto& r : in.backs) r.top = 8800;
    const auto p = demo::layoutPanel(in);
    EXPECT_EQ(p.title, 4);
    // A drop-down does not flip upward: its top is the back's bottom, 8800 + 255 = 9055.
    EXPECT_EQ(p.panel, (Rect{600 + 4 * 810, 9055, 900, 900}));
    // The centre y of "de" is 9055 + 457.5 = 9512.5, which rounds to the even 9512.
    EXPECT_EQ(p.entry, (Point{600 + 4 * 810 + 405, 9512}));
}

TEST(MenuPanel, BCodesHangUnderTitlesNineAndTenAndOtherTitlesDoNotExist) {
    const auto lines = block({{4, "ab|de"}});
    struct Case {
        const char* code;
        std::optional<int> title;
        Point corner;
        Point target;
    } const cases[] = {
        {"B121", 9, {600 + 9 * 810, 525}, {600 + 9 * 810 + 405, 982}},
        {"B221", 10, {600 + 10 * 810, 525}, {600 + 10 * 810 + 405, 982}},
        // No title: the panel keeps its place and the target its value; the entry still aims.
        {"A021", std::nullopt, {-7, -9}, {398, 448}},
        {"B521", std::nullopt, {-7, -9}, {398, 448}},
        // A 3rd character naming no array: the title's middle, x as it was.
        {"A101", 0, {600, 525}, {111, 398}},
        {"B500", std::nullopt, {-7, -9}, {111, 222}},
    };
    // B codes take titles 9 and 10, for menus 10 and 11. A021 (menu 0) and B521 (menu 14) match
    // none of the eleven titles. A101 has a title but array 0, so the target keeps x 111 and takes
    // its y from the title's middle: 300 + 97.5 rounds to 398.
    for (const Case& c : cases) {
        const auto p = demo::layoutPanel(dropDown(lines, c.code));
        EXPECT_EQ(p.title, c.title) << c.code;
        EXPECT_EQ((Point{p.panel.left, p.panel.top}), c.corner) << c.code;
        EXPECT_EQ(p.target, c.target) << c.code;
    }
}

TEST(MenuPanel, AnEntryThePanelDoesNotShowIsAimedAtThePointer) {
    const auto lines = block({{2, "0"}, {4, "a|-|b"}});
    struct Case {
        const char* code;
        bool shown;
    } const cases[] = {{"3110", false}, {"3121", false}, {"3125", false},
                       {"3140", false}, {"3122", true},  {"3120", true}};
    for (const Case& c : cases) {
        const auto p = demo::layoutPanel(context(lines, c.code, {3000, 2000}));
        EXPECT_EQ(p.entry.has_value(), c.shown) << c.code;
        if (!c.shown) {
            EXPECT_EQ(p.target, (Point{3000, 2000})) << c.code;
        }
        // Whether an entry is shown or not, the frame is centred on the target's y.
        EXPECT_EQ(p.frame.top, p.target.y - 135) << c.code;
    }
}

TEST(MenuPanel, TheFrameIsScaledAndAMissingFileShowsBlankRows) {
    // With every line empty, each cascade and plain group becomes one blank row, 5 + 4 in all,
    // each measured as the empty caption's 30.
    auto in = context(std::vector<std::string>(15), "3110");
    // scaleY scales the frame's 270 height to 216, and half of that, 108, is its offset above the
    // aim.
    in.scaleY = 0.8;
    const auto p = demo::layoutPanel(in);
    EXPECT_EQ(p.cascades.size(), 5u);
    EXPECT_EQ(p.entries.size(), 4u);
    EXPECT_EQ(p.panel, (Rect{3000, 2000, 30 + 690, 90 + 9 * 270}));
    // 3110 aims at cascade 1, the first row: 3300 + 15 across and 2090 + 97.5 → 2188 down.
    EXPECT_EQ(p.entry, (Point{3315, 2188}));
    EXPECT_EQ(p.frame, (Rect{3000, 2188 - 108, 720, 216}));
}

// The panel's right edge is at 3900. cascadeTop 2360 becomes the submenu's top, and the pointer is
// where the target falls back when nothing is aimed.
demo::SubmenuInput submenu(std::vector<std::string> lines, std::string code) {
    demo::SubmenuInput in;
    in.block = std::move(lines);
    in.code = std::move(code);
    in.panel = {3000, 2000, 900, 1170};
    in.cascadeTop = 2360;
    in.pointer = {3400, 2458};
    in.measure = measure;
    return in;
}

TEST(Submenu, StandsBesideThePanelWithItsEntriesAndFrame) {
    const auto s = demo::layoutSubmenu(submenu(block({{3, "A|-|Bcd"}}), "3112"));
    ASSERT_TRUE(s.shown);
    // The submenu overlaps the panel by 60: 3000 + 900 − 60 = 3840.
    const int left = 3000 + 900 - 60;
    const int top = 2360;
    // The width is "Bcd"'s 300 plus 690. The height is a 135 top margin, two 270 rows and one 135
    // separator, 810 in all.
    EXPECT_EQ(s.rect, (Rect{left, top, 300 + 690, 810}));
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0], (demo::EntryLabel{0, 0, "A", {left + 300, top + 135, 120, 195}}));
    EXPECT_EQ(s.entries[1], (demo::EntryLabel{0, 2, "Bcd", {left + 300, top + 540, 300, 195}}));
    ASSERT_EQ(s.separators.size(), 1u);
    EXPECT_EQ(s.separators[0], (demo::SeparatorLine{0, {left + 60, top + 405}, {left + 60 + 990 - 120, top + 405}}));
    // x is 300 + 300 / 2 in from the left. y is 2900 + 97.5 = 2997.5, which rounds to the even
    // 2998.
    EXPECT_EQ(s.entry, (Point{left + 450, top + 540 + 98}));
    EXPECT_EQ(s.target, s.entry);
    // Unlike the panel's frame, this one starts 60 above the label's top and is 285 high.
    EXPECT_EQ(s.frame, (Rect{left, top + 480, 990, 285}));
}

TEST(Submenu, EachCascadeOpensItsOwnListLine) {
    const auto lines = block({{3, "one"}, {6, "three"}, {9, "five"}, {12, "seven"}, {14, "eight"}});
    for (const auto& [code, caption] : std::map<std::string, std::string>{
             {"A110", "one"}, {"A130", "three"}, {"A150", "five"}, {"A170", "seven"}, {"A180", "eight"}}) {
        const auto s = demo::layoutSubmenu(submenu(lines, code));
        ASSERT_EQ(s.entries.size(), 1u) << code;
        EXPECT_EQ(s.entries[0].caption, caption) << code;
    }
}

TEST(Submenu, ListsWithoutEntriesOrArraysAimAtThePointer) {
    // Ten shown of twelve, seven separators with lines for six, a missing file, no list.
    const auto ten = demo::layoutSubmenu(submenu(block({{3, "1|2|3|4|5|6|7|8|9|10|11"}}), "3119"));
    EXPECT_EQ(ten.entries.size(), 10u);
    EXPECT_EQ(ten.entries.back().caption, "10");
    EXPECT_EQ(ten.rect.height, 135 + 10 * 270);

    // There are seven separators before x. Lines come back for six, but x still sits below all
    // seven gaps.
    const auto seps = demo::layoutSubmenu(submenu(block({{3, "-|-|-|-|-|-|-|x"}}), "3117"));
    EXPECT_EQ(seps.separators.size(), 6u);
    ASSERT_EQ(seps.entries.size(), 1u);
    EXPECT_EQ(seps.entries[0].rect.top, 2360 + 135 + 7 * 135);
    EXPECT_TRUE(seps.entry.has_value());

    // Index 0 of "-|x" is the separator. The submenu still shows, but with no entry point or
    // frame, and the target is the pointer.
    const auto onSeparator = demo::layoutSubmenu(submenu(block({{3, "-|x"}}), "3110"));
    EXPECT_TRUE(onSeparator.shown);
    EXPECT_FALSE(onSeparator.entry);
    EXPECT_FALSE(onSeparator.frame);
    EXPECT_EQ(onSeparator.target, (Point{3400, 2458}));

    // Blank lines give one blank entry. 3115 names index 5, which lies past it, so the target
    // stays at the pointer.
    const auto blank = demo::layoutSubmenu(submenu(std::vector<std::string>(15), "3115"));
    EXPECT_EQ(blank.entries.size(), 1u);
    EXPECT_EQ(blank.rect.height, 135 + 270);
    EXPECT_EQ(blank.target, (Point{3400, 2458}));

    // Array 0, a non-digit and a plain group's array open no submenu: nothing is shown and there
    // are no entries.
    for (const char* code : {"A101", "A1X1", "A121"}) {
        auto in = submenu(block({{3, "x"}}), code);
        const auto none = demo::layoutSubmenu(in);
        EXPECT_FALSE(none.shown) << code;
        EXPECT_TRUE(none.entries.empty()) << code;
        EXPECT_EQ(none.target, (Point{3400, 2458})) << code;
    }
}

TEST(MenuCode, ArrivalsClickPlainEntriesAndHandEveryOtherCodeToTheSubmenu) {
    // A code clicks when its third character names a plain group (2, 4, 6 or 9). Cascades 1 and 8,
    // array 0, a non-digit and a two-character code do not.
    for (const char* code : {"A121", "A140", "3160", "B192"}) EXPECT_TRUE(demo::clicksPlainEntry(code)) << code;
    for (const char* code : {"A111", "A101", "A1X1", "3180", "A1"}) EXPECT_FALSE(demo::clicksPlainEntry(code)) << code;
    EXPECT_EQ(demo::cascadeOf("A181"), 8);
    EXPECT_EQ(demo::cascadeOf("A101"), std::nullopt);
    // A step record whose text after its first 129 characters begins with 00300 reads as a
    // drop-down menu; one with 00000 does not.
    EXPECT_TRUE(qz::steps::StepRecord(std::string(129, ' ') + "00300").dropDownMenu);
    EXPECT_FALSE(qz::steps::StepRecord(std::string(129, ' ') + "00000").dropDownMenu);
    // B2 is menu 11, which takes the eleventh title, index 10.
    EXPECT_EQ(demo::titleIndexOf("B2"), 10);
}

}  // namespace
