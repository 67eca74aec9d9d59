// Work-area clicks and drags, picture drags, and answers typed in the command line and the
// rename box: each against the step it should and should not complete.
#include <functional>

#include "tests/support/fake_keyboard.h"
#include "tests/app/program_harness.h"
#include "tests/simwindow/sim_fixture.h"

namespace {

using forms::buttons::Left;
using forms::buttons::Right;
using forms::shiftmask::Shift;
using headless::HeadlessHost;
using simtest::Rec;
using simtest::SimWindow;

// The work area at (3000, 3000), 2000 by 1000, away from the default hot spot; column 182
// "1" unless the step is to be a work-area click.
Rec withWorkArea(Rec r, const std::string& col182 = "1") {
    // put writes each value at the given column; the last one is read as two five-digit fields,
    // 02000 and 01000, giving the 2000 by 1000 size.
    return r.put(177, "03000").put(182, col182).put(183, "3000").put(187, "0200001000");
}

// Returns a shifted copy and leaves p as it was, so one centre can feed several offsets.
forms::Point offset(forms::Point p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

// Each parameter is a StepCase: a name, the records, an action on the host and the step expected
// once it has settled.
class Drags : public SimWindow, public ::testing::WithParamInterface<simtest::StepCase> {};

TEST_P(Drags, CompleteTheRightSteps) {
    // Every case gets the 20 by 10 picture "100005" that the picture() records name, whether or
    // not it uses it.
    folder.writePicture("100005", 20, 10);
    runStepCase(GetParam());
    // Shape6 is the band the rubber-band tests see during a drag; after any case, completed or
    // not, it must be hidden.
    EXPECT_FALSE(m().Shape6.visible());
}

void dragToSpot(HeadlessHost& host, qz::FrmMain& w, int shift = 0) {
    // Presses on the work area (Label4) and releases on the hot spot's centre (Label1), with the
    // shift mask held throughout.
    host.drag(w.Label4, HeadlessHost::centreOf(w.Label1), 4, shift);
}

// The picture at 3000, its target 2000 to the left (or 2000 above for the vertical codes).
Rec picture(const std::string& code, int left = 3000, int top = 3000, int snapLeft = 2000, int snapTop = 2000) {
    // Column 167 gets the target's left followed by its top, each formatted by Rec::five.
    return Rec(code).image(5, left, top, "100005").put(167, Rec::five(snapLeft) + Rec::five(snapTop));
}

// An expected step of 2 means the first step completed and 1 means it did not; 3 means the first
// step's action also carried the second step through.
const simtest::StepCase dragCases[] = {
    {"WorkAreaPressCompletesAnyCode", {withWorkArea(Rec("0002"), "0")},
     [](auto& host, auto& w) { host.click(w.Label4); }, 2},
    {"EEKeepsTheWorkAreaPressFromCompleting", {withWorkArea(Rec("0002").put(6, "EE"), "0")},
     [](auto& host, auto& w) { host.click(w.Label4); }, 1},
    {"RightPressOnTheWorkAreaIsNoClick", {withWorkArea(Rec("0002"), "0")},
     [](auto& host, auto& w) { host.click(w.Label4, Right); }, 1},
    {"RubberBandIntoTheHotSpot", {withWorkArea(Rec("0040"))}, [](auto& host, auto& w) { dragToSpot(host, w); }, 2},
    {"RubberBandReleasedOutside", {withWorkArea(Rec("0040"))},
     [](auto& host, auto& w) { host.drag(w.Label4, offset(HeadlessHost::centreOf(w.Label1), 0, -400)); }, 1},
    {"RubberBandWithShiftHeld", {withWorkArea(Rec("0041"))},
     [](auto& host, auto& w) { dragToSpot(host, w, Shift); }, 2},
    {"RubberBandWithoutItsShift", {withWorkArea(Rec("0041"))}, [](auto& host, auto& w) { dragToSpot(host, w); }, 1},
    {"PlainDragWithAStandardPointer", {withWorkArea(Rec("0050").put(101, "S0002"))},
     [](auto& host, auto& w) { dragToSpot(host, w); }, 2},
    {"PlainDragWithStandardPointerZero", {withWorkArea(Rec("0050").put(101, "S0000"))},
     [](auto& host, auto& w) { dragToSpot(host, w); }, 1},
    {"PlainDragWithAMissingCursorFile", {withWorkArea(Rec("0050").put(101, "M0042"))},
     [](auto& host, auto& w) { dragToSpot(host, w); }, 1},
    {"PlainDragWithABadPointerNumber", {withWorkArea(Rec("0050").put(101, "S0077"))},
     [](auto& host, auto& w) { dragToSpot(host, w); }, 1},
    {"PlainDragWithoutMoving", {withWorkArea(Rec("0050").put(101, "S0002"))},
     [](auto& host, auto& w) {
         // A press and release with no move in between: the pointer is over the hot spot at
         // release, but no drag took place.
         host.press(w.Label4);
         host.release(HeadlessHost::centreOf(w.Label1));
     },
     1},
    {"PictureDraggedLeftPastItsTarget", {picture("8001")},
     [](auto& host, auto& w) { host.drag(w.Image5, offset(HeadlessHost::centreOf(w.Image5), -3000, 0), 12); }, 2},
    {"PictureDroppedShort", {picture("8001")},
     [](auto& host, auto& w) { host.drag(w.Image5, offset(HeadlessHost::centreOf(w.Image5), -300, 0)); }, 1},
    {"PictureDraggedUpAndRight", {picture("8009", 1000, 3000, 2000, 2000)},
     [](auto& host, auto& w) { host.drag(w.Image5, offset(HeadlessHost::centreOf(w.Image5), 3000, -3000), 12); }, 2},
    // One move 2000 left of the picture's edge moves it by half that: exactly onto its target.
    {"PictureDraggedExactlyOntoItsTarget", {picture("8001")},
     [](auto& host, auto& w) {
         // Centre minus half the width puts the pointer on the picture's left edge, and 2000
         // further left is the move the comment above describes.
         host.drag(w.Image5, offset(HeadlessHost::centreOf(w.Image5), -w.Image5.width() / 2 - 2000, 0), 1);
     },
     2},
    {"PictureStoppedJustShortOfItsTarget", {picture("8001")},
     [](auto& host, auto& w) {
         // 20 less than the exact case, so the single move leaves the picture short of its target
         // and the step stands.
         host.drag(w.Image5, offset(HeadlessHost::centreOf(w.Image5), -w.Image5.width() / 2 - 1980, 0), 1);
     },
     1},
    {"PictureAtItsTargetNeedsNoMove", {picture("8001", 2000, 3000)},
     [](auto& host, auto& w) { host.click(w.Image5); }, 2},
    {"Code8005IsNoPictureDrag", {picture("8005", 2000, 2000)},
     [](auto& host, auto& w) { host.drag(w.Image5, offset(HeadlessHost::centreOf(w.Image5), -3000, -3000), 12); },
     1},
    // The drop completes 8001; the next step's picture, laid out at its target, passes too.
    {"OneReleaseCompletesTwoPictureSteps", {picture("8001", 2000, 3000), picture("8002", 2000, 3000)},
     [](auto& host, auto& w) { host.click(w.Image5); }, 3},
    {"BothButtonsDoNotDragButReleaseCounts", {picture("8001", 2000, 3000)},
     [](auto& host, auto& w) {
         // The picture is already at its target, so no drag is needed; the last button's release
         // is what completes the step.
         host.press(w.Image5, Left);
         host.press(w.Image5, Right);
         host.moveTo(offset(HeadlessHost::centreOf(w.Image5), 2000, 0));
         host.release(offset(HeadlessHost::centreOf(w.Image5), 2000, 0), Right);
         host.release(offset(HeadlessHost::centreOf(w.Image5), 2000, 0), Left);
     },
     2},
};

// CaseName names each instance after the case's first field.
INSTANTIATE_TEST_SUITE_P(Steps, Drags, ::testing::ValuesIn(dragCases), testsupport::CaseName());

TEST_F(SimWindow, RubberBandStaysAnchoredAndShiftReleasedEarlyLeavesIt) {
    start({withWorkArea(Rec("0041")), Rec("9999")});
    const forms::Point from = HeadlessHost::centreOf(m().Label4);
    // Shift is held on the press and on the move, as code 0041 needs.
    h->host.press(m().Label4, Left, Shift);
    h->host.moveTo(offset(from, -600, -300), Shift);
    settle();
    // Dragged up and to the left: the band still hangs from the press point.
    EXPECT_TRUE(m().Shape6.visible());
    // The band keeps the press point, the work area's centre (3000 + 2000 / 2 = 4000 and 3000 +
    // 1000 / 2 = 3500), for its first two values, while its size is the 600 by 300 move.
    EXPECT_EQ(m().Shape6.rect(), (forms::Rect{4000, 3500, 600, 300}));
    // The release has no Shift, so it neither completes the step nor clears the band.
    h->host.release(HeadlessHost::centreOf(m().Label1), Left, 0);
    settle();
    EXPECT_EQ(step(), 1);
    EXPECT_TRUE(m().Shape6.visible());
    // The same drag with Shift held on both the press and the release completes the step and hides
    // the band.
    h->host.press(m().Label4, Left, Shift);
    h->host.release(HeadlessHost::centreOf(m().Label1), Left, Shift);
    settle();
    EXPECT_EQ(step(), 2);
    EXPECT_FALSE(m().Shape6.visible());
}

TEST_F(SimWindow, DragReleasedOnTheHotSpotsFarCornerCompletes) {
    start({withWorkArea(Rec("0040")), withWorkArea(Rec("0040")), Rec("9999")});
    // The centre offset by 300 across and 150 down; the second record, identical to the first,
    // then tests a release one twip further right.
    const forms::Point corner = offset(HeadlessHost::centreOf(m().Label1), 300, 150);
    h->host.drag(m().Label4, corner);
    settle();
    EXPECT_EQ(step(), 2);
    h->host.drag(m().Label4, offset(corner, 1, 0));
    settle();
    // The release one twip past the corner leaves the second step uncompleted.
    EXPECT_EQ(step(), 2);
}

TEST_F(SimWindow, FailedPictureDropGoesBackToTheStart) {
    folder.writePicture("100005", 20, 10);
    start({picture("8006", 3000, 1000, 2000, 2000), Rec("9999")});
    // Dragging straight left misses the target at (2000, 2000), which lies 1000 below the
    // picture's top of 1000.
    h->host.drag(m().Image5, offset(HeadlessHost::centreOf(m().Image5), -3000, 0), 12);
    settle();
    EXPECT_EQ(step(), 1);
    // A failed drop puts the picture back at (3000, 1000), where the record laid it out.
    EXPECT_EQ(m().Image5.left(), 3000);
    EXPECT_EQ(m().Image5.top(), 1000);
    // From the start again, left 3000 and down 3000 reaches the target and completes the step.
    h->host.drag(m().Image5, offset(HeadlessHost::centreOf(m().Image5), -3000, 3000), 12);
    settle();
    EXPECT_EQ(step(), 2);
}

TEST_F(SimWindow, MissingCursorFileDuringAPlainDragKeepsTheDefaultPointer) {
    // The launch has told of the missing file; the drag itself reports nothing.
    start({withWorkArea(Rec("0050").put(101, "M0042")), Rec("9999")});
    h->host.press(m().Label4);
    h->host.moveTo(HeadlessHost::centreOf(m().Label1));
    // A second move while over the hot spot, so the pointer has been updated at least once there.
    h->host.moveTo(offset(HeadlessHost::centreOf(m().Label1), 15, 0));
    settle();
    // Pointer 0 is the default: the missing file "M0042" leaves it unchanged.
    EXPECT_EQ(m().Label4.mousePointer(), 0);
    EXPECT_TRUE(h->reports().empty());
    h->host.release(HeadlessHost::centreOf(m().Label1));
    settle();
    // As in PlainDragWithAMissingCursorFile, the release over the hot spot does not complete the
    // step.
    EXPECT_EQ(step(), 1);
}

// ---- typed answers ----

struct TypingCase {
    // Used by CaseName as the test's name.
    const char* what;
    std::string code;
    std::string answer;  // texts line 1, from its fourth character
    std::function<void(HeadlessHost&)> act;
    // 2 when the step completes, 1 when it does not.
    int stepAfter;
    const char* boxAfter;  // null: not checked
};

class Typing : public SimWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, CompleteTheRightSteps) {
    const TypingCase& c = GetParam();
    writeTexts({"001" + c.answer});
    start({Rec(c.code).box(100, 100, 3000, 300).put(109, "001"), Rec("9999")});
    c.act(h->host);
    settle();
    EXPECT_EQ(step(), c.stepAfter);
    // Null skips the box check; the empty string checks that the box was cleared.
    if (c.boxAfter) {
        EXPECT_EQ(m().Text1.text(), c.boxAfter);
    }
}

// Key code 13 with its "\r" character; space below is key 32 with " ".
void enter(HeadlessHost& host) { host.key(13, 0, "\r"); }
void space(HeadlessHost& host) { host.key(32, 0, " "); }

const TypingCase typingCases[] = {
    {"CommandCompletesWhileTyping", "0020", "line", [](auto& host) { host.type("li"); host.type("ne"); }, 2, nullptr},
    {"CommandIgnoresCaseAndOuterSpaces", "0020", "line", [](auto& host) { host.type(" LINE "); }, 2, nullptr},
    {"CommandLineBreakBlocksTheMatch", "0020", "line",
     [](auto& host) {
         host.type("lin");
         // The line break goes into the typed text, so "lin", Enter, "e" no longer matches "line".
         enter(host);
         host.type("e");
     },
     1, nullptr},
    {"FirstAlternative", "0020", "a|b|c", [](auto& host) { host.type("a"); }, 2, nullptr},
    {"SecondAlternativeKeepsLaterBars", "0020", "a|b|c", [](auto& host) { host.type("b|c"); }, 2, nullptr},
    {"NoThirdAlternative", "0020", "a|b|c", [](auto& host) { host.type("c"); }, 1, nullptr},
    {"NotJustTheSecondsStart", "0020", "a|b|c", [](auto& host) { host.type("b"); }, 1, nullptr},
    {"ConfirmedBySpaceDropsInnerSpaces", "0001", "line", [](auto& host) { host.type("l ine"); space(host); }, 2, nullptr},
    {"ConfirmedByEnterDropsChinese", "0001", "line", [](auto& host) { host.type("line中"); enter(host); }, 2, nullptr},
    {"FullWidthLettersAreNoAnswer", "0001", "line", [](auto& host) { host.type("ｌｉｎｅ"); enter(host); }, 1, ""},
    {"FullWidthAnswerInAnyCase", "0001", "ｌｉｎｅ", [](auto& host) { host.type("ＬＩＮＥ"); enter(host); }, 2, nullptr},
    {"GreekAnswerInAnyCase", "0020", "αβ", [](auto& host) { host.type("ΑΒ"); }, 2, nullptr},
    // The last letter comes up after the Enter went down.
    {"RolledKeysStillConfirm", "0001", "line",
     [](auto& host) {
         host.type("lin");
         // 69 is the key code sent with "e"; its key-up follows the Enter's key-down.
         host.keyDown(69, 0, "e");
         host.keyDown(13, 0, "\r");
         host.keyUp(69);
         host.keyUp(13);
     },
     2, nullptr},
    {"ConfirmedByEnterDropsFullWidthMarks", "0001", "line",
     [](auto& host) { host.type("line；"); enter(host); }, 2, nullptr},
    {"ConfirmedAnswerWithAnInnerSpace", "0001", "new file",
     [](auto& host) { host.type("new file"); enter(host); }, 2, nullptr},
    {"ConfirmedChineseAnswer", "A111", "圆", [](auto& host) { host.type("圆"); enter(host); }, 2, nullptr},
    {"NotConfirmedBeforeSpaceOrEnter", "0001", "line", [](auto& host) { host.type("line"); }, 1, "line"},
    {"WrongEnterEmptiesTheBox", "0001", "line", [](auto& host) { host.type("lin"); enter(host); }, 1, ""},
    {"WrongSpaceStaysInTheBox", "0001", "line", [](auto& host) { host.type("lin"); space(host); }, 1, "lin "},
    {"CorrectEnterAfterAWrongSpace", "0001", "line",
     [](auto& host) {
         host.type("li");
         // The wrong space leaves "li " in the box; "ne" then makes "li ne", which Enter confirms
         // once the inner space is dropped.
         space(host);
         host.type("ne");
         enter(host);
     },
     2, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Answers, Typing, ::testing::ValuesIn(typingCases), testsupport::CaseName());

TEST_F(SimWindow, NoAnswerNumberIsTheEmptyAnswer) {
    start({Rec("0001").box(100, 100, 3000, 300), Rec("0020").box(100, 100, 3000, 300), Rec("9999")});
    // The box is empty and neither record names an answer line, so one space confirms the empty
    // answer of step 1.
    space(h->host);
    settle();
    // And a "0020" without answer is completed by its own empty prefill, once laid out.
    EXPECT_EQ(step(), 3);
}

TEST_F(SimWindow, UnreadableAnswersMatchNothingAndAreReportedOnce) {
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile);
        // With the file, line 9 is missing: the last line is "001", shorter than three.
        if (withFile) writeTexts({"001"});
        start({Rec("0020").box(100, 100, 3000, 300).put(109, withFile ? "009" : "001"),
               Rec("0001").box(100, 100, 3000, 300).put(109, "001"), Rec("9999")});
        settle();
        if (withFile) {
            // A short line is an empty answer, and the empty prefill completes the step.
            EXPECT_EQ(step(), 2);
            // The remaining checks apply only to the case without a file.
            continue;
        }
        EXPECT_EQ(step(), 1);
        h->host.type("x");
        // Typing and backspacing edits the box twice, yet the report below is still counted once.
        h->host.key(8, 0, "\b");
        settle();
        EXPECT_EQ(step(), 1);
        EXPECT_EQ(h->reports().size(), 1u);
    }
}

