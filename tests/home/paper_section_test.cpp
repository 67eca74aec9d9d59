// The paper section: the rows of the fixed and random papers filled from the learner's records,
// the four tabs, and the tab the section opens on.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/home/paper_fixture.h"
#include "tests/support/file_faults.h"

namespace hometest {
namespace {

// The slots whose rows a tab shows, checking on the way that a row's labels and start button
// follow its background.
std::vector<int> shownRows(qz::FrmFengmian& home) {
    // Each of the 30 slots counts as shown when its background image is visible. Its seven labels
    // and its start button 70 + s must match that, so a row left half shown fails with the
    // control's name and slot.
    std::vector<int> shown;
    for (int s = 0; s < 30; ++s) {
        const bool visible = home.ImgShiJuan(s).visible();
        for (const forms::Control* c : std::initializer_list<const forms::Control*>{
                 &home.LblShiJuanBiao(s), &home.LblShiJuanTime(s), &home.LblShiJuanSSSS(s), &home.LblShiJuanScore(s),
                 &home.LblShiJuanCCC(s), &home.LblShiJuanCuoTi(s), &home.LblShiJuanDel(s), &home.ClickBotn(70 + s)})
            EXPECT_EQ(c->visible(), visible) << c->name() << "(" << s << ")";
        if (visible) shown.push_back(s);
    }
    return shown;
}

// Both ends are inclusive, and a last below first gives an empty list, so range(0, -1) stands for
// a tab with no rows.
std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int s = first; s <= last; ++s) out.push_back(s);
    return out;
}

// Titles are read in the order of the slots given, so comparing them with a case checks the row
// order too.
std::vector<std::string> titles(qz::FrmFengmian& home, const std::vector<int>& slots) {
    std::vector<std::string> out;
    for (int s : slots) out.push_back(home.LblShiJuanBiao(s).caption());
    return out;
}

// sprintLast is the expected SprintLastSlot, the last slot of the first tab; the second tab's rows
// start at the slot after it.
struct CountCase {
    int papers;
    int sprintLast;
    std::vector<std::string> firstTab;
    std::vector<std::string> secondTab;
    // Only the count is printed, so a failing case names itself briefly.
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.papers << " papers"; }
};

class PaperCount : public PaperRun, public ::testing::TestWithParam<CountCase> {};

TEST_P(PaperCount, GroupsTheFixedPapersOnTwoTabs) {
    const CountCase& c = GetParam();
    // The count is written before start(), because the rows are filled while the screen is built.
    writePaperCount(c.papers);
    qz::FrmFengmian& home = start();
    EXPECT_EQ(home.SprintLastSlot, c.sprintLast);
    // Row counts come from the expected title lists, so the 3-paper case gives an empty second
    // tab: range(8, 7).
    const int firstTabRows = static_cast<int>(c.firstTab.size());
    const int secondTabRows = static_cast<int>(c.secondTab.size());

    // The build ends on the first tab.
    EXPECT_EQ(shownRows(home), range(0, firstTabRows - 1));
    EXPECT_EQ(titles(home, range(0, firstTabRows - 1)), c.firstTab);
    // The tab in front has its own button disabled, so a disabled 28 means the first tab is
    // showing.
    EXPECT_FALSE(home.ClickBotn(28).Enabled());
    click(5);
    click(29);
    // For 10 papers sprintLast is 3, so the six second-tab rows are slots 4 to 9.
    const std::vector<int> second = range(c.sprintLast + 1, c.sprintLast + secondTabRows);
    EXPECT_EQ(shownRows(home), second);
    EXPECT_EQ(titles(home, second), c.secondTab);

    // Two rows to a line, the first of each tab in the left column, all inside the panel.
    for (const std::vector<int>& tab : {range(0, firstTabRows - 1), second}) {
        for (std::size_t k = 0; k < tab.size(); ++k) {
            const forms::Image& row = home.ImgShiJuan(tab[k]);
            // Even positions go in the left column at 2880, and odd ones 4560 further right, at
            // 7440.
            EXPECT_EQ(row.left(), k % 2 == 0 ? 2880 : 2880 + 4560) << tab[k];
            // k - k % 2 is the first row of the line, so for k = 3 this compares with k = 2.
            EXPECT_EQ(row.top(), home.ImgShiJuan(tab[k - k % 2]).top()) << tab[k];
            if (k >= 2) {
                // Each line must lie more than 1080 below the line before it.
                EXPECT_GT(row.top(), home.ImgShiJuan(tab[k - 2]).top() + 1080) << tab[k];
            }
            EXPECT_LE(row.top() + row.height(), home.PicKaCH.height()) << tab[k];
            // Each start button sits 630 below the top of its row.
            EXPECT_EQ(home.ClickBotn(70 + tab[k]).top(), row.top() + 630);
        }
    }
    EXPECT_TRUE(h->reports().empty());
}

