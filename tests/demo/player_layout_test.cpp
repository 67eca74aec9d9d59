// The step layout as the player lays its steps out.
#include <algorithm>
#include <functional>
#include <string>

#include "platform/numbers.h"
#include "tests/demo/player_fixture.h"
#include "tests/support/case_name.h"

namespace playertest {
namespace {

// Each case plays its own run of records through a fresh player and checks the window once the
// player stands on `step`. The loop below appends the closing "9999" record, so a case with no
// records is a run of that record alone.
struct LayoutCase {
    const char* what;
    std::vector<std::string> records;  // the question's run, its "9999" added
    int step;                          // the step looked at
    // Called only after the player has reached `step`. It receives the fixture and the player
    // window so it can read the laid-out controls.
    std::function<void(PlayerTest&, qz::frmYanShi&)> check;
};

// The parameter is twips per pixel, 15 or 12 as instantiated below. The expectations therefore go
// through sx/sy or the shared scale rather than fixed pixel values.
class PlayerLayout : public PlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayerLayout, StepsAreLaidOutAsTheirRecordsSay) {
    const int tpp = GetParam();
    // These read `h` each time they are called, not when they are made, so they follow the harness
    // as it stands after each `play`.
    auto sx = [&](int v) { return h->p().sx(v); };
    auto sy = [&](int v) { return h->p().sy(v); };
    // Each texts-file line is a three-digit number followed by its text. Records name a line by
    // that number: "003" gives "box text" and "002" gives "hint two". Line "001" holds two
    // alternatives split by "|", which the typing cases use.
    writeTexts({"001abc|abd", "002hint two", "003box text"});
    const std::vector<LayoutCase> cases = {
        {"a slot of ten zeros hides its picture, whatever its id",
         {atStart("0001").image(1, 0, 0, "123456").image(2, 300, 450, "888888")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // Slot 1's ten-zero record hides Image1 even though its id "123456" is not zero,
             // while slot 2's picture is shown at its scaled position.
             EXPECT_FALSE(y.Image1.visible());
             EXPECT_TRUE(y.Image2.visible());
             EXPECT_EQ(y.Image2.left(), sx(300));
             EXPECT_EQ(y.Image2.top(), sy(450));
         }},
        {"a hot spot of zeros stays where it was, a point large and visible",
         {atStart("0001"), Rec("0020").hotSpot(0, 0, 0, 0).box(600, 7000, 3000, 300)},
         2,
         [&](PlayerTest&, qz::frmYanShi& y) {
             EXPECT_TRUE(y.Label1.visible());
             // The hot spot keeps the left that the first step's record gave it. The zeros in this
             // step do not move it to 0.
             EXPECT_EQ(y.Label1.left(), sx(5950));
             // A hot spot of zeros still takes one design twip each way, so it stays a visible
             // point rather than vanishing.
             EXPECT_EQ(y.Label1.width(), sx(1));
             EXPECT_EQ(y.Label1.height(), sy(1));
             // Shape1 outlines the hot spot, so it follows the label's place and size.
             EXPECT_EQ(y.Shape1.left(), y.Label1.left());
             EXPECT_EQ(y.Shape1.width(), sx(1));
         }},
        {"a hot spot of height 0 sizes itself",
         {Rec("0001").hotSpot(2000, 1500, 600, 0)},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // A height of 0 turns on auto-size instead of giving a zero-high label.
             EXPECT_TRUE(y.Label1.autoSize());
             EXPECT_EQ(y.Label1.top(), sy(1500));
             // As the simulated window sizes it: the record's width, one line high.
             EXPECT_EQ(y.Label1.width(), sx(600));
             // One line high; the exact pixel height depends on the typeface the headless host
             // draws.
             EXPECT_EQ(y.Label1.height(), y.Label1.lineHeight());
             // The outline takes the auto-sized height, not the record's 0.
             EXPECT_EQ(y.Shape1.height(), y.Label1.height());
         }},
        {"the next hot spot with a height takes its width again",
         {atStart("0001").hotSpot(5950, 4450, 100, 0), Rec("0001").hotSpot(2000, 1500, 600, 300)},
         2,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // A later record with a real height must turn auto-size off again. Otherwise the
             // label would keep the size auto-size gave it rather than 600 by 300.
             EXPECT_FALSE(y.Label1.autoSize());
             EXPECT_EQ(y.Label1.width(), sx(600));
             EXPECT_EQ(y.Label1.height(), sy(300));
         }},
        {"a command box of zeros hides both boxes",
         {atStart("0001")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // Both Text1 and Text2 are hidden, so neither the typed-command box nor the second
             // box can show from an earlier step.
             EXPECT_FALSE(y.Text1.visible());
             EXPECT_FALSE(y.Text2.visible());
         }},
        {"a command box with text 000 is empty, selected and focused once the window shows",
         {atStart("0001"), Rec("0001").box(600, 7000, 3000, 300).put(106, "000")},
         2,
         [&](PlayerTest&, qz::frmYanShi& y) {
             EXPECT_TRUE(y.Text1.visible());
             EXPECT_EQ(y.Text1.text(), "");
             EXPECT_EQ(y.Text1.left(), sx(600));
             EXPECT_EQ(y.Text1.height(), sy(300));
             // Focus is checked after the window has shown, which is when the player sets it.
             EXPECT_TRUE(y.Text1.hasFocus());
         }},
        {"a command box takes its text from the texts file, all selected",
         {Rec("0001").box(600, 7000, 3000, 300).put(106, "003")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             EXPECT_EQ(y.Text1.text(), "box text");
             // 8 is the length of "box text", so the whole text is selected.
             EXPECT_EQ(y.Text1.selLength(), 8);
         }},
        {"a hint without a position keeps the previous text and place; 000 is two spaces",
         {atStart("0001").hint(300, 200, "000"), Rec("0001")},
         2,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // Step 2's record has no hint of its own. The caption "  " and the place 300, 200
             // both carry over from step 1.
             EXPECT_EQ(y.LHelp.caption(), "  ");
             EXPECT_EQ(y.LHelp.left(), sx(300));
             EXPECT_EQ(y.LHelp.top(), sy(200));
             EXPECT_TRUE(y.LHelp.visible());
             EXPECT_TRUE(y.Shape1.visible());
         }},
        {"a hint with a text line",
         {Rec("0001").hint(300, 200, "002")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) { EXPECT_EQ(y.LHelp.caption(), "hint two"); }},
        {"titles follow the value of the bar's ten columns: MMMMM hides them",
         {Rec("0001").put(125, "MMMMM00400")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // Indexes 0 to 10 inclusive: all eleven titles are hidden.
             for (int i = 0; i <= 10; ++i) EXPECT_FALSE(y.LMenu(i).visible()) << i;
         }},
        {"titles at y 0 from 0100000000, 810 design twips apart",
         {Rec("0001").put(125, "0100000000")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             for (int i = 0; i <= 10; ++i) {
                 EXPECT_TRUE(y.LMenu(i).visible()) << i;
                 // At y 0 the titles show without their background boxes.
                 EXPECT_FALSE(y.LMBack(i).visible()) << i;
             }
             EXPECT_EQ(y.LMenu(0).top(), 0);
             // Title 3 sits at 1000 + 810 × 3 = 3430 design twips. That value is scaled with clng
             // on ScaleX, as the player does, rather than through sx.
             EXPECT_EQ(y.LMenu(3).left(), platform::clng((1000 + 810 * 3) * h->g().ScaleX));
             // Each background box is one title spacing (810) wide and 255 high.
             EXPECT_EQ(y.LMBack(3).width(), sx(810));
             EXPECT_EQ(y.LMBack(3).height(), sy(255));
             // The default caption, before any A code has renamed the titles.
             EXPECT_EQ(y.LMenu(2).caption(), "查看(&V)");
         }},
        {"an A code renames the titles for the rest of the demonstration",
         {atStart("A120").menuBar(100, 100), Rec("0001").menuBar(100, 100)},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // The A record in step 1 renamed the titles. Step 1 is checked here, showing the
             // rename applies from the step that carries it.
             EXPECT_EQ(y.LMenu(2).caption(), "视图(&V)");
             EXPECT_EQ(y.LMenu(10).caption(), "帮助(&H)");
             // "A120" gives 10120, i.e. 10000 + 120; the next case shows "B220" giving 11000 +
             // 220.
             EXPECT_EQ(y.StepCodeValue, 10120);
         }},
        {"B and C codes have their own values",
         {Rec("B220")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) { EXPECT_EQ(y.StepCodeValue, 11220); }},
        {"a work area of zeros is a point just off the window, its top kept",
         {Rec("0001")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // Unscaled values: the area is parked one unit left of the window and is one unit
             // square.
             EXPECT_EQ(y.Label4.left(), -1);
             EXPECT_EQ(y.Label4.width(), 1);
             EXPECT_EQ(y.Label4.height(), 1);
             EXPECT_EQ(y.Shape4.left(), -1);
         }},
        {"a work area, its top from four columns",
         {Rec("0001").put(177, "01000" "0" "2000" "03000" "01500")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             EXPECT_TRUE(y.Label4.visible());
             // The field string splits into a five-column left (01000), a single column (0), a
             // four-column top (2000), a five-column width (03000) and a five-column height
             // (01500), as the checks read them back.
             EXPECT_EQ(y.Label4.left(), sx(1000));
             EXPECT_EQ(y.Label4.top(), sy(2000));
             EXPECT_EQ(y.Label4.width(), sx(3000));
             EXPECT_EQ(y.Shape4.height(), sy(1500));
         }},
        {"9999 first: the success hint, the end started, no move",
         {},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // A run that is only "9999" shows the success hint and starts the ending timer,
             // without starting the pointer-move timer Timer2.
             EXPECT_EQ(y.LHelp.caption(), "操作成功！");
             EXPECT_TRUE(y.TimEnd.timerEnabled());
             EXPECT_FALSE(y.Timer2.timerEnabled());
         }},
        {"0021: the second box in the command box's place, with its text",
         {Rec("0021").box(600, 7000, 3000, 300).put(106, "003").hint(300, 200, "001")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             EXPECT_TRUE(y.Text2.visible());
             // 0021 puts the second box where the command box would go, leaves Text1 hidden and
             // drops the hot-spot outline.
             EXPECT_FALSE(y.Text1.visible());
             EXPECT_EQ(y.Text2.text(), "box text");
             EXPECT_EQ(y.Text2.left(), sx(600));
             EXPECT_EQ(y.Text2.width(), sx(3000));
             EXPECT_FALSE(y.Shape1.visible());
             EXPECT_EQ(y.LHelp.caption(), "输入 abc");
             EXPECT_EQ(y.TypedText, "abc|abd");
         }},
        {"A111: the first alternative between the prefix and the ending",
         {Rec("A111").box(600, 7000, 3000, 300).hint(300, 200, "001")},
         1,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // A111 wraps the same first alternative between the prefix and an ending, and unlike
             // 0021 it keeps the outline.
             EXPECT_EQ(y.LHelp.caption(), "输入 abc并按回车键或空格键");
             EXPECT_EQ(y.TypedText, "abc|abd");
             EXPECT_TRUE(y.Shape1.visible());
         }},
        {"a carried typing hint is not prefixed twice",
         {Rec("0020").box(5700, 4400, 3000, 200).hint(300, 200, "001"), Rec("0020").box(600, 7000, 3000, 200)},
         2,
         [&](PlayerTest&, qz::frmYanShi& y) {
             // Step 2 has no hint and inherits step 1's, which already carries the prefix. The
             // prefix must not be added a second time.
             EXPECT_EQ(y.LHelp.caption(), "输入 abc");
             EXPECT_EQ(y.TypedText, "abc|abd");
         }},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The case list is const, so the "9999" record is appended to a copy.
        std::vector<std::string> records = c.records;
        records.push_back(Rec("9999"));
        // `play` starts the player on these records at the given twips per pixel and returns its
        // window, standing on step 1.
        qz::frmYanShi& y = play(records, tpp);
        if (c.step > 1) {
            // The virtual clock moves on 100 ms at a time, for at most 3 s, stopping early if the
            // player closes or reaches the step.
            for (int ms = 0; ms < 3000 && player() && y.PlayerStep < c.step; ms += 100) run(100);
            // The two assertions separate a player that closed early from one that stalled on an
            // earlier step.
            ASSERT_NE(player(), nullptr);
            ASSERT_EQ(y.PlayerStep, c.step);
        }
        c.check(*this, y);
    }
}