TEST_F(SimWindow, EmptyTextsFileCompletesNothing) {
    folder.writeDataBytes("288890.mxy", "");
    start({Rec("0020").box(100, 100, 3000, 300).put(109, "001"), Rec("9999")});
    settle();
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(h->reports().size(), 1u);
}

TEST_F(SimWindow, PrefillThatIsTheAnswerCompletesOnceLaidOut) {
    writeTexts({"001line", "002LINE"});
    start({Rec("0001"), Rec("0020").box(100, 100, 3000, 300).put(106, "002").put(109, "001"), Rec("0001"),
           Rec("9999")});
    // Completes the first step; the second then completes itself once laid out, which leaves step
    // 3.
    h->host.click(m().Label1);
    settle();
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(m().StepCode, 1);
    // The third record has no box, so Text1 is hidden again.
    EXPECT_FALSE(m().Text1.visible());
}

TEST_F(SimWindow, EnterThatCompletesAKeyStepDoesNotReachTheNextBox) {
    writeTexts({"001line"});
    start({Rec("6002"), Rec("0001").box(100, 100, 3000, 300).put(106, "001"), Rec("9999")});
    enter(h->host);
    settle();
    EXPECT_EQ(step(), 2);
    // Had the Enter reached the box, "line" would not match the empty answer and the box would be
    // emptied, as in WrongEnterEmptiesTheBox.
    EXPECT_EQ(m().Text1.text(), "line");
    // The whole 4-character prefill is selected.
    EXPECT_EQ(m().Text1.selLength(), 4);
}