// The generated test names end in the count, for example "10_papers".
INSTANTIATE_TEST_SUITE_P(
    Home, PaperCount,
    ::testing::Values(
        // Fewer than four papers still end the first tab at slot 7; only those there are shown.
        CountCase{3, 7, {"冲刺试卷一", "冲刺试卷二", "冲刺试卷三"}, {}},
        CountCase{4, 1, {"冲刺试卷一", "冲刺试卷二"}, {"模拟试卷一", "模拟试卷二"}},
        CountCase{5, 1, {"冲刺试卷一", "冲刺试卷二"}, {"模拟试卷一", "模拟试卷二", "模拟试卷三"}},
        CountCase{10,
                  3,
                  {"冲刺试卷一", "冲刺试卷二", "冲刺试卷三", "冲刺试卷四"},
                  {"模拟试卷一", "模拟试卷二", "模拟试卷三", "模拟试卷四", "模拟试卷五", "模拟试卷六"}},
        CountCase{16,
                  7,
                  {"冲刺试卷一", "冲刺试卷二", "冲刺试卷三", "冲刺试卷四", "冲刺试卷五", "冲刺试卷六", "冲刺试卷七",
                   "冲刺试卷八"},
                  {"模拟试卷一", "模拟试卷二", "模拟试卷三", "模拟试卷四", "模拟试卷五", "模拟试卷六", "模拟试卷七",
                   "模拟试卷八"}},
        // Twelve on the second tab: a sixth line, still inside the panel, and numerals on.
        CountCase{20,
                  7,
                  {"冲刺试卷一", "冲刺试卷二", "冲刺试卷三", "冲刺试卷四", "冲刺试卷五", "冲刺试卷六", "冲刺试卷七",
                   "冲刺试卷八"},
                  {"模拟试卷一", "模拟试卷二", "模拟试卷三", "模拟试卷四", "模拟试卷五", "模拟试卷六", "模拟试卷七",
                   "模拟试卷八", "模拟试卷九", "模拟试卷十", "模拟试卷十一", "模拟试卷十二"}}),
    [](const ::testing::TestParamInfo<CountCase>& i) { return std::to_string(i.param.papers) + "_papers"; });

TEST_F(PaperScreen, CountsAboveTwentyAreTakenAsTwenty) {
    // A count of 25 would put fixed papers on the random rows.
    writePaperCount(20);
    // Only the catalogue's first line is replaced; the other lines stay as in the sample.
    std::vector<std::string> lines = platform::splitLines(dataBytes("288891.mxy"));
    lines[0] = "2512";
    writeCatalogue(lines);
    qz::FrmFengmian& home = start();
    EXPECT_EQ(g().PaperCount, 20);
    click(5);
    click(29);
    // With the count held at 20, the second tab runs from slot 8 to slot 19, twelve rows.
    EXPECT_EQ(shownRows(home), range(8, 19));
    click(31);
    // The random tab stays empty, even though slot 20's title is still filled in.
    EXPECT_EQ(shownRows(home), std::vector<int>{});
    EXPECT_EQ(home.LblShiJuanBiao(20).caption(), "随机试卷一");
}

