// Label measuring with the headless metrics: at 9 pt one em is 180 twips, a double-byte
// character one em and any other half, a line 1.25 em; all rounded up to 15-twip pixels.
#include <gtest/gtest.h>

#include "tests/forms/form_fixture.h"
#include "tests/support/case_name.h"

namespace formstest {
namespace {

// Members are built in declaration order: rt uses host, form uses rt, and label uses form.
class Labels : public ::testing::Test {
protected:
    headless::HeadlessHost host;
    forms::Runtime rt{host};
    forms::Form form{rt, "F"};
    forms::Label label{&form, "l"};
};

// One row gives the caption, the font size in points, the text expected after ampersand handling,
// and the expected AutoSize width and height in twips.
struct SizeCase {
    const char* caption;
    double points;
    const char* shown;
    int width, height;
};

class AutoSize : public Labels, public ::testing::WithParamInterface<SizeCase> {};

// Font and caption are set before AutoSize is turned on, so switching it on must measure at once.
TEST_P(AutoSize, MeasuresTheShownText) {
    const SizeCase& c = GetParam();
    label.setFontSize(c.points);
    label.setCaption(c.caption);
    label.setAutoSize(true);
    EXPECT_EQ(label.displayText(), c.shown);
    EXPECT_EQ(label.width(), c.width);
    EXPECT_EQ(label.height(), c.height);
}

// "ab中" is 90+90+180=360 twips. A single & marks an access key and is dropped, && shows one &, so
// "&&&x" shows "&x" at 180. An empty caption is still one line high. At 10 pt one em is 200 twips:
// "aaa" is 300, not three rounded 105s. \r\n is one break, while a lone \n or \r each start a new
// line, giving 675 for three lines.
INSTANTIATE_TEST_SUITE_P(Labels, AutoSize,
                         ::testing::Values(SizeCase{"a", 9, "a", 90, 225},
                                           SizeCase{"ab中", 9, "ab中", 360, 225},
                                           SizeCase{"&File", 9, "File", 360, 225},
                                           SizeCase{"A&&B", 9, "A&B", 270, 225},
                                           SizeCase{"&&&x", 9, "&x", 180, 225},
                                           SizeCase{"", 9, "", 0, 225},
                                           SizeCase{"a", 10, "a", 105, 255},     // 100 and 250 round up
                                           SizeCase{"aaa", 10, "aaa", 300, 255},  // the line, not each character
                                           SizeCase{"ab\r\n中文中", 9, "ab\r\n中文中", 540, 450},
                                           SizeCase{"a\nb\rc", 9, "a\nb\rc", 90, 675}));

// At 12 pt one em is 240 twips, so "ab" is 2×120=240 wide and a line is 300 high. Each caption or
// font change re-measures at once.
TEST_F(Labels, AutoSizeFollowsCaptionAndFontAtOnce) {
    label.setAutoSize(true);
    label.setCaption("ab");
    EXPECT_EQ(label.width(), 180);
    label.setFontSize(12);
    EXPECT_EQ(label.width(), 240);
    EXPECT_EQ(label.height(), 300);
    label.setCaption("中");
    EXPECT_EQ(label.width(), 240);
    label.setFont(forms::Font{"宋体", 9});
    EXPECT_EQ(label.width(), 180);
    EXPECT_EQ(label.height(), 225);
}

// Without AutoSize, neither the caption nor the font changes the size set by move.
TEST_F(Labels, WithoutAutoSizeTheSizeStays) {
    label.move(0, 0, 1000, 500);
    label.setCaption("a long caption that does not fit");
    label.setFontSize(20);
    EXPECT_EQ(label.width(), 1000);
    EXPECT_EQ(label.height(), 500);
}

// 540/180 fits three ideographs per line, so seven split 3, 3, 1. The width stays 540 while
// AutoSize grows the height to three lines. The space where "hello world" breaks is kept on
// neither line. 990 is exactly 11×90, enough for the whole phrase.
TEST_F(Labels, WordWrapBreaksWithinTheWidth) {
    label.move(0, 0, 540, 225);
    label.setWordWrap(true);
    label.setAutoSize(true);
    label.setCaption("中文中文中文中");
    EXPECT_EQ(label.lines(), (std::vector<std::string>{"中文中", "文中文", "中"}));
    EXPECT_EQ(label.width(), 540);
    EXPECT_EQ(label.height(), 3 * 225);

    label.setWidth(600);  // "hello " fits, "hello w" does not
    label.setCaption("hello world");
    EXPECT_EQ(label.lines(), (std::vector<std::string>{"hello", "world"}));
    EXPECT_EQ(label.height(), 2 * 225);

    label.setWidth(990);  // a width that holds it all re-wraps to one line
    EXPECT_EQ(label.lines(), (std::vector<std::string>{"hello world"}));
    EXPECT_EQ(label.height(), 225);
}

TEST_F(Labels, AWordLongerThanTheWidthIsCut) {
    label.move(0, 0, 300, 225);
    label.setWordWrap(true);
    label.setCaption("abcdefgh");  // 90 a character: three fit
    EXPECT_EQ(label.lines(), (std::vector<std::string>{"abc", "def", "gh"}));
}

// At 9 pt a double-byte character is 180 twips and any other 90: 540 holds three of the first.
struct BreakCase {
    // The width is in twips. lines lists the expected wrapped lines in order.
    const char* what;
    const char* caption;
    int width;
    std::vector<std::string> lines;
};

class LineBreaks : public Labels, public ::testing::WithParamInterface<BreakCase> {};

// The height stays at one line without AutoSize; only the wrapping is checked.
TEST_P(LineBreaks, FollowTheChineseRules) {
    const BreakCase& c = GetParam();
    label.move(0, 0, c.width, 225);
    label.setWordWrap(true);
    label.setCaption(c.caption);
    EXPECT_EQ(label.lines(), c.lines);
}

// "，", "。", "”", "）" and "……" may not start a line, so 三 moves down with them. "“" and "《" may not
// end one, so they move down with the next character. 画 plus CIRCLE is 720: it fits 800 but not
// 700. "AB CD" is exactly 450. With no legal break, the text is cut at the edge.
INSTANTIATE_TEST_SUITE_P(
    Labels, LineBreaks,
    ::testing::Values(
        BreakCase{"comma_stays_with_char_before", "一二三，四五", 540, {"一二", "三，四", "五"}},
        BreakCase{"full_stop_and_closing_quote", "一二三。”四五", 540, {"一二", "三。”", "四五"}},
        BreakCase{"closing_bracket", "一二三）四", 540, {"一二", "三）四"}},
        BreakCase{"ellipsis", "一二三……", 540, {"一二", "三……"}},
        BreakCase{"opening_quote_goes_with_next", "一二“三四", 540, {"一二", "“三四"}},
        BreakCase{"opening_title_mark", "一二《三》", 540, {"一二", "《三》"}},
        BreakCase{"latin_word_moves_whole", "画CIRCLE命令", 700, {"画", "CIRCLE", "命令"}},
        BreakCase{"latin_word_and_ideographs_fit", "画CIRCLE命令", 800, {"画CIRCLE", "命令"}},
        BreakCase{"after_spaces", "AB CD EF", 450, {"AB CD", "EF"}},
        BreakCase{"word_longer_than_line_is_cut", "ABCDEFGHIJ", 450, {"ABCDE", "FGHIJ"}},
        BreakCase{"no_break_point_cuts_at_the_edge", "《《《《《《", 540, {"《《《", "《《《"}}),
    testsupport::CaseName());

}  // namespace
}  // namespace formstest