TEST_F(SimWindow, RenameBoxTakesTheFocusAndCompletesOnItsAnswer) {
    writeTexts({"001报告", "002a|b", "003新建文件夹"});
    start({Rec("0021").box(100, 100, 3000, 300).put(106, "003").put(109, "001"), Rec("0021").box(100, 100, 3000, 300).put(109, "002"),
           Rec("0021").box(100, 100, 3000, 300).put(106, "002").put(109, "002"), Rec("9999")});
    EXPECT_TRUE(m().Text2.hasFocus());
    EXPECT_EQ(m().Text2.selLength(), 5);  // "新建文件夹", all replaced by typing
    h->host.type("报告");
    settle();
    ASSERT_EQ(step(), 2);
    // No alternatives in the rename box: "a" is no answer of "a|b".
    h->host.type("a");
    settle();
    EXPECT_EQ(step(), 2);
    h->host.key(8, 0, "\b");
    // After the backspace the box holds "A|B", the answer in another case.
    h->host.type("A|B");
    settle();
    // The third step's prefill is its answer.
    EXPECT_EQ(step(), 4);
}

TEST_F(SimWindow, CommandBoxSwitchesTheLayoutOnlyWhenAsked) {
    // use sets UseInputMethod, chosen sets ChosenKeyboardLayout, and activated is the list the
    // fake should record.
    struct Case {
        bool use;
        const char* chosen;
        std::vector<std::string> activated;
    };
    for (const Case& c : {Case{false, "fcitx5:pinyin", {}}, Case{true, "fcitx5:pinyin", {"fcitx5:pinyin"}},
                          Case{true, "", {}}}) {
        SCOPED_TRACE(std::string(c.use ? "on " : "off ") + c.chosen);
        writeTexts({"001line"});
        testsupport::FakeKeyboardLayouts layouts;
        start({Rec("0001"), Rec("0001").box(100, 100, 3000, 300).put(109, "001"), Rec("9999")});
        // The fake and both settings are put in after start but before the click that lays out the
        // box step.
        h->p().svc.keyboard = &layouts;
        g().UseInputMethod = c.use;
        g().ChosenKeyboardLayout = c.chosen;
        // Completing step 1 lays out step 2, whose box is what may switch the layout.
        h->host.click(m().Label1);
        settle();
        ASSERT_EQ(step(), 2);
        EXPECT_EQ(layouts.activated, c.activated);
        // Drops the harness, which holds a pointer to layouts, before layouts goes out of scope at
        // the end of the loop body.
        h.reset();
    }
}

}  // namespace