TEST_F(PaperScreen, RowsShowTheRecords) {
    // History keys are slot numbers. The record for slot 30 is written but has no row of its own.
    writeHistory({{1, {"2019-07-16 09:05:33", "87.5"}}, {2, {"2018-01-02 10:11:12", "100"}}, {30, recordOf(30)}}, 31);
    // Five 4-character codes give "(5)".
    writeWrong(0, "01010102010301040105\r\n");              // 5 codes
    writeWrong(1, "  0101010201030104010501\r\n0201\r\n");  // 22 characters once trimmed: 5 whole codes
    // A file holding only blanks counts as zero, the same as an empty file or no file at all, as
    // slots 3 and 4 show.
    writeWrong(2, "     \r\n");
    writeWrong(4, "");
    qz::FrmFengmian& home = start();
    struct Row {
        int slot;
        std::string time, score, unfinished;
    };
    for (const Row& r :
         {Row{0, "最后考试时间：您还未考试！", "0", "(5)"}, Row{1, "最后考试时间：2019-07-16 09:05", "87.5", "(5)"},
          Row{2, "最后考试时间：2018-01-02 10:11", "100", "(0)"}, Row{3, "最后考试时间：您还未考试！", "0", "(0)"},
          Row{4, "最后考试时间：您还未考试！", "0", "(0)"}}) {
        SCOPED_TRACE(r.slot);
        // The time shows only to the minute, so "09:05:33" appears as "09:05".
        EXPECT_EQ(home.LblShiJuanTime(r.slot).caption(), r.time);
        EXPECT_EQ(home.LblShiJuanScore(r.slot).caption(), r.score);
        EXPECT_EQ(home.LblShiJuanCuoTi(r.slot).caption(), r.unfinished);
        EXPECT_EQ(home.LblShiJuanSSSS(r.slot).caption(), "最好成绩：    分");
        EXPECT_EQ(home.LblShiJuanCCC(r.slot).caption(), "错题复习");
        EXPECT_EQ(home.LblShiJuanDel(r.slot).caption(), "");
        // Centred in the frame's four blanks, however long: a score of four characters left
        // at the frame's x0 + 1140 ran over "分".
        const forms::Label& frame = home.LblShiJuanSSSS(r.slot);
        const forms::Label& score = home.LblShiJuanScore(r.slot);
        forms::Host& host = home.rt().host();
        // The blanks are the four spaces after the prefix, measured in the frame's font from the
        // frame's left edge.
        const int blanksFrom = frame.left() + host.measureText(frame.font(), "最好成绩：").width;
        const int blanksTo = frame.left() + host.measureText(frame.font(), "最好成绩：    ").width;
        const int text = host.measureText(score.font(), r.score).width;
        EXPECT_EQ(score.alignment(), 2);
        // Because the alignment is 2, the text is drawn from left + (width - text) / 2 to left +
        // (width + text) / 2. For a width of 600 and a text of 200, that is 200 to 400 past the
        // left edge.
        EXPECT_GE(score.left() + (score.width() - text) / 2, blanksFrom);
        EXPECT_LE(score.left() + (score.width() + text) / 2, blanksTo);
        EXPECT_EQ(score.top(), frame.top());
    }
    EXPECT_EQ(home.LblShiJuanDel(20).caption(), "删除试卷");
    // The score report's 31st record is held, not shown.
    EXPECT_EQ(home.HistoryTable.line(91), recordOf(30).time);
    EXPECT_EQ(home.HistoryTable.line(92), "30");
    EXPECT_EQ(home.HistoryTable.line(93), "E");
    // That record leaves the score of slot 29, the last row, at "0".
    EXPECT_EQ(home.LblShiJuanScore(29).caption(), "0");
    EXPECT_TRUE(h->reports().empty());
}

TEST_F(PaperScreen, RowLabelsStandAboveTheirBackground) {
    qz::FrmFengmian& home = start();
    // Slots 0 and 29 are each compared with the background of slot 29.
    for (int s : {0, 29})
        for (const forms::Label* l : {&home.LblShiJuanBiao(s), &home.LblShiJuanDel(s), &home.LblShiJuanCCC(s)})
            EXPECT_GT(l->zValue(), home.ImgShiJuan(29).zValue()) << l->name();
}

