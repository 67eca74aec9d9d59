// Message boxes and popup menus: scripted answers, starving scripts, timers while open.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/forms/form_fixture.h"

namespace formstest {
namespace {

namespace mb = forms::mb;

// One message-box case: the box flags, the answer scripted or none, and the result msgBox must
// return.
struct BoxCase {
    int flags;
    std::optional<int> scripted;
    int expected;
};

class MessageBox : public FormsTest, public ::testing::WithParamInterface<BoxCase> {};

// Result starts at -1, so a Click that never ran cannot match any expected result.
TEST_P(MessageBox, ReturnsTheScriptedAnswer) {
    MainForm& f = shownMain();
    rt.appTitle = "Practice";
    // The OkOnly case scripts nothing and still gets ResultOk.
    if (GetParam().scripted) host.answerMessageBox(*GetParam().scripted);
    int result = -1;
    f.on["lbl.Click"] = [&] { result = rt.msgBox("Go on?", GetParam().flags); };
    host.click(f.lbl);
    host.runUntilIdle();
    EXPECT_EQ(result, GetParam().expected);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].prompt, "Go on?");
    // The box's title is the runtime's appTitle; msgBox is given no title.
    EXPECT_EQ(host.messageBoxes[0].title, "Practice");
    EXPECT_EQ(host.messageBoxes[0].flags, GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, MessageBox,
                         ::testing::Values(BoxCase{mb::YesNo | mb::Question, mb::ResultNo, mb::ResultNo},
                                           BoxCase{mb::YesNo, mb::ResultYes, mb::ResultYes},
                                           BoxCase{mb::OkCancel, mb::ResultCancel, mb::ResultCancel},
                                           BoxCase{mb::OkOnly | mb::Information, std::nullopt, mb::ResultOk}));

// With YesNo and nothing scripted, running out of script throws ScriptStarved. The code after the
// box never runs.
TEST_F(FormsTest, AnUnansweredQuestionStarvesTheScript) {
    MainForm& f = shownMain();
    f.on["lbl.Click"] = [&] {
        rt.msgBox("Delete?", mb::YesNo);
        rec.add("after box");
    };
    host.click(f.lbl);
    EXPECT_THROW(host.runUntilIdle(), headless::ScriptStarved);
    EXPECT_EQ(rec.count("after box"), 0);
}

// A modal form that no script closes starves the script in the same way.
TEST_F(FormsTest, AModalFormNoScriptClosesStarvesTheScript) {
    MainForm& f = shownMain();
    f.on["lbl.Click"] = [&] { dialog().show(true); };
    host.click(f.lbl);
    EXPECT_THROW(host.runUntilIdle(), headless::ScriptStarved);
}

// The headless host answers at once; this one lets the user think for a while first.
class SlowUserHost : public headless::HeadlessHost {
public:
    explicit SlowUserHost(int thinkMs) : thinkMs_(thinkMs) {}
    // Marks the time the box opened, after the base host has recorded it.
    void beginMessageBox(const forms::MessageBoxRequest& request) override {
        HeadlessHost::beginMessageBox(request);
        openedAt_ = nowMs();
    }
    // Gives no answer until thinkMs has passed since opening, so the box stays open and the loop
    // keeps running meanwhile.
    std::optional<int> messageBoxResult() override {
        if (nowMs() - openedAt_ < thinkMs_) return std::nullopt;
        return HeadlessHost::messageBoxResult();
    }

private:
    int thinkMs_;
    std::int64_t openedAt_ = 0;
};

// Built by hand rather than with the fixture so the slow host can be used.
TEST(MessageBoxOpen, TimersKeepTickingAndWindowsTakeNoInput) {
    SlowUserHost host(1000);
    forms::Runtime rt(host);
    Recorder rec;
    MainForm f(rt, rec);
    f.load();
    f.show();
    f.tmr.setInterval(100);
    f.tmr.setEnabled(true);
    f.on["lbl.Click"] = [&] {
        rec.add("ask");
        rec.add("answer " + std::to_string(rt.msgBox("Sure?", mb::YesNo)));
    };
    host.answerMessageBox(mb::ResultYes);
    host.click(f.lbl);
    // This click is posted before the clock runs, so it arrives while the box is open.
    host.click(f.lbl);  // arrives while the box is open
    host.runFor(1050);

    auto n = rec.names();
    auto ask = std::find(n.begin(), n.end(), "ask");
    // 6 is the value ResultYes returns here.
    auto answer = std::find(n.begin(), n.end(), "answer 6");
    ASSERT_NE(answer, n.end());
    // Ten 100 ms ticks fall inside the 1000 ms the user thinks.
    EXPECT_EQ(std::count(ask, answer, "tmr.Timer"), 10);
    // The second click never reaches the label: one Click and one MouseDown in all.
    EXPECT_EQ(std::count(n.begin(), n.end(), "lbl.Click"), 1);
    EXPECT_EQ(std::count(n.begin(), n.end(), "lbl.MouseDown"), 1);
}

TEST_F(FormsTest, APauseThatEndsWhileTheUserIsInABoxLetsTimeRunOnAfterIt) {
    MainForm& f = shownMain();
    f.tmr.setInterval(100);
    f.tmr.setEnabled(true);
    const std::int64_t start = rt.now();
    std::int64_t answeredAt = 0, nextStepAt = 0;
    // The first tick, at 100 ms, stops the timer and opens the box. The box is answered 450 ms
    // later, at 550 ms.
    f.on["tmr.Timer"] = [&] {
        f.tmr.setEnabled(false);
        rt.msgBox("Sure?", mb::YesNo);
        answeredAt = rt.now();
    };
    host.answerMessageBox(mb::ResultYes, 450);
    // The pause ends while the box is still open, and the next scripted step only runs after the
    // answer.
    host.pause(300);
    host.then([&] { nextStepAt = rt.now(); });
    host.runFor(1000);
    EXPECT_EQ(answeredAt - start, 550);
    EXPECT_GE(nextStepAt, answeredAt);
    // runFor advances the virtual clock by exactly its span, box time included.
    EXPECT_EQ(rt.now() - start, 1000);
}

// ---- popup menus ----

class Popup : public FormsTest {
protected:
    // File menu built at run time: Open, a separator, a hidden item, Save As, a disabled item.
    void SetUp() override {
        // Items 0 to 4: Open, a separator, Hidden, Save As and Disabled. Item 2 is hidden and item
        // 4 is disabled.
        const char* captions[] = {"&Open", "-", "Hidden", "Save &As", "Disabled"};
        for (int i = 0; i < 5; ++i) items.load(i).caption = captions[i];
        items(2).visible = false;
        items(4).enabled = false;
        // The index passed to onClick is the item's place in the array, counting hidden ones.
        items.onClick = [this](int index) { rec.add("mnuItem.Click " + std::to_string(index)); };
        root.items = items.items();
    }
    forms::MenuItem root{"mnuFile"};
    forms::MenuArray items{"mnuItem"};
};

TEST_F(Popup, ShowsVisibleItemsWithSeparators) {
    MainForm& f = shownMain();
    f.on["lbl.MouseUp"] = [&] { f.popupMenu(root); };
    // An empty choice dismisses the popup without choosing.
    host.choosePopup("");
    host.click(f.lbl, forms::buttons::Right);
    host.runUntilIdle();
    ASSERT_EQ(host.popups.size(), 1u);
    Names shown;
    for (const auto& it : host.popups[0].items) shown.push_back(it.caption);
    // The hidden item is left out. The disabled one is shown, fourth in the list, with enabled
    // false.
    EXPECT_EQ(shown, (Names{"&Open", "-", "Save &As", "Disabled"}));
    EXPECT_FALSE(host.popups[0].items[3].enabled);
    // With no position given, the popup opens at the centre of the clicked label.
    EXPECT_EQ(host.popups[0].screen, headless::HeadlessHost::centreOf(f.lbl));
    // The right button gives MouseDown and MouseUp, and no Click shows among the recorded names.
    EXPECT_EQ(rec.names(), (Names{"lbl.MouseDown", "lbl.MouseUp"}));
}

struct ChoiceCase {
    const char* choice;
    const char* expected;  // "" when no item runs
};

class PopupChoice : public Popup, public ::testing::WithParamInterface<ChoiceCase> {};

// The chosen item's click is recorded before "after popup", so popupMenu returns only after the
// item has run.
TEST_P(PopupChoice, RunsTheChosenItemsClickBeforeReturning) {
    MainForm& f = shownMain();
    f.on["lbl.MouseUp"] = [&] {
        f.popupMenu(root);
        rec.add("after popup");
    };
    host.choosePopup(GetParam().choice);
    host.click(f.lbl, forms::buttons::Right);
    host.runUntilIdle();
    Names expected{"lbl.MouseDown", "lbl.MouseUp"};
    if (*GetParam().expected) expected.push_back(GetParam().expected);
    expected.push_back("after popup");
    EXPECT_EQ(rec.names(), expected);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PopupChoice,
                         ::testing::Values(ChoiceCase{"&Open", "mnuItem.Click 0"}, ChoiceCase{"Open", "mnuItem.Click 0"},
                                           ChoiceCase{"Save As", "mnuItem.Click 3"}, ChoiceCase{"Hidden", ""},
                                           ChoiceCase{"Disabled", ""}, ChoiceCase{"", ""}));

// ---- the user staying in a menu or box ----

struct StayCase {
    const char* what;
    // Gives the printed parameter its `what`.
    friend void PrintTo(const StayCase& c, std::ostream* os) { *os << c.what; }
    bool popup;
};

class UserStays : public Popup, public ::testing::WithParamInterface<StayCase> {};

TEST_P(UserStays, TimersTickAndTheScriptWaitsUntilTheAnswer) {
    MainForm& f = shownMain();
    f.tmr.setInterval(100);
    f.tmr.setEnabled(true);
    std::int64_t openedAt = 0, answeredAt = 0;
    bool first = true;
    f.on["lbl.MouseUp"] = [&] {
        // Only the first MouseUp opens the menu or box. The second click must only be recorded.
        if (!first) return;
        first = false;
        rec.add("open");
        openedAt = rt.now();
        if (GetParam().popup)
            f.popupMenu(root);
        else
            rec.add("box " + std::to_string(rt.msgBox("Sure?", mb::YesNo)));
        answeredAt = rt.now();
        rec.add("answered");
    };
    // The choice or answer comes 450 ms after opening.
    if (GetParam().popup)
        host.choosePopup("Open", 450);
    else
        host.answerMessageBox(mb::ResultYes, 450);
    host.click(f.lbl, forms::buttons::Right);
    host.click(f.lbl);  // the user's next click, once out of the menu or box
    host.runFor(1000);

    EXPECT_EQ(answeredAt - openedAt, 450);
    auto n = rec.names();
    auto open = std::find(n.begin(), n.end(), "open");
    auto answered = std::find(n.begin(), n.end(), "answered");
    ASSERT_NE(answered, n.end());
    // Four 100 ms ticks fall within the 450 ms the menu or box is open.
    EXPECT_EQ(std::count(open, answered, "tmr.Timer"), 4);
    EXPECT_NE(std::find(open, answered, GetParam().popup ? "mnuItem.Click 0" : "box 6"), answered);
    EXPECT_EQ(std::count(n.begin(), n.end(), "lbl.MouseDown"), 2);
    // The second click is delivered after the answer, not lost: two MouseDowns in all, one of them
    // after.
    EXPECT_EQ(std::count(answered, n.end(), "lbl.MouseDown"), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, UserStays, ::testing::Values(StayCase{"popup", true}, StayCase{"message box", false}),
                         CaseName());

TEST_F(Popup, ABoxOpenedByATimerInsideAnOpenMenuGetsItsOwnAnswer) {
    MainForm& f = shownMain();
    f.tmr.setInterval(100);
    f.tmr.setEnabled(true);
    f.on["tmr.Timer"] = [&] {
        // Only the first tick opens the box, while the menu is still open. ResultNo, recorded as
        // "box 7", arrives 100 ms later under the box's own script.
        if (rec.count("tmr.Timer") == 1) rec.add("box " + std::to_string(rt.msgBox("Sure?", mb::YesNo)));
    };
    f.on["lbl.MouseUp"] = [&] {
        f.popupMenu(root);
        rec.add("after popup");
    };
    host.choosePopup("Save As", 450);
    host.answerMessageBox(mb::ResultNo, 100);
    host.click(f.lbl, forms::buttons::Right);
    host.runFor(600);
    auto n = rec.names();
    auto box = std::find(n.begin(), n.end(), "box 7");
    auto chosen = std::find(n.begin(), n.end(), "mnuItem.Click 3");
    ASSERT_NE(box, n.end());
    ASSERT_NE(chosen, n.end());
    EXPECT_LT(box, chosen);
    // "after popup" comes right after the chosen item's click.
    EXPECT_EQ(chosen + 1, std::find(n.begin(), n.end(), "after popup"));
}

// Where the host's own windows lie while open: the menu right and down from its point,
// 150 px by 18 px an entry; the box in the middle of the screen.
TEST_F(Popup, HostWindowsCoverTheirRectanglesWhileOpen) {
    MainForm& f = shownMain();
    const int px = 15;  // the fixture host's twips per pixel
    const forms::Point at = headless::HeadlessHost::centreOf(f.lbl);
    // The centre of a 1024 by 768 pixel screen, in twips.
    const forms::Point middle{1024 * px / 2, 768 * px / 2};
    auto probe = [&] {
        std::string s;
        // The probes are: the menu's point, its last inside corner (150 px wide, 4 visible entries
        // of 18 px), just right of it, just below it, just left of it, and the screen middle.
        for (forms::Point p : {at, forms::Point{at.x + 150 * px - 1, at.y + 4 * 18 * px - 1},
                               forms::Point{at.x + 150 * px, at.y}, forms::Point{at.x, at.y + 4 * 18 * px},
                               forms::Point{at.x - 1, at.y}, middle})
            s += host.hostWindowAt(p) ? '1' : '0';
        return s;
    };
    std::vector<std::string> seen;
    f.tmr.setInterval(100);
    f.tmr.setEnabled(true);
    f.on["tmr.Timer"] = [&] { seen.push_back(probe()); };
    f.on["lbl.MouseUp"] = [&] {
        f.popupMenu(root);
        seen.push_back("closed " + probe());
        rt.msgBox("Sure?", mb::YesNo);
        seen.push_back("closed " + probe());
    };
    host.choosePopup("", 150);
    host.answerMessageBox(mb::ResultYes, 120);
    host.click(f.lbl, forms::buttons::Right);
    host.runFor(350);
    // The tick at 100 ms sees the open menu. The menu closes at 150. The tick at 200 sees the box,
    // which is answered at 270. The tick at 300 sees nothing.
    EXPECT_EQ(seen, (Names{"110000", "closed 000000", "000001", "closed 000000", "000000"}));
}

// Right-aligned, the menu's right edge is at the point: it covers leftwards instead.
TEST_F(Popup, ARightAlignedMenuCoversTheRectangleLeftOfItsPoint) {
    MainForm& f = shownMain();
    const int px = 15;
    // The point in screen twips: the form's place plus its client offset plus the 3000, 600 passed
    // to popupMenu.
    const forms::Point at{f.left() + f.clientOffset().x + 3000, f.top() + f.clientOffset().y + 600};
    std::string seen;
    f.tmr.setInterval(100);
    f.tmr.setEnabled(true);
    f.on["tmr.Timer"] = [&] {
        seen += "|";
        // The probes are: just left of the point, the far inside corner to the lower left, the
        // point itself, and one past the left edge. Only the first two lie inside.
        for (forms::Point p : {forms::Point{at.x - 1, at.y}, forms::Point{at.x - 150 * px, at.y + 4 * 18 * px - 1},
                               forms::Point{at.x, at.y}, forms::Point{at.x - 150 * px - 1, at.y}})
            seen += host.hostWindowAt(p) ? '1' : '0';
    };
    f.on["lbl.MouseUp"] = [&] { f.popupMenu(root, 3000, 600, true); };
    host.choosePopup("", 150);
    host.click(f.lbl, forms::buttons::Right);
    host.runFor(200);
    ASSERT_EQ(host.popups.size(), 1u);
    EXPECT_TRUE(host.popups[0].rightAligned);
    EXPECT_EQ(host.popups[0].screen, at);
    // The tick at 100 ms sees the open menu. It closes at 150, so the tick at 200 sees nothing.
    EXPECT_EQ(seen, "|1100|0000");  // open, then closed
}

TEST_F(FormsTest, ClosingAnInnerBoxLeavesTheWindowsShutWhileTheOuterIsOpen) {
    MainForm& f = shownMain();
    f.tmr.setInterval(100);
    f.tmr.setEnabled(true);
    f.on["tmr.Timer"] = [&] {
        int n = rec.count("tmr.Timer");
        // The first tick opens an OkOnly box inside the outer one, which is answered 450 ms after
        // the click.
        if (n == 1) rt.msgBox("Inner", mb::OkOnly);
        // The inner box is closed, the outer menu still open: a click must not get through.
        if (n == 2) {
            forms::Point p = headless::HeadlessHost::centreOf(f.lblBelow);
            rt.postMouse({forms::MouseInput::Down, p, forms::buttons::Left, forms::buttons::Left, 0});
            rt.postMouse({forms::MouseInput::Up, p, forms::buttons::Left, 0, 0});
        }
    };
    f.on["lbl.MouseUp"] = [&] { rt.msgBox("Outer", mb::YesNo); };
    host.answerMessageBox(mb::ResultYes, 450);
    host.click(f.lbl);
    host.runFor(600);
    // The click posted on the second tick never reaches lblBelow, and only the two boxes were
    // opened.
    EXPECT_EQ(rec.count("lblBelow.MouseDown"), 0);
    EXPECT_EQ(host.messageBoxes.size(), 2u);
}

TEST_F(Popup, NoControlIsUnderThePointerWhereAnOpenMenuLies) {
    MainForm& f = shownMain();
    const forms::Point at = headless::HeadlessHost::centreOf(f.lbl);
    std::vector<const forms::Control*> seen;
    f.tmr.setInterval(100);
    f.tmr.setEnabled(true);
    // Records the control under the label's centre on each tick.
    f.on["tmr.Timer"] = [&] { seen.push_back(rt.windowFromPoint(at)); };
    f.on["lbl.MouseUp"] = [&] { f.popupMenu(root); };
    host.choosePopup("", 150);
    host.click(f.lbl, forms::buttons::Right);
    host.runFor(250);
    // Under the open menu nothing; once it is gone, the form that holds the label.
    EXPECT_EQ(seen, (std::vector<const forms::Control*>{nullptr, &f}));
}

// ---- choosing by position ----

class PopupByPosition : public FormsTest {
protected:
    // Same, Same, a separator, Sub (A, Off), Gone: repeated captions and a submenu.
    void SetUp() override {
        // Two entries share the caption "Same", so a caption cannot tell them apart; only their
        // position can.
        same0.caption = same1.caption = "Same";
        sep.caption = "-";
        sub.caption = "Sub";
        a.caption = "A";
        off.caption = "Off";
        gone.caption = "Gone";
        off.enabled = false;
        gone.enabled = false;
        // Sub holds A and the disabled Off.
        sub.items = {&a, &off};
        root.items = {&same0, &same1, &sep, &sub, &gone};
        // Click handlers are set on the leaf items only; the separator and Sub have none.
        for (forms::MenuItem* m : {&same0, &same1, &a, &off, &gone})
            m->Click = [this, m] { rec.add(m->name + ".Click"); };
    }
    forms::MenuItem root{"mnu"}, same0{"same0"}, same1{"same1"}, sep{"sep"}, sub{"sub"}, a{"a"}, off{"off"},
        gone{"gone"};
};

struct PathCase {
    const char* what;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.what; }
    std::vector<int> path;
    // Also the wording a ScriptFault must contain.
    const char* expected;  // the item clicked, "" for none; or the fault's wording
};

class PopupPath : public PopupByPosition, public ::testing::WithParamInterface<PathCase> {
protected:
    // The popup opens on a left Click, and the choice is a path of positions: top-level index,
    // then submenu index.
    void open() {
        MainForm& f = shownMain();
        f.on["lbl.Click"] = [&] { f.popupMenu(root); };
        host.choosePopupAt(GetParam().path);
        host.click(f.lbl);
    }
};

class PopupPathChoice : public PopupPath {};

TEST_P(PopupPathChoice, RunsTheItemAtThatPosition) {
    open();
    host.runUntilIdle();
    Names expected{"lbl.MouseDown", "lbl.MouseUp", "lbl.Click"};
    if (*GetParam().expected) expected.push_back(GetParam().expected);
    EXPECT_EQ(rec.names(), expected);
}

// {0} and {1} pick between the two "Same" entries. {3, 0} goes into Sub, and the empty path
// dismisses.
INSTANTIATE_TEST_SUITE_P(Dialogs, PopupPathChoice,
                         ::testing::Values(PathCase{"first of two alike", {0}, "same0.Click"},
                                           PathCase{"second of two alike", {1}, "same1.Click"},
                                           PathCase{"in a submenu", {3, 0}, "a.Click"},
                                           PathCase{"empty path dismisses", {}, ""}),
                         CaseName());

class PopupPathFault : public PopupPath {};

TEST_P(PopupPathFault, FailsNamingThePath) {
    open();
    try {
        host.runUntilIdle();
        // Reached only if no ScriptFault was thrown.
        FAIL() << "no fault raised";
    } catch (const headless::ScriptFault& e) {
        // The message prints the path in braces and carries the case's wording.
        EXPECT_NE(e.what.find("{"), std::string::npos) << e.what;
        EXPECT_NE(e.what.find(GetParam().expected), std::string::npos) << e.what;
    }
    // A failed choice runs no item.
    EXPECT_EQ(rec.count("a.Click") + rec.count("same0.Click") + rec.count("same1.Click"), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PopupPathFault,
                         ::testing::Values(PathCase{"separator", {2}, "{2} names a separator"},
                                           PathCase{"disabled top entry", {4}, "{4} names the disabled entry"},
                                           PathCase{"disabled leaf in submenu", {3, 1}, "{3, 1} names the disabled"},
                                           PathCase{"submenu itself", {3}, "ends on the submenu"},
                                           PathCase{"past the end", {5}, "has 5 entries"},
                                           PathCase{"past the end of a submenu", {3, 2}, "has 2 entries"},
                                           PathCase{"negative", {-1}, "has 5 entries"},
                                           PathCase{"into a leaf", {0, 0}, "has no submenu"}),
                         CaseName());

// A popup with no choice scripted starves the script, as an unanswered box does.
TEST_F(Popup, AnUnansweredPopupStarvesTheScript) {
    MainForm& f = shownMain();
    f.on["lbl.Click"] = [&] { f.popupMenu(root); };
    host.click(f.lbl);
    EXPECT_THROW(host.runUntilIdle(), headless::ScriptStarved);
}

}  // namespace
}  // namespace formstest
