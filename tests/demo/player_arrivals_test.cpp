// What the player does when its pointer arrives: the marker, typing, drags and the advance.
#include <cmath>

#include "demo/pointer_motion.h"
#include "platform/numbers.h"
#include "tests/demo/player_fixture.h"

namespace playertest {
namespace {

// The int parameter is handed to every play call, and the suite is instantiated with 15 and 12
// under the name TwipsPerPixel.
class PlayerArrivals : public PlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayerArrivals, MarkerTakesTheCodesColourAndFlashesOnce) {
    struct Case {
        const char* code;
        forms::Color colour;
    };
    // Each code maps to a border colour; 3120, 4120 and 5120 share the colour of 0003.
    const Case cases[] = {{"0001", 0x0000FF}, {"0002", 0x00FF00}, {"0003", 0x00FFFF}, {"3120", 0x00FFFF},
                          {"4120", 0x00FFFF}, {"5120", 0x00FFFF}, {"T001", 0x0000FF}, {"9001", 0x0000FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        qz::frmYanShi& y = play({atStart(c.code), farOff("0001"), Rec("9999")}, GetParam());
        run(150);  // arrived at 100 ms
        EXPECT_EQ(y.Shape5.borderColor(), c.colour);
        // The marker is centred on the pointer: 180 left and 180 up, 375 wide.
        EXPECT_EQ(y.Shape5.left(), y.PointerX - 180);
        EXPECT_EQ(y.Shape5.top(), y.PointerY - 180);
        EXPECT_EQ(y.Shape5.width(), 375);
        // After the arrival the marker starts hidden, shows at the next tick and hides at the one
        // after. Timer5 runs one tick more before it stops, so the marker flashes exactly once.
        EXPECT_FALSE(y.Shape5.visible());
        run(100);
        EXPECT_TRUE(y.Shape5.visible());
        run(100);
        EXPECT_FALSE(y.Shape5.visible());
        EXPECT_TRUE(y.Timer5.timerEnabled());
        run(100);
        EXPECT_FALSE(y.Timer5.timerEnabled());
        EXPECT_FALSE(y.Shape5.visible());
    }
}

TEST_P(PlayerArrivals, ClicksAndUnnamedCodesAdvanceOnArrival) {
    // Codes no arrival rule names go on as a click does, instead of running the pointer off.
    for (const char* code : {"0001", "0002", "0003", "2000", "9001", "T001", "1000", "7000", "0030", "8123", "2001"}) {
        SCOPED_TRACE(code);
        qz::frmYanShi& y = play({atStart(code), farOff("0001"), Rec("9999")}, GetParam());
        run(150);
        // Advancing sets PlayerStep to 2, shows Shape1 and starts Timer2, the move toward the next
        // step.
        EXPECT_EQ(y.PlayerStep, 2);
        EXPECT_TRUE(y.Shape1.visible());
        EXPECT_TRUE(y.Timer2.timerEnabled());
    }
}

TEST_P(PlayerArrivals, TypingShowsACharacterEveryHalfSecond) {
    // Record field 109 names text 001 or 002, and only the part before | is typed.
    writeTexts({"001abc|abd", "002xy"});
    // The command box's point is the pointer's start: the arrival comes at 100 ms.
    const int tpp = GetParam();
    const int boxLeft = 5700, boxTop = 4400;
    struct Case {
        const char* what;
        Rec record;
        const char* box;  // "Text1" or "Text2"
        std::vector<std::string> shown;  // at 500, 1000, 1500 ms after the arrival
        int advancedAfter;               // ms after the arrival, or 0 for "later"
    };
    const Case cases[] = {
        {"abc, the first alternative only", Rec("0020").box(boxLeft, boxTop, 3000, 200).put(109, "001"), "Text1",
         {"a", "ab", "abc"}, 1500},
        {"0021 types into the second box", Rec("0021").box(boxLeft, boxTop, 3000, 200).put(109, "002"), "Text2",
         {"x", "xy", "xy"}, 1000},
        {"A111 types too", Rec("A111").box(boxLeft, boxTop, 3000, 200).put(109, "002"), "Text1", {"x", "xy", "xy"},
         1000},
        {"an empty text ends in the first tick", Rec("0020").box(boxLeft, boxTop, 3000, 200), "Text1",
         {"", "", ""}, 500},
        {"0023 types nothing", Rec("0023").box(boxLeft, boxTop, 3000, 200).put(109, "001"), "Text1", {"", "", ""},
         500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qz::frmYanShi& y = play({c.record, farOff("0001"), Rec("9999")}, tpp);
        forms::TextBox& box = std::string(c.box) == "Text1" ? y.Text1 : y.Text2;
        run(150);
        // Timer1 types while Timer2, the move, waits.
        ASSERT_TRUE(y.Timer1.timerEnabled());
        EXPECT_FALSE(y.Timer2.timerEnabled());
        for (int k = 1; k <= 3; ++k) {
            run(500);
            // Text is checked only up to the tick that advances; ticks after the advance are not
            // checked.
            if (500 * k <= c.advancedAfter) {
                EXPECT_EQ(box.text(), c.shown[static_cast<std::size_t>(k - 1)]) << k;
            }
            // PlayerStep turns 2 at the same tick that shows the last character, for example "abc"
            // at 1500 ms. An empty text, or 0023, advances at the first tick, 500 ms.
            EXPECT_EQ(y.PlayerStep, 500 * k >= c.advancedAfter ? 2 : 1) << k;
        }
    }
}

TEST_P(PlayerArrivals, After0022And0026TypingGoesOnToTheHotSpot) {
    writeTexts({"001ab"});
    for (const char* code : {"0022", "0026"}) {
        SCOPED_TRACE(code);
        qz::frmYanShi& y =
            play({Rec(code).box(5700, 4400, 3000, 200).put(109, "001"), farOff("0001"), Rec("9999")}, GetParam());
        // 1000 ms types both characters of "ab", at 500 ms each.
        run(150 + 1000);  // typed
        EXPECT_EQ(y.PlayerStep, 1);
        EXPECT_TRUE(y.Timer2.timerEnabled());
        // Instead of advancing, the outline Shape4 is parked at −100 and a move to Label1's centre
        // starts; the step advances when that move arrives.
        EXPECT_EQ(y.Shape4.left(), -100);
        EXPECT_EQ(y.TargetX, qz::motion::centre(y.Label1.left(), y.Label1.width()));
        run(1600);
        EXPECT_EQ(y.PlayerStep, 2);
    }
}

TEST_P(PlayerArrivals, BandGrowsFromWorkAreaCornerPastPointer) {
    const int tpp = GetParam();
    // Record field 177 holds the work area. The existing comment places it centred on the
    // pointer's start.
    const auto area = "05900" "0" "4400" "00200" "00200";  // centred on the pointer's start
    struct Case {
        const char* what;
        Rec record;
        bool band;
        bool grows;
    };
    const Case cases[] = {
        {"a 004 band to the lower right", Rec("0040").hotSpot(9000, 7000, 200, 200).put(177, area), true, true},
        {"a 005 drag has none", Rec("0050").hotSpot(9000, 7000, 200, 200).put(177, area), false, true},
        {"far above and left of its corner, the band stays a point", Rec("0040").put(177, area), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qz::frmYanShi& y =
            play({c.record, Rec("0020").box(600, 7000, 3000, 300), Rec("0001"), farOff("0001"), Rec("9999")}, tpp);
        // Shape4's corner is read before the arrival, which parks Shape4 at −100 and shrinks it to
        // 15 wide.
        const int cornerX = y.Shape4.left(), cornerY = y.Shape4.top();
        run(150);
        EXPECT_TRUE(y.DragStarted);
        EXPECT_EQ(y.Shape4.left(), -100);
        EXPECT_EQ(y.Shape4.width(), 15);
        // The band, Shape6, starts at that corner and is visible only for a 004 code.
        EXPECT_EQ(y.Shape6.left(), cornerX);
        EXPECT_EQ(y.Shape6.top(), cornerY);
        EXPECT_EQ(y.Shape6.visible(), c.band);
        run(500);
        ASSERT_EQ(y.PlayerStep, 1);
        if (c.grows && c.band) {
            // A growing band reaches 120 scaled twips past the pointer, rounded by clng: width =
            // PointerX − cornerX + 120 × ScaleX.
            EXPECT_EQ(y.Shape6.width(), platform::clng(y.PointerX - cornerX + 120 * g().ScaleX));
            EXPECT_EQ(y.Shape6.height(), platform::clng(y.PointerY - cornerY + 120 * g().ScaleY));
        } else if (c.band) {
            // With the pointer above and to the left of the corner, the size would go negative, so
            // the band stays 1 × 1.
            EXPECT_EQ(y.Shape6.width(), 1);
            EXPECT_EQ(y.Shape6.height(), 1);
        }
        // By 2150 ms the step has advanced. The band keeps its visibility but is back to 1 wide
        // until a later arrival hides it.
        run(1500);
        EXPECT_EQ(y.PlayerStep, 2);
        // Hidden at the next arrival that reaches the band rule.
        EXPECT_EQ(y.Shape6.visible(), c.band);
        EXPECT_EQ(y.Shape6.width(), 1);
        run(1600);
        EXPECT_FALSE(y.Shape6.visible());
    }
}

TEST_P(PlayerArrivals, APictureDragCarriesItToItsSnapPoint) {
    const int tpp = GetParam();
    // This is a 40 × 20 picture for Image5, the image the drag carries.
    folder.writePicture("p00005", 40, 20);
    struct Case {
        const char* what;
        const char* snap;
        int toX, toY;  // design twips; 0 keeps the picture's centre
    };
    // Field 167 holds the snap point. All zeros keep the end at the picture's starting centre.
    const Case cases[] = {{"to the snap point", "0900006000", 9000, 6000}, {"zero snaps stay on the picture", "0000000000", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qz::frmYanShi& y =
            play({Rec("8000").image(5, 5700, 4350, "p00005").put(167, c.snap), farOff("0001"), Rec("9999")}, tpp);
        const int startX = qz::motion::centre(y.Image5.left(), y.Image5.width());
        const int startY = qz::motion::centre(y.Image5.top(), y.Image5.height());
        // The drag aims first at the picture's own centre.
        EXPECT_EQ(y.TargetX, startX);
        // Ticks 100 ms at a time, for at most 3 s, until the step advances.
        for (int ms = 0; ms < 3000 && y.PlayerStep == 1; ms += 100) run(100);
        EXPECT_EQ(y.PlayerStep, 2);
        EXPECT_FALSE(y.Timer3.timerEnabled());
        // sx and sy convert the snap point's design twips to the form's twips.
        const int endX = c.toX ? h->p().sx(c.toX) : startX;
        const int endY = c.toY ? h->p().sy(c.toY) : startY;
        // The picture's centre followed the pointer, which stopped within the tolerance.
        const int cx = qz::motion::centre(y.Image5.left(), y.Image5.width());
        const int cy = qz::motion::centre(y.Image5.top(), y.Image5.height());
        // The picture's centre ends within 1.5 step lengths, plus 120 scaled twips, plus 1, of the
        // snap point.
        EXPECT_LE(std::abs(cx - endX), 1.5 * y.StepLength + 120 * g().ScaleX + 1);
        EXPECT_LE(std::abs(cy - endY), 1.5 * y.StepLength + 120 * g().ScaleY + 1);
    }
}

TEST_P(PlayerArrivals, AnXStepArrivesTwice) {
    // Its first arrival aims at the hot spot and parks the work area's outline; the step
    // advances at the second.
    qz::frmYanShi& y = play({atStart("0001").hint(300, 200, "000").put(130, "X0120"), farOff("0001"), Rec("9999")},
                            GetParam());
    run(150);
    EXPECT_EQ(y.PlayerStep, 1);
    // The first arrival parks Shape4, clears LHelp and starts another move with Timer2 instead of
    // advancing.
    EXPECT_EQ(y.Shape4.left(), -100);
    EXPECT_EQ(y.LHelp.caption(), "");
    EXPECT_TRUE(y.Timer2.timerEnabled());
    EXPECT_TRUE(y.Shape1.visible());
    run(100);
    // The next tick's arrival advances the step.
    EXPECT_EQ(y.PlayerStep, 2);
}

// A hover glides to its place as a click does, and what it shows (the next step's layout) comes
// once the pointer rests there; the keys after it pass at once, and the question ends by itself.
TEST_P(PlayerArrivals, AHoverGlidesToItsPlaceBeforeItsEffectShows) {
    // The hover 0030 is followed by steps 6015 and 6020, then 9999.
    qz::frmYanShi& y = play({farOff("0030"), Rec("6015"), Rec("6020"), Rec("9999")}, GetParam());
    const int tx = qz::motion::centre(y.Label1.left(), y.Label1.width());
    const int ty = qz::motion::centre(y.Label1.top(), y.Label1.height());
    ASSERT_EQ(y.TargetX, tx);
    ASSERT_EQ(y.TargetY, ty);
    const double stepLength = y.StepLength;
    // The straight-line distance from the pointer to Label1's centre.
    const auto distance = [&] { return std::hypot(y.PointerX - tx, y.PointerY - ty); };
    double last = distance();
    int ticks = 0;
    // The loop is bounded at 50 ticks, so a pointer that never arrives fails the test instead of
    // hanging it.
    while (y.PlayerStep == 1 && ticks < 50) {
        run(100);
        ++ticks;
        if (y.PlayerStep != 1) break;
        // On the way: nearer at every tick, the arrow drawn where the pointer is, nothing shown yet.
        EXPECT_LT(distance(), last);
        last = distance();
        // The arrow, LPoint(0), starts 60 scaled twips right of the pointer.
        EXPECT_EQ(y.LPoint(0).x1(), platform::clng(y.PointerX + 60 * g().ScaleX));
        EXPECT_NE(y.LHelp.caption(), "操作成功！");
    }
    EXPECT_GE(ticks, 10) << "a glide of about 1.3 s";
    EXPECT_LE(distance(), 1.5 * stepLength) << "the effect came before the pointer reached the place";
    // Both keys after the hover pass in the same arrival, leaving 9999 as the current code.
    EXPECT_EQ(y.code(), "9999");
    EXPECT_EQ(y.LHelp.caption(), "操作成功！");
    EXPECT_TRUE(y.Shape1.visible());
    EXPECT_FALSE(y.Timer5.timerEnabled()) << "a hover shows no click";
    run(1000);
    expectHandedBack();
}

TEST_P(PlayerArrivals, ArrivalAfterLastStepStopsPointerAndEnds) {
    qz::frmYanShi& y = play({Rec("9999")}, GetParam());
    // The target equals the pointer and the step is zero, so the single Timer2_Timer call arrives
    // at once.
    y.TargetX = y.PointerX;
    y.TargetY = y.PointerY;
    y.StepX = y.StepY = 0;
    y.Timer2.setEnabled(true);
    y.Timer2_Timer();
    // Arriving while 9999 is current stops the move and starts the end timer.
    EXPECT_FALSE(y.Timer2.timerEnabled());
    EXPECT_TRUE(y.TimEnd.timerEnabled());
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, PlayerArrivals, ::testing::Values(15, 12));

}  // namespace
}  // namespace playertest