TEST_F(PaperScreen, UnreadableHistoryIsReportedAndShowsDefaults) {
    writeHistory({{0, {"2019-07-16 09:05:33", "87.5"}}});
    // The failure lasts only for this test's scope, so only the history file's read fails.
    testsupport::ScopedReadFailure unreadable(ksdataPath("288892.mxy"));
    qz::FrmFengmian& home = start();
    // Exactly one report carries this error code.
    EXPECT_EQ(h->reportsWith("errsub=fengmaincsh&errno=75&").size(), 1u);
    // Slot 0's written record is not shown; the row falls back to the never-taken text.
    EXPECT_EQ(home.LblShiJuanTime(0).caption(), "最后考试时间：您还未考试！");
    EXPECT_EQ(home.LblShiJuanScore(0).caption(), "0");
}

TEST_F(PaperScreen, DrawingAndRandomTabs) {
    qz::FrmFengmian& home = start();
    click(5);
    // Tabs are visited out of order, so each step checks that only the clicked tab's button is
    // disabled.
    for (int tab : {28, 30, 29, 31}) {
        SCOPED_TRACE(tab);
        click(tab);
        for (int i = 28; i <= 31; ++i) EXPECT_EQ(home.ClickBotn(i).Enabled(), i != tab) << i;
        EXPECT_EQ(home.ImgSuiJi.visible(), tab == 30);
        EXPECT_EQ(home.ClickBotn(21).visible(), tab == 30);
        EXPECT_EQ(home.LblNoHis.visible(), tab == 31);
        // With no random papers, tabs 30 and 31 show no paper rows.
        if (tab >= 30) {
            EXPECT_EQ(shownRows(home), std::vector<int>{});
        }
    }
    EXPECT_EQ(home.LblNoHis.caption(), "您还没有练习过随机试卷！");

    writeRandomPapers(3);
    // The screen is fetched again after run(), and only that object is checked from here on.
    run();
    qz::FrmFengmian& again = HomeRun::home();
    click(5);
    click(31);
    EXPECT_FALSE(again.LblNoHis.visible());
    // Random papers fill the rows from slot 20 onwards.
    EXPECT_EQ(shownRows(again), range(20, 22));
    EXPECT_EQ(titles(again, range(20, 22)), (std::vector<std::string>{"随机试卷一", "随机试卷二", "随机试卷三"}));
    for (int s = 20; s <= 22; ++s) {
        EXPECT_EQ(again.LblShiJuanDel(s).caption(), "删除试卷");
        EXPECT_EQ(pictureId(again.ClickBotn(70 + s).Picture()), "l20048");
    }
    EXPECT_EQ(again.ImgShiJuan(20).left(), 2880);
    click(28);
    // Back on the first tab, slot 0's start button shows a different picture from the random rows'
    // buttons.
    EXPECT_EQ(pictureId(again.ClickBotn(70).Picture()), "l20047");
    EXPECT_TRUE(h->reports().empty());
}

// tab is the button of the tab the section should open on, either 28 or 29.
struct OpenCase {
    const char* name;
    std::map<int, HistoryRecord> history;
    int tab;
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class PaperTabOnEntry : public PaperRun, public ::testing::TestWithParam<OpenCase> {};

TEST_P(PaperTabOnEntry, FollowsFirstTabScores) {
    const OpenCase& c = GetParam();
    writeHistory(c.history);
    qz::FrmFengmian& home = start();
    click(5);
    // The opening tab's button is disabled while the other of 28 and 29 stays enabled.
    EXPECT_FALSE(home.ClickBotn(c.tab).Enabled());
    EXPECT_TRUE(home.ClickBotn(c.tab == 28 ? 29 : 28).Enabled());
}

// Five papers: the first tab is slots 0 and 1, and slot 0's score is not looked at.
INSTANTIATE_TEST_SUITE_P(Home, PaperTabOnEntry,
                         ::testing::Values(OpenCase{"never_taken", {}, 28},
                                           OpenCase{"slot_1_below_75", {{1, {"2020-01-01 00:00:00", "72.5"}}}, 28},
                                           OpenCase{
                                               "slot_1_at_75_slot_0_low",
                                               {{0, {"2020-01-01 00:00:00", "40"}}, {1, {"2020-01-01 00:00:00", "75"}}},
                                               29}),
                         [](const ::testing::TestParamInfo<OpenCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace hometest
