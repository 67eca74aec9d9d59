// A step record split into its fields, as both the simulated window and the player lay out.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>

#include "platform/legacy_text.h"
#include "platform/vb_error.h"
#include "simwindow/step_record.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vb_error_of.h"

namespace {

using qz::steps::StepRecord;

// 196 columns, each field holding something of its own, so a field read from its neighbour's
// columns shows.
std::string distinctRecord() {
    // Every column defaults to '0', and put writes at 1-based columns.
    std::string r(196, '0');
    auto put = [&](int col, const std::string& s) { r.replace(static_cast<std::size_t>(col - 1), s.size(), s); };
    put(1, "xxxxxEE0043");  // unused, the click lock, and a drag code whose last column is its Shift
    put(12, "bg0001");
    put(18, "0010100102im0001");
    put(34, "0020100202im0002");
    put(50, "0030100302im0003");
    // Hot spot, columns 66 to 85: left, top, width and height, five columns each.
    put(66, "00401004020040300404");
    // Command box, columns 86 to 105, in the same order. Its height shares columns 101 to 105 with
    // the pointer field.
    put(86, "00501005020050300504");
    put(101, "S0012");  // the pointer field over the command box's height
    // Initial text id in columns 106 to 108, answer id in 109 to 111.
    put(106, "007008");
    // Hint left in columns 112 to 116, top in 117 to 121, text id in 122 to 124.
    put(112, "0060100602009");
    // Columns 125 to 129 are read both as the back step and as the menu bar X. Columns 130 to 134
    // are the menu bar Y.
    put(125, "Q070307040");
    // Image slots 4 and 5 start at columns 135 and 151. Each slot is sixteen columns: left, top,
    // then a six-column picture id.
    put(135, "0080100802im0004");
    put(151, "0090100902im0005");
    // Snap X in columns 167 to 171, snap Y in 172 to 176.
    put(167, "0100101002");
    // Work area: left in columns 177 to 181, click column 182, top in 183 to 186 (four columns),
    // width in 187 to 191, height in 192 to 196.
    put(177, "01101301101204000121");
    return r;
}

TEST(StepRecordFields, EachFieldReadsItsOwnColumns) {
    const StepRecord r(distinctRecord());
    struct Case {
        const char* field;
        std::string seen;
        const char* expected;
    };
    const Case cases[] = {
        {"clickLock", r.clickLock, "EE"},
        {"code", r.code, "0043"},
        {"dragFamily", r.dragFamily, "004"},
        {"dragShift", r.dragShift.text, "3"},
        {"background", r.background, "bg0001"},
        {"image1 left", r.images[0].left.text, "00101"},
        {"image1 top", r.images[0].top.text, "00102"},
        {"image1 picture", r.images[0].picture, "im0001"},
        {"image3 picture", r.images[2].picture, "im0003"},
        {"image4 left", r.images[3].left.text, "00801"},
        {"image5 top", r.images[4].top.text, "00902"},
        {"image5 picture", r.images[4].picture, "im0005"},
        {"hot spot left", r.hotSpot.left.text, "00401"},
        {"hot spot height", r.hotSpot.height.text, "00404"},
        {"command box top", r.commandBox.top.text, "00502"},
        {"command box height", r.commandBox.height.text, "S0012"},
        {"pointer kind", r.pointerKind, "S"},
        {"pointer number", r.pointerNumber, "12"},
        {"initial text", r.initialText.text, "007"},
        {"answer text", r.answerText.text, "008"},
        {"hint left", r.hintLeft.text, "00601"},
        {"hint top", r.hintTop.text, "00602"},
        {"hint text", r.hintText.text, "009"},
        {"back step", r.backStep, "Q0703"},
        {"menu bar x", r.menuBarX.text, "Q0703"},
        {"menu bar y", r.menuBarY.text, "07040"},
        {"snap x", r.snapX.text, "01001"},
        {"snap y", r.snapY.text, "01002"},
        {"work area left", r.workArea.left.text, "01101"},
        {"work area top", r.workArea.top.text, "0110"},
        {"work area click", r.workAreaClick, "3"},
        {"work area width", r.workArea.width.text, "12040"},
        {"work area height", r.workArea.height.text, "00121"},
    };
    // A failure names the field that read the wrong columns.
    for (const Case& c : cases) EXPECT_EQ(c.seen, c.expected) << c.field;
}

TEST(StepRecordFields, TheRecordsRules) {
    // Builds a record of 196 zeros with one string written at a 1-based column.
    auto with = [](int col, const std::string& s) {
        std::string r(196, '0');
        r.replace(static_cast<std::size_t>(col - 1), s.size(), s);
        return StepRecord(r);
    };
    struct Case {
        const char* what;
        StepRecord record;
        std::function<bool(const StepRecord&)> holds;
    };
    const Case cases[] = {
        {"zeros hide every image", with(1, ""), [](const StepRecord& r) { return r.images[0].hidden && r.images[4].hidden; }},
        {"a slot with a position shows", with(135, "00001"), [](const StepRecord& r) { return !r.images[3].hidden; }},
        {"a picture id of 8s keeps the picture", with(28, "888888"), [](const StepRecord& r) { return r.images[0].keepsPicture(); }},
        {"a background id of 8s keeps the background", with(12, "888888"), [](const StepRecord& r) { return r.keepsBackground(); }},
        {"any other id loads one", with(12, "888889"),
         [](const StepRecord& r) { return !r.keepsBackground() && !r.images[0].keepsPicture(); }},
        {"twenty zeros: no hot spot", with(1, ""), [](const StepRecord& r) { return r.hotSpot.none; }},
        {"a hot spot of height 0 sizes itself", with(66, "001000010000100"),
         [](const StepRecord& r) { return !r.hotSpot.none && r.hotSpot.sizesItself(); }},
        {"a hot spot with a height does not", with(81, "00300"), [](const StepRecord& r) { return !r.hotSpot.sizesItself(); }},
        {"the command box is its twenty columns' value", with(105, "1"),
         [](const StepRecord& r) { return r.commandBoxValue.value() == 1; }},
        {"ten zero hint columns carry the hint", with(122, "005"), [](const StepRecord& r) { return r.hintCarried; }},
        {"a hint position is not carried", with(121, "1"), [](const StepRecord& r) { return !r.hintCarried; }},
        {"000 names no text", with(1, ""), [](const StepRecord& r) { return r.initialText.none() && r.hintText.none(); }},
        {"a back step shows the button and no menu bar", with(125, "Q0003"),
         [](const StepRecord& r) { return r.hasBackButton() && r.menuBarValue.value() == 0; }},
        {"a lower-case q is no back step", with(125, "q0003"), [](const StepRecord& r) { return !r.hasBackButton(); }},
        {"the work area is known by its size alone", with(177, "010000100"), [](const StepRecord& r) { return r.workAreaNone; }},
        {"a work-area size shows it", with(196, "1"), [](const StepRecord& r) { return !r.workAreaNone; }},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.holds(c.record)) << c.what;
}

// A number out of range fails where it is used, not where the record is read, so the other
// statements of a layout still run; columns past a short line read as nothing.
TEST(StepRecordFields, BadNumbersFailOnUseAndShortLinesReadEmpty) {
    std::string r(196, '0');
    // Column 66, the hot spot's left, gets 40000, above the 16-bit maximum of 32767.
    r.replace(65, 5, "40000");
    // The command box's twenty columns get a hex literal too large for the number they are read
    // as.
    r.replace(85, 20, "&HFFFFFFFFFFFFFFFFFF");
    const StepRecord bad(r);
    // Error 6 is the overflow error. The hot spot's top, next to the bad left, still reads 0.
    EXPECT_EQ(testsupport::errorOf([&] { bad.hotSpot.left.int16(); }), 6);
    EXPECT_EQ(testsupport::errorOf([&] { bad.commandBoxValue.value(); }), 6);
    EXPECT_EQ(bad.hotSpot.top.int16(), 0);

    // Sixteen characters reach column 16. The code gets columns 8 to 11, and the background gets
    // only 12 to 16.
    const StepRecord shortLine(std::string("0000000000000001"));
    EXPECT_EQ(shortLine.code, "0000");
    EXPECT_EQ(shortLine.background, "00001");
    EXPECT_EQ(shortLine.snapX.text, "");
    EXPECT_EQ(shortLine.workAreaClick, "");
    EXPECT_FALSE(shortLine.hotSpot.none) << "a field cut short is not twenty zeros";
    // A default record reads its code as empty.
    EXPECT_EQ(StepRecord().code, "");
}

// What the player's movers read besides the layout: the menu's place, the second arrival and
// the pointer's cursor file, also from a line cut short.
TEST(StepRecordFields, TheMoversMarks) {
    // The third argument cuts the line to that length after the write.
    auto with = [](int col, const std::string& s, std::size_t length = 196) {
        std::string r(196, '0');
        r.replace(static_cast<std::size_t>(col - 1), s.size(), s);
        return StepRecord(r.substr(0, length));
    };
    struct Case {
        const char* what;
        StepRecord record;
        bool dropDown, twice;
        const char* pointer;
    };
    const Case cases[] = {
        {"zeros: a context menu, one arrival", with(1, ""), false, false, "00"},
        {"a menu-bar Y opens a drop-down", with(130, "00300"), true, false, "00"},
        {"an X with columns 132 and 133 differing arrives twice", with(130, "X0100"), true, true, "00"},
        {"an X with them alike arrives once", with(130, "X0110"), true, false, "00"},
        {"a lower-case x is no mark", with(130, "x0100"), true, false, "00"},
        {"the pointer number is the field's last two characters", with(101, "M0012"), false, false, "12"},
        {"of a field cut short too", with(101, "M0012", 103), true, false, "00"},
        {"and a line ending inside it", with(101, "S07", 103), true, false, "07"},
    };
    // A line cut short at 103 has no menu-bar Y and counts as a drop-down. An X in column 130
    // arrives twice only when columns 132 and 133 differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.record.dropDownMenu, c.dropDown);
        EXPECT_EQ(c.record.arrivesTwice, c.twice);
        EXPECT_EQ(c.record.pointerNumber, c.pointer);
    }
}

// The player stops at a line the file does not reach; the line it is given then is the last.
TEST(StepFiles, NumberedLineSaysWhetherItReachedTheLine) {
    testsupport::TempDir dir;
    const std::string path = dir.file("steps.mxy");
    // Two lines, each ending in CRLF, encoded in the ANSI code page.
    testsupport::writeFileBytes(path, platform::encodeAnsi("一\r\n二\r\n"));
    for (const auto& [n, reached] : {std::pair{1L, true}, {2L, true}, {3L, false}, {0L, false}}) {
        SCOPED_TRACE(n);
        // got starts opposite to the expected value, so the call must set it.
        bool got = !reached;
        ASSERT_TRUE(qz::steps::numberedLine(path, n, &got));
        EXPECT_EQ(got, reached);
    }
    // An empty file makes the call fail and report that no line was reached.
    testsupport::writeFileBytes(path, "");
    bool got = true;
    EXPECT_FALSE(qz::steps::numberedLine(path, 1, &got));
    EXPECT_FALSE(got);
}

}  // namespace