// The player reads step 2 from the file as rewritten after it started. Had it kept the first read,
// step 2 would be the far-off record, not a hot spot at 2000.
TEST_P(PlayerLayout, TheStepsFileIsReadAgainAtEveryStep) {
    qz::frmYanShi& y = play({atStart("0001"), farOff("0001"), Rec("9999")}, GetParam());
    writeSteps({atStart("0001"), Rec("0001").hotSpot(2000, 2000, 200, 200), Rec("9999")});
    run(150);
    ASSERT_EQ(y.PlayerStep, 2);
    EXPECT_EQ(y.Label1.left(), h->p().sx(2000));
    // The shared StepLine holds the record the player is on, so the two windows agree on the
    // current line.
    EXPECT_EQ(g().StepLine, y.record());
}

// A line for every 14 characters, 180 twips each; where the typeface drawn needs more room for
// the lines it wraps to (the headless one's line is 1.25 em, 225 twips at 9 pt), as much as they
// take, so that no line shows cut.
TEST_P(PlayerLayout, LabelGrowsALinePer14CharsKeepsLinesWhole) {
    struct Case {
        const char* name;
        std::string text;
        std::string caption;
        int designLines;
    };
    // Worked counts at 14 characters a line: 30 characters give 3 lines after trimming; empty text
    // still gives 1; "CIRCLE" plus 18 other characters, 24 in all, give 2; the hard-break text is
    // 10 characters, so 1 design line, but it draws as 4.
    const Case cases[] = {
        {"thirty_characters_trimmed", "  一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十  ",
         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 3},
        {"empty", "", "", 1},
        {"a_latin_word_moved_whole", "请在命令行输入画圆命令CIRCLE并按回车键确认", "请在命令行输入画圆命令CIRCLE并按回车键确认", 2},
        {"hard_line_breaks", "一\r\n二\r\n三\r\n四", "一\r\n二\r\n三\r\n四", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is set on RtbTM after the session is built and before `begin`, so the player
        // lays out this text.
        session({Rec("9999")}, GetParam());
        tm().RtbTM.setText(c.text);
        qz::frmYanShi& y = begin();
        EXPECT_EQ(y.ImgLogo.caption(), c.caption);
        // Width and left are fixed design values whatever the text.
        EXPECT_EQ(y.ImgLogo.width(), h->p().sx(2535));
        EXPECT_EQ(y.ImgLogo.left(), h->p().sx(9420));
        // Design height: lines × 180 + 15 twips, so 3 lines give 555 twips before scaling.
        const int design = h->p().sy(c.designLines * 180 + 15);
        // Height the drawn lines really need: their count times the drawn line height, plus the
        // same 15-twip margin.
        const int whole = static_cast<int>(y.ImgLogo.lines().size()) * y.ImgLogo.lineHeight() + h->p().sy(15);
        // The larger of the two wins. The hard-break case has 1 design line, but its 4 drawn lines
        // make the drawn height the larger.
        EXPECT_EQ(y.ImgLogo.height(), std::max(design, whole));
        EXPECT_GE(y.ImgLogo.height(), whole);
        // Any line that contains a "C" must contain all of "CIRCLE", so the Latin word is never
        // split across lines.
        for (const std::string& line : y.ImgLogo.lines())
            EXPECT_TRUE(line.find('C') == std::string::npos || line.find("CIRCLE") != std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, PlayerLayout, ::testing::Values(15, 12));

}  // namespace
}  // namespace playertest
