// How a demonstration ends and what it hands back.
#include "tests/demo/player_fixture.h"

namespace playertest {
namespace {

// The int parameter is handed to every play call, and the suite runs with 15 and 12.
class PlayerEnd : public PlayerTest, public ::testing::WithParamInterface<int> {};

// A point of the player's background, in screen twips, where nothing lies.
forms::Point background(qz::frmYanShi& y) { return {y.left() + 3000, y.top() + 6000}; }

// Keys 27, 13 and 32 end the demonstration whether or not Text1 has focus; keys 65 and 46 do
// nothing.
TEST_P(PlayerEnd, EndKeysEndFromAnyFocusAndOtherKeysDoNothing) {
    struct Case {
        const char* what;
        int key;
        bool boxFocused;
        bool ends;
    };
    const Case cases[] = {
        {"Esc", 27, false, true},   {"Enter", 13, false, true}, {"Space", 32, false, true},
        {"Esc in the box", 27, true, true}, {"Enter in the box", 13, true, true}, {"Space in the box", 32, true, true},
        {"a letter", 65, false, false}, {"a letter in the box", 65, true, false},
        {"Delete in the box", 46, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Field 106 of the second record names text 001, "keep", which must survive every key.
        writeTexts({"001keep"});
        qz::frmYanShi& y =
            play({atStart("0001"), farOff("0001").box(600, 7000, 3000, 300).put(106, "001"), Rec("9999")}, GetParam());
        run(150);
        ASSERT_EQ(y.PlayerStep, 2);
        // Clearing the active control takes focus away from Text1, the box the second record
        // shows.
        if (!c.boxFocused) y.setActiveControl(nullptr);
        EXPECT_EQ(y.Text1.hasFocus(), c.boxFocused);
        // Each key carries its character, so Text1 still reading "keep" shows that none reached
        // it.
        const std::string text = c.key == 65 ? "a" : c.key == 32 ? " " : c.key == 13 ? "\r" : "";
        h->host.key(c.key, 0, text);
        run(100);
        EXPECT_EQ(y.Text1.text(), "keep");
        // TimEnd starts within 100 ms of an ending key, and the hand-back follows within the next
        // 400 ms.
        EXPECT_EQ(y.TimEnd.timerEnabled(), c.ends);
        run(400);
        if (c.ends) {
            expectHandedBack();
        } else {
            ASSERT_NE(player(), nullptr);
            EXPECT_TRUE(g().DemoRunning);
        }
    }
}

TEST_P(PlayerEnd, ADoubleClickOnTheBackgroundOrAPictureEnds) {
    folder.writePicture("p00001", 20, 20);
    // k = 0 double-clicks the background; k = 1 to 5 double-clicks the picture with that number.
    for (int k = 0; k <= 5; ++k) {
        SCOPED_TRACE(k);
        Rec r = farOff("0001");
        for (int i = 1; i <= 5; ++i) r.image(i, 500 + 700 * i, 300, "p00001");
        qz::frmYanShi& y = play({r, Rec("9999")}, GetParam());
        // Slot 0 is null, so images[k] is Image k.
        forms::Image* images[] = {nullptr, &y.Image1, &y.Image2, &y.Image3, &y.Image4, &y.Image5};
        if (k == 0) h->host.doubleClickAt(background(y));
        else h->host.doubleClick(*images[k]);
        run(100);
        EXPECT_TRUE(y.TimEnd.timerEnabled());
        run(500);
        expectHandedBack();
    }
}

TEST_P(PlayerEnd, AnEndStopsWhatIsUnderWay) {
    writeTexts({"001abcdefghij"});
    struct Case {
        const char* what;
        Rec record;
        // A pointer to the timer that drives each case's work, read through y.*timer.
        forms::Timer qz::frmYanShi::*timer;
    };
    const Case cases[] = {
        {"a move", farOff("0001"), &qz::frmYanShi::Timer2},
        {"typing", Rec("0020").box(5700, 4400, 3000, 200).put(109, "001"), &qz::frmYanShi::Timer1},
        {"a picture drag", Rec("8000").image(5, 5700, 4350, "l62011").put(167, "0100000100"),
         &qz::frmYanShi::Timer3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qz::frmYanShi& y = play({c.record, Rec("9999")}, GetParam());
        // After 650 ms each case's timer is running.
        run(650);
        ASSERT_TRUE((y.*c.timer).timerEnabled());
        h->host.key(27);
        run(100);
        ASSERT_TRUE(y.TimEnd.timerEnabled());
        run(100);  // the end's first tick stops it
        EXPECT_FALSE((y.*c.timer).timerEnabled());
        const int x = y.PointerX;
        const std::string typed = y.Text1.text();
        run(150);
        ASSERT_NE(player(), nullptr);
        // For 150 ms after that tick, the pointer and the text stay as they were.
        EXPECT_EQ(y.PointerX, x);
        EXPECT_EQ(y.Text1.text(), typed);
        run(300);
        expectHandedBack();
    }
}

TEST_P(PlayerEnd, AnEndDuringAMenuLeavesTheMenuPointerRunning) {
    // Context menu 1: its first plain group on the fourth line of its block.
    writeMenu({{169, "剪切|复制|粘贴|删除|全选"}});
    qz::frmYanShi& y = play({atStart("3124"), farOff("0001"), Rec("9999")}, GetParam());
    run(150);
    // TimerRM, the menu pointer, is running after the arrival.
    ASSERT_TRUE(y.TimerRM.timerEnabled());
    h->host.key(27);
    run(200);
    EXPECT_TRUE(y.TimEnd.timerEnabled());
    EXPECT_FALSE(y.Timer2.timerEnabled());
    // The menu pointer's arrival lays the next step out, which starts the count again.
    for (int ms = 0; ms < 3000 && player(); ms += 100) run(100);
    expectHandedBack();
}

TEST_P(PlayerEnd, AFirstStepOf9999EndsAfterFourTicksWithoutAMove) {
    qz::frmYanShi& y = play({Rec("9999")}, GetParam());
    const int x = y.PointerX, yy = y.PointerY;
    // At 350 ms there has been no motion and the success caption is shown.
    run(350);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(y.PointerX, x);
    EXPECT_EQ(y.PointerY, yy);
    EXPECT_EQ(y.LHelp.caption(), "操作成功！");
    // The log is cleared so it holds only what the final tick hides and shows.
    h->host.shownLog.clear();
    run(100);
    expectHandedBack();
    // The player goes before the session's windows come back.
    EXPECT_EQ(h->host.shownLog, (std::vector<std::string>{"hide frmYanShi", "show FrmMain", "show FrmTm"}));
}

TEST_P(PlayerEnd, AHeldKeyDoesNotPostponeTheEnd) {
    play({farOff("0001"), Rec("9999")}, GetParam());
    // Three key releases 150 ms apart; the end still completes within 500 ms of the last one.
    h->host.keyUp(27);
    h->host.pause(150);
    h->host.keyUp(27);
    h->host.pause(150);
    h->host.keyUp(27);
    run(500);
    expectHandedBack();
}

TEST_P(PlayerEnd, AWindowManagerCloseHandsTheSessionBack) {
    qz::frmYanShi& y = play({farOff("0001"), Rec("9999")}, GetParam());
    qz::FrmMain* before = h->p().loadedFrmMain();
    ASSERT_NE(before, nullptr);
    // The tag marks this window so the test can tell it apart from a freshly loaded one.
    before->setTag("the window before");
    run(300);
    h->p().rt.postClose(y);
    run(100);
    expectHandedBack();
    // The same window, not one loaded afresh.
    EXPECT_EQ(h->p().loadedFrmMain(), before);
    EXPECT_EQ(sim().tag(), "the window before");
}

TEST_P(PlayerEnd, AWindowUnloadedUnderThePlayerStaysUnloaded) {
    qz::frmYanShi& y = play({farOff("0001"), Rec("9999")}, GetParam());
    run(300);
    g().AllowPanelUnload = 1;  // as a hand-in allows it
    tm().unload();
    run(100);
    // A double click ends the demonstration after FrmTm has gone.
    y.Form_DblClick();
    run(600);
    EXPECT_EQ(player(), nullptr);
    EXPECT_FALSE(g().DemoRunning);
    // FrmTm is not reloaded, while FrmMain is loaded and the simulated window is visible.
    EXPECT_EQ(h->p().loadedFrmTm(), nullptr);
    ASSERT_NE(h->p().loadedFrmMain(), nullptr);
    EXPECT_TRUE(sim().visible());
}

TEST_P(PlayerEnd, TheQuestionFinishesAndTheNextStartsAfresh) {
    const std::vector<std::string> run1 = {atStart("0001"), farOff("0002"), Rec("9999")};
    qz::frmYanShi* first = &play(run1, GetParam());
    for (int ms = 0; ms < 4000 && player(); ms += 100) run(100);
    expectHandedBack();
    EXPECT_EQ(g().InteractionMode, 1);
    run(200);
    EXPECT_EQ(g().InteractionMode, 2);  // the panel's redo turned guided help back into practice
    EXPECT_FALSE(tm().TimerREDO.timerEnabled());
    (void)first;
    // begin starts the player again in the same session, at step 1, at design point (6000, 4500)
    // and in mode 1.
    qz::frmYanShi& y = begin();
    EXPECT_EQ(y.PlayerStep, 1);
    EXPECT_EQ(y.PointerX, h->p().sx(6000));
    EXPECT_EQ(y.PointerY, h->p().sy(4500));
    EXPECT_EQ(g().InteractionMode, 1);
    run(150);
    EXPECT_EQ(y.PlayerStep, 2);
}

TEST_P(PlayerEnd, ThePlayerCoversTheSimulatedWindowOrIsCentred) {
    // Window states 0, 1 and 2 are tried; only state 0 is first moved to a known corner.
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        session({Rec("9999")}, GetParam());
        sim().setWindowState(state);
        if (state == 0) sim().moveTo(h->p().sx(300), h->p().sy(150));
        qz::frmYanShi& y = begin();
        // The player is always 12000 × 9000 design twips and topmost.
        EXPECT_EQ(y.width(), h->p().sx(12000));
        EXPECT_EQ(y.height(), h->p().sy(9000));
        EXPECT_TRUE(y.topmost());
        if (state == 0) {
            // In state 0 the player sits on the simulated window's corner; otherwise it is centred
            // on the screen, with integer halving.
            EXPECT_EQ(y.left(), sim().left());
            EXPECT_EQ(y.top(), sim().top());
        } else {
            const forms::Size screen = h->host.screenSize();
            EXPECT_EQ(y.left(), (screen.width - y.width()) / 2);
            EXPECT_EQ(y.top(), (screen.height - y.height()) / 2);
        }
        run(500);
    }
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, PlayerEnd, ::testing::Values(15, 12));

}  // namespace
}  // namespace playertest
