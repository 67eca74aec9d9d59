/*
 * Shows one step of a practice question at a time as a simulated desktop. Each layout reads the
 * current step's record from the steps file into step_ and lays out the pictures, hot spot, boxes
 * and menu bar through steps::StepLayout. Every input handler (mouse, keys, timers, menus, typed
 * text) tests what the learner did against the step's code and calls doNext on a match; doNext
 * moves CurrentStep on and lays out again, or marks the question done at a "9999" step. Faults met
 * while laying out are reported once per tag per layout, and within a hold they wait in
 * heldFaults_ until the outermost hold is released. While Timer2 is armed or a demo runs, all
 * input is ignored.
 */
#include "simwindow/FrmMain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/program.h"
#include "forms/on_error.h"
#include "platform/files.h"
#include "platform/legacy_text.h"
#include "platform/numbers.h"
#include "session/FrmTm.h"
#include "simwindow/menu_file.h"
#include "simwindow/step_layout.h"
#include "simwindow/step_record.h"

namespace qz {


namespace {

using forms::colors::Red;
using forms::colors::Yellow;
using forms::colors::Green;
using forms::colors::Highlight;
using forms::colors::HighlightText;

}  // namespace

FrmMain::FrmMain(Program& p)
    : forms::Form(p.rt, "FrmMain"),
      Image1(this, "Image1"),
      Image2(this, "Image2"),
      Image3(this, "Image3"),
      Image4(this, "Image4"),
      Image5(this, "Image5"),
      LMBack(this, "LMBack"),
      LMenu(this, "LMenu"),
      Shape1(this, "Shape1"),
      LHelp(this, "LHelp"),
      LblXXK(this, "LblXXK"),
      LblSuccess(this, "LblSuccess"),
      ImgLogo(this, "ImgLogo"),
      Shape4(this, "Shape4"),
      Shape6(this, "Shape6"),
      Shape2(this, "Shape2"),
      lblMove(this, "lblMove"),
      Label1(this, "Label1"),
      Label4(this, "Label4"),
      Text1(this, "Text1"),
      Text2(this, "Text2"),
      Timer2(this, "Timer2"),
      Timer3(this, "Timer3"),
      p_(p),
      laidOutMatch_(this, "laidOutMatch") {
    // Style 0 gives a window with no border or title bar of its own; the menu bar and the dragging
    // strip lblMove stand in for them.
    setFormBorderStyle(0);
    setBackColor(forms::colors::Black);
    // The captions the eleven menu-bar titles start with, indexes 0 to 10; all of them stay hidden
    // until a step's layout shows them.
    const char* const initialTitles[11] = {"文件(&F)", "编辑(&E)", "查看(&V)", "收藏(&A)", "工具(&T)", "帮助(&H)",
                                           "转到(&T)", "文件(&F)", "文件(&F)", "帮助(&H)", "文件(&F)"};
    // Each index gets an opaque highlight bar in LMBack under a transparent, auto-sized title in
    // LMenu. The bar only shows while the pointer is over its title (LMenu_MouseMove) and hides
    // again on Form_Click.
    for (int i = 0; i <= 10; ++i) {
        forms::Label& bar = LMBack.load(i);
        bar.setBackStyle(1);
        bar.setBackColor(Highlight);
        bar.setVisible(false);
        forms::Label& title = LMenu.load(i);
        title.setBackStyle(0);
        title.setAutoSize(true);
        title.setCaption(initialTitles[i]);
        title.setVisible(false);
    }
    LblXXK.load(0).setBackStyle(0);
    // Stacking, bottom first: the pictures, the first seven bars and titles, the hot-spot
    // mark, the last four bars and titles, then the rest as declared.
    std::vector<forms::Control*> stack = {&Image1, &Image2, &Image3, &Image4, &Image5};
    for (int i = 0; i <= 6; ++i) stack.push_back(&LMBack(i));
    // Title 0 is pushed after titles 1 to 5, so it ends up stacked above them.
    for (int i : {1, 2, 3, 4, 5, 0, 6}) stack.push_back(&LMenu(i));
    stack.push_back(&Shape1);
    for (int i = 7; i <= 10; ++i) stack.push_back(&LMBack(i));
    for (int i = 7; i <= 10; ++i) stack.push_back(&LMenu(i));
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &LHelp, &LblXXK(0), &LblSuccess, &ImgLogo, &Shape4, &Shape6, &Shape2, &lblMove, &Label1, &Label4})
        stack.push_back(c);
    // zOrder(0) brings each control to the front in turn, so the vector's order is the stacking
    // from bottom to top and its last control ends on top.
    for (forms::Control* c : stack) c->zOrder(0);

    steps::prepareHotSpot(Label1);
    for (forms::Label* l : {&Label4, &lblMove}) {
        l->setBackStyle(0);
        l->setCaption("");
    }
    Shape1.setBorderColor(Red);
    Shape1.setBorderWidth(2);
    Shape2.setBorderColor(Yellow);
    Shape2.setBorderWidth(2);
    Shape2.move(11280, 18840, 975, 375);
    Shape4.setBorderColor(Green);
    Shape4.setBorderWidth(2);
    Shape6.setBorderColor(forms::colors::White);
    // Shape6 is the rectangle a "004" drag stretches out over Label4 (see Label4_MouseMove); style
    // 3 draws its border dotted.
    Shape6.setBorderStyle(3);
    // All four marks start hidden: showGuidedHelp shows three of them in guided mode, and a drag
    // shows Shape6.
    for (forms::Shape* s : {&Shape1, &Shape2, &Shape4, &Shape6}) s->setVisible(false);
    ImgLogo.setStretch(true);
    LblSuccess.setCaption("操作成功！");
    LblSuccess.setForeColor(Red);
    LblSuccess.setBackStyle(0);
    LblSuccess.setAutoSize(true);
    LblSuccess.setFont({"宋体", 72});
    LblSuccess.setVisible(false);
    LHelp.setBackStyle(1);
    LHelp.setBackColor(Yellow);
    LHelp.setForeColor(Red);
    LHelp.setAutoSize(true);
    LHelp.setFont({"宋体", 10.5, true});
    LHelp.setVisible(false);
    Text1.setMultiLine(true);
    Text1.setScrollBars(0);
    Text1.setVisible(false);
    Text2.setVisible(false);
    Text2.setText("新建文件夹");

    // The popup's entries in their menu order; loaded items join their array's element 0.
    wm100.visible = false;
    // Each array loads only element 0 here; Form_Load adds elements 1 to 10, and systemMenu shows
    // just the ones its menu block fills.
    wm100.items.push_back(&sVtrlMain1);
    sVtrlSub1.load(0);
    sVtrlInde1.load(0);
    wm100.items.push_back(&sVtrlMain2);
    sVtrlSub2.load(0);
    sVtrlInde2.load(0);
    wm100.items.push_back(&sVtrlMain3);
    sVtrlSub3.load(0);
    sVtrlInde3.load(0);
    wm100.items.push_back(&sVtrlMain4);
    sVtrlSub4.load(0);
    wm100.items.push_back(&sVtrlMain5);
    sVtrlSub5.load(0);
    sVtrlInde4.load(0);

    // Timer2 runs one delayed layout and is disarmed when it fires; Timer3 checks once a second
    // for a step with code 8888.
    Timer2.setInterval(100);
    Timer2.setEnabled(false);
    Timer2.Tick = [this] { Timer2_Timer(); };
    Timer3.setInterval(1000);
    Timer3.setEnabled(false);
    Timer3.Tick = [this] { Timer3_Timer(); };
    LblXXK.bind([this](forms::Label& l, int i) { l.Click = [this, i] { LblXXK_Click(i); }; });
    lblMove.MouseDown = [this](int b, int s, int x, int y) { lblMove_MouseDown(b, s, x, y); };
    Label1.MouseDown = [this](int b, int s, int x, int y) { Label1_MouseDown(b, s, x, y); };
    Label1.MouseUp = [this](int b, int s, int x, int y) { Label1_MouseUp(b, s, x, y); };
    Label1.MouseMove = [this](int b, int s, int x, int y) { Label1_MouseMove(b, s, x, y); };
    Label1.DblClick = [this] { Label1_DblClick(); };
    Label4.MouseDown = [this](int b, int s, int x, int y) { Label4_MouseDown(b, s, x, y); };
    Label4.MouseMove = [this](int b, int s, int x, int y) { Label4_MouseMove(b, s, x, y); };
    Label4.MouseUp = [this](int b, int s, int x, int y) { Label4_MouseUp(b, s, x, y); };
    Image5.MouseMove = [this](int b, int s, int x, int y) { Image5_MouseMove(b, s, x, y); };
    Image5.MouseUp = [this](int b, int s, int x, int y) { Image5_MouseUp(b, s, x, y); };
    Text1.Change = [this] { Text1_Change(); };
    Text1.GotFocus = [this] { Text1_GotFocus(); };
    // Only keys that went down in Text1 itself are remembered, so Text1_KeyUp ignores a release
    // whose press belonged to an earlier step or to the window.
    Text1.KeyDown = [this](int& k, int) {
        text1KeysDown_.insert(k);
        formKeyDown_ = false;
    };
    // A key that went down on the window belongs to the step it completed, not to the box
    // the next step shows.
    Text1.KeyPress = [this](int& ascii) {
        if (formKeyDown_) ascii = 0;
    };
    Text1.KeyUp = [this](int& k, int s) {
        formKeyDown_ = false;
        Text1_KeyUp(k, s);
    };
    Text2.Change = [this] { Text2_Change(); };
    // A Change raised during a layout arms this timer instead of testing the answer at once. It
    // disarms itself before it tests, so each arming tests only once, after the layout has
    // finished.
    laidOutMatch_.setInterval(1);
    laidOutMatch_.setEnabled(false);
    laidOutMatch_.Tick = [this] {
        laidOutMatch_.setEnabled(false);
        if (Text2.visible()) Text2_Change();
        else Text1_Change();
    };

    LMenu.bind([this](forms::Label& l, int i) {
        l.MouseMove = [this, i](int b, int s, int x, int y) { LMenu_MouseMove(i, b, s, x, y); };
        l.Click = [this, i] { LMenu_Click(i); };
    });
    LMBack.bind([this](forms::Label& l, int i) { l.Click = [this, i] { LMBack_Click(i); }; });
    for (forms::Image* im : {&Image1, &Image2, &Image3, &Image4}) im->Click = [this] { Form_Click(); };
    sVtrlSub1.onClick = [this](int i) { sVtrlSub1_Click(i); };
    sVtrlSub2.onClick = [this](int i) { sVtrlSub2_Click(i); };
    sVtrlSub3.onClick = [this](int i) { sVtrlSub3_Click(i); };
    sVtrlSub4.onClick = [this](int i) { sVtrlSub4_Click(i); };
    sVtrlSub5.onClick = [this](int i) { sVtrlSub5_Click(i); };
    sVtrlInde1.onClick = [this](int i) { sVtrlInde1_Click(i); };
    sVtrlInde2.onClick = [this](int i) { sVtrlInde2_Click(i); };
    sVtrlInde3.onClick = [this](int i) { sVtrlInde3_Click(i); };
    sVtrlInde4.onClick = [this](int i) { sVtrlInde4_Click(i); };
}

// Design coordinates scaled to the screen through the program's factors.
int FrmMain::sx(double v) const { return p_.sx(v); }
int FrmMain::sy(double v) const { return p_.sy(v); }

// An armed Timer2 means a layout is still to come, so input would otherwise be tested against the
// step being left.
bool FrmMain::inputBlocked() const { return Timer2.timerEnabled() || p_.g.DemoRunning; }

// Compares the design height of 650 scaled by ScaleY with the screen height divided by 15, which
// the drag strip's comment treats as pixels. With ScaleY 1, a 768-pixel screen counts as large
// (650 < 768); a screen of exactly 650 does not.
bool FrmMain::largeScreen() const {
    return 650 * p_.g.ScaleY < rt().host().screenSize().height / 15.0;
}

void FrmMain::dockPanel() {
    FrmTm& tm = p_.frmTm();
    // Puts the panel's bottom-right corner on this window's bottom-right corner.
    tm.moveTo(left() + width() - tm.width(), top() + height() - tm.height());
}

// ---- frame ----

void FrmMain::Form_Load() {
    // Each part of the load runs in its own on(...), so the remaining parts still run when one of
    // them fails.
    forms::OnError on;
    Shared& g = p_.g;
    on([&] { setIcon(p_.SkinPicture("l62011")); });
    on([&] {
        // Where the window goes back to when a small screen's maximised window is restored:
        // the design area, from the screen's corner.
        move(0, 0, sx(12000), sy(9000));
        // State 2 maximises the window; a large screen changes it back to normal and centres it
        // just below.
        setWindowState(2);
    });
    on([&] {
        if (!largeScreen()) return;
        setWindowState(0);
        const forms::Size screen = rt().host().screenSize();
        const int w = sx(12000), h = sy(9000);
        move((screen.width - w) / 2, (screen.height - h) / 2, w, h);
    });
    on([&] { dockPanel(); });
    on([&] { Label1.setCaption(""); });
    on([&] {
        ImgLogo.move(sx(9210), sy(8700), sx(1165), sy(225));
        ImgLogo.setPicture(p_.SkinPicture("l62009"));
    });
    // Every question's resume step starts at 1.
    for (int i = 1; i <= 40; ++i) g.ResumeStep[static_cast<std::size_t>(i)] = 1;
    // Elements 1 to 10 join the element 0 the constructor loaded, so each array can hold up to
    // eleven items.
    for (forms::MenuArray* a : {&sVtrlInde1, &sVtrlInde2, &sVtrlInde3, &sVtrlInde4, &sVtrlSub1, &sVtrlSub2,
                                &sVtrlSub3, &sVtrlSub4, &sVtrlSub5})
        for (int i = 1; i <= 10; ++i) a->load(i);
    for (int i = 0; i <= 10; ++i) {
        // Title fonts and bar widths follow the screen scale, so the bar keeps its proportions on
        // every screen.
        on([&] { LMenu(i).setFontSize(9 * g.ScaleX); });
        on([&] { LMBack(i).setWidth(sx(870)); });
    }
    on([&] { lblMove.move(sx(1440), 0, sx(9495), sy(375)); });
    on([&] {
        LblSuccess.setFontSize(72 * g.ScaleX);
        LblSuccess.moveTo(sx(2640), sy(3840));
        LblSuccess.setVisible(false);
    });
}

void FrmMain::lblMove_MouseDown(int Button, int, int, int) {
    // Unlike the load's test, a screen exactly 650 pixels high still drags.
    if (650 * p_.g.ScaleY > rt().host().screenSize().height / 15.0) return;
    // A left press drags the whole window, and the panel is docked again afterwards so that it
    // stays at the window's corner.
    if (Button == forms::buttons::Left) beginDrag();
    dockPanel();
}

// Closes the menu bar's highlight: every title goes back to the button text colour and every bar
// is hidden.
void FrmMain::Form_Click() {
    for (int i = 0; i <= 10; ++i) {
        LMenu(i).setForeColor(forms::colors::ButtonText);
        LMBack(i).setVisible(false);
    }
}

// ---- layout ----

FrmMain::ReportsHeld::~ReportsHeld() {
    // A hold that was already released has given up its depth once; counting it again here would
    // end the outer hold too early.
    if (released_) return;
    // Unwinding (the program ends): what was held goes with it.
    if (--m_.holdDepth_ == 0) m_.heldFaults_.clear();
}

void FrmMain::ReportsHeld::release() {
    if (released_) return;
    released_ = true;
    // An inner hold only lowers the depth; only the outermost release sends what was held.
    if (--m_.holdDepth_ > 0) return;
    // A report's wait may lay out another step, which holds and sends its own faults.
    const std::vector<Fault> faults = std::move(m_.heldFaults_);
    m_.heldFaults_.clear();
    Program& p = m_.p_;
    // The faults go out in the order they were held.
    for (const Fault& f : faults) p.reportFault(f.tag, f.error);
}

forms::OnError FrmMain::heldReporting(const std::string& tag) {
    return forms::OnError(tag, [this](const std::string& t, const platform::VbError& e) {
        // A bad record tends to fail in several fields at once, and again at every pointer move.
        if (!faultTags_.insert(t).second) return;
        if (holdDepth_ > 0) heldFaults_.push_back({t, e});
        else p_.reportFault(t, e);
    });
}

void FrmMain::setData() {
    // The whole layout runs inside a hold, so its faults are reported only after the window has
    // been completely laid out.
    holdingReports([this] { layOut(); });
}

steps::StepScreen FrmMain::screen() {
    return {*this, {&Image1, &Image2, &Image3, &Image4, &Image5}, Label1, Shape1, Text1, Text2, LHelp, LMenu,
            LMBack, Label4, Shape4, MenuBarX, MenuBarY, StepCode, hint_, SnapX, SnapY};
}

void FrmMain::layOut() {
    struct LayingOut {
        bool& flag;
        bool was;
        ~LayingOut() { flag = was; }
    } layingOut{layingOut_, layingOut_};
    layingOut_ = true;
    // A new step starts with no reported tags and no keys recorded as pressed in Text1.
    faultTags_.clear();
    text1KeysDown_.clear();
    forms::OnError on = heldReporting("setData");
    Shared& g = p_.g;
    // The question number is clamped to 0..500 before it indexes the per-question arrays.
    const auto q = static_cast<std::size_t>(std::clamp<int>(g.CurrentQuestion, 0, 500));
    steps::StepScreen s = screen();
    steps::StepLayout layout(p_, s, on);

    LblSuccess.setVisible(false);
    on([&] {
        p_.frmTm().setTopmost(true);
        if (visible()) show();
    });
    layout.setBoxFonts();
    // The order matters: readStep replaces step_ and resets StepCode, beginStep clears the
    // pictures on a first step, and only then does the layout run. StepCode reaches the layout
    // through screen(), so Timer3 is armed only after the layout has set it.
    readStep(q, on);
    beginStep(q, on);
    const steps::StepRecord& r = step_;
    steps::LayoutRules rules;
    rules.clearBeforeLoading = true;
    rules.pictureIds = &g.QuestionPictures[q];
    layout.layOut(r, rules);
    placeBackButton(on);
    showGuidedHelp();
    Timer3.setEnabled(StepCode == 8888);
    // A "9999" step ends its question, which counts as done as soon as that step shows.
    if (r.code == "9999") completeQuestion(q, on);
    showTypingStep(layout, on);
}

void FrmMain::readStep(std::size_t q, forms::OnError& on) {
    Shared& g = p_.g;
    on([&] {
        const long lineNo = static_cast<long>(g.FirstStepLine[q]) + g.CurrentStep - 1;
        if (auto line = steps::numberedLine(g.StepsFilePath, lineNo)) g.StepLine = *line;
    });
    // From here on the window works on what it laid out: the old step can no longer be
    // completed, whatever else fails below.
    record_ = g.StepLine;
    StepCode = 0;
    cursorPath_.clear();
    cursor_.reset();
    on([&] {
        // A short record is padded with '0' characters to RecordLength (the length is counted in
        // characters, not bytes), so StepRecord still gets every field; the fault is still
        // reported.
        if (static_cast<int>(platform::charCount(record_)) < steps::RecordLength) {
            record_ += std::string(steps::RecordLength - platform::charCount(record_), '0');
            throw platform::VbError(5, "Step record shorter than 196 characters");
        }
    });
    step_ = steps::StepRecord(record_);
}

void FrmMain::beginStep(std::size_t q, forms::OnError& on) {
    Shared& g = p_.g;
    on([&] {
        // Shrinks the drag rectangle back to a point for the new step.
        Shape6.setWidth(1);
        Shape6.setHeight(1);
    });
    // The pictures are cleared only when a question starts; later steps replace only what their
    // layout loads.
    if (g.CurrentStep == 1)
        for (forms::Image* im : {&Image1, &Image2, &Image3, &Image4, &Image5}) im->setPicture(nullptr);
    // Remembers which step the question was left at.
    g.ResumeStep[q] = g.CurrentStep;
}

void FrmMain::placeBackButton(forms::OnError& on) {
    const steps::StepRecord& r = step_;
    on([&] {
        // Without a back button, BackStepCode becomes "NONO" and LblXXK(0) shrinks to 1 by 1 in
        // place, so there is next to nothing left to click.
        if (!r.hasBackButton()) {
            BackStepCode = "NONO";
            LblXXK(0).move(LblXXK(0).left(), LblXXK(0).top(), 1, 1);
            return;
        }
        BackStepCode = r.backStep;
        // Otherwise the button goes to the step's snap point at a design size of 1095 by 285.
        LblXXK(0).move(sx(r.snapX.int16()), sy(r.snapY.int16()), sx(1095), sy(285));
    });
}

void FrmMain::showGuidedHelp() {
    // Only mode 1 shows the help text and its marks; every other mode hides them.
    const bool guided = p_.g.InteractionMode == 1;
    for (forms::Control* c : std::initializer_list<forms::Control*>{&LHelp, &Shape1, &Shape2, &Shape4})
        c->setVisible(guided);
}

void FrmMain::completeQuestion(std::size_t q, forms::OnError& on) {
    Shared& g = p_.g;
    on([&] { markQuestionDone(q); });
    Shape1.setVisible(false);
    // Mode 3 shows no success label and leaves LHelp as it was.
    if (g.InteractionMode != 3) {
        LblSuccess.setVisible(true);
        LHelp.setVisible(false);
    }
    on([&] {
        std::string list = "未完成的题目";
        // Questions whose state is below 4 have not been done yet, so the panel lists them by
        // number.
        for (int i = 1; i <= std::min<int>(g.QuestionCount, 500); ++i)
            if (g.QuestionState[static_cast<std::size_t>(i)] < 4) list += " " + std::to_string(i);
        FrmTm& tm = p_.frmTm();
        tm.LblUnit.setCaption(list);
        std::string title = tm.LblBiao.caption();
        const std::string from = "(未完成)", to = "(已完成)";
        // The search starts again after the text just put in, so a replacement is never matched a
        // second time.
        for (std::size_t at = title.find(from); at != std::string::npos; at = title.find(from, at + to.size()))
            title.replace(at, from.size(), to);
        tm.LblBiao.setCaption(title);
    });
}

void FrmMain::showTypingStep(steps::StepLayout& layout, forms::OnError& on) {
    layout.showTypingStep(step_);
    // A "0021" step selects all of Text2's text, so that what the learner types replaces it.
    if (step_.code != "0021") return;
    on([&] {
        if (effectivelyVisible()) Text2.setFocus();
        Text2.setSelStart(0);
        Text2.setSelLength(static_cast<int>(platform::charCount(Text2.text())));
    });
}

void FrmMain::Timer2_Timer() {
    struct Disarm {
        forms::Timer& t;
        ~Disarm() { t.setEnabled(false); }
    } disarm{Timer2};
    setData();
}

// ---- step advance ----

void FrmMain::doNext() {
    forms::OnError on;
    on([&] {
        // A 99xx step closes any menu that is open before the step moves on.
        if (StepCode / 1000 == 99) Form_Click();
    });
    Shared& g = p_.g;
    on([&] {
        // Any step other than the last moves on by one and lays out again. At "9999" the question
        // is only marked done, and the window stays on that step.
        if (step_.code != "9999") {
            g.CurrentStep = platform::cint(g.CurrentStep + 1.0);
            setData();
            return;
        }
        markQuestionDone(static_cast<std::size_t>(g.CurrentQuestion));
    });
}

void FrmMain::markQuestionDone(std::size_t q) {
    // Adding 4 flags the question as done, and only once. Favourites add 2 in prepareSession, so
    // states 0 to 3 mean not done; for example, a favourite goes from 2 to 6.
    auto& state = p_.g.QuestionState.at(q);
    if (state < 4) state = static_cast<std::int16_t>(state + 4);
}

void FrmMain::Timer3_Timer() {
    // Even while input is blocked, an 8888 step is left only after the layout in progress has
    // finished.
    if (inputBlocked()) return;
    if (StepCode == 8888) doNext();
}

void FrmMain::LblXXK_Click(int Index) {
    if (Index != 0) return;
    Shared& g = p_.g;
    int back = 1;
    // A back code of "Q" followed by a digit steps back by that digit; for example, "Q3" at step 5
    // gives step 2. A missing "Q" or a digit of 0 steps back by one.
    if (!BackStepCode.empty() && BackStepCode[0] == 'Q') {
        back = static_cast<int>(platform::val(platform::rightChars(BackStepCode, 1)));
        if (back == 0) back = 1;
    }
    // Never before the question's first step.
    g.CurrentStep = static_cast<std::int16_t>(std::max(1, g.CurrentStep - back));
    setData();
}

void FrmMain::GoStep(const std::string& cStep) {
    forms::OnError on;
    on([&] {
        // "0" leaves the step as it is.
        if (cStep == "0") return;
        int s = platform::cint(platform::val(cStep));
        // A text that is not a number names a step by letter from 10 on: "A" gives 10 and "C"
        // gives 12, and a text not found in the alphabet gives 9.
        if (s == 0) {
            const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            const std::size_t at = letters.find(cStep);
            s = (at == std::string::npos ? 0 : static_cast<int>(at) + 1) + 9;
        }
        Shared& g = p_.g;
        const auto q = static_cast<std::size_t>(g.CurrentQuestion);
        const int last = steps::questionStepCount(g.StepsFilePath, g.FirstStepLine.at(q));
        // Clamped to the question's own steps, 1 up to its step count.
        g.CurrentStep = static_cast<std::int16_t>(std::clamp(s, 1, last));
        setData();
    });
}

// ---- hot spot and keys ----

void FrmMain::Form_KeyDown(int& keyCode, int shift) {
    // Set first, so Text1's KeyPress drops a character whose key went down on the window.
    formKeyDown_ = true;
    if (inputBlocked() || Text1.visible() || Text2.visible()) return;
    int s = 0;
    // A 6xxx code holds the shift state in its hundreds digit and the key in its last two digits,
    // mapped by remapKey; for example, 6113 wants shift 1 and remapKey(13). For every other code s
    // stays 0, so the tests below all want no shift.
    if (StepCode / 1000 == 6) {
        s = (StepCode % 1000) / 100;
        const int k = steps::remapKey(StepCode % 100);
        if (keyCode == k && shift == s) doNext();
        if (shift == s && keyCode == 32 && StepCode == 6002) doNext();
    }
    // Codes 3420 and 3220 take Space, Enter or Escape, and code 2000 takes Space or Enter.
    if ((keyCode == 32 || keyCode == 13 || keyCode == 27) && shift == s && (StepCode == 3420 || StepCode == 3220))
        doNext();
    if ((keyCode == 32 || keyCode == 13) && shift == s && StepCode == 2000) doNext();
}

void FrmMain::Form_KeyUp(int&, int) { formKeyDown_ = false; }

void FrmMain::Label1_MouseDown(int Button, int Shift, int, int) {
    if (inputBlocked()) return;
    // A right press completes a code 3 or 2000 step.
    if (Button == 2 && (StepCode == 3 || StepCode == 2000)) doNext();
    // A 9xxx code holds the shift state in its hundreds digit and the button in its last two
    // digits; 9999 is left out because it ends the question.
    if (StepCode / 1000 == 9 && StepCode != 9999) {
        const int s = (StepCode % 1000) / 100, b = StepCode % 100;
        if (Button == b && Shift == s) doNext();
    }
    // A right press on a 3xxx or 4xxx step opens the popup for the menu in the hundreds digit; for
    // example, 3420 opens menu 4.
    if (Button == 2 && (StepCode / 1000 == 3 || StepCode / 1000 == 4)) {
        MenuNumber = static_cast<std::int16_t>((StepCode / 100) % 10);
        systemMenu();
        popupMenu(wm100);
    }
}

void FrmMain::Label1_MouseUp(int Button, int Shift, int, int) {
    if (inputBlocked()) return;
    // A plain left release completes code 1 and every code above 10000.
    if (Button == 1 && Shift == 0 && (StepCode == 1 || StepCode > 10000)) doNext();
}

void FrmMain::Label1_DblClick() {
    if (inputBlocked()) return;
    if (StepCode == 2) doNext();
}

void FrmMain::Label1_MouseMove(int, int, int, int) {
    if (inputBlocked()) return;
    holdingReports([this] {
        // A "0030" step completes on any move over the hot spot; the pointer is then set for
        // whichever step is showing.
        if (step_.code == "0030") doNext();
        applyPointer();
    });
}

void FrmMain::applyPointer() {
    const std::string code = step_.code;
    const std::string kind = step_.pointerKind;
    // Drag steps ("004" and "005" codes) and pointer kinds other than S and M leave the hot spot
    // with the default pointer.
    if (code.rfind("004", 0) == 0 || code.rfind("005", 0) == 0 || (kind != "S" && kind != "M")) {
        Label1.setMousePointer(0);
        return;
    }
    setStepPointer(Label1, true);
}

void FrmMain::setStepPointer(forms::Control& c, bool report) {
    const std::string number = step_.pointerNumber;
    // Kind "S" uses a standard pointer; otherwise the step's cursor file is used, and a cursor
    // that cannot be loaded falls back to the default pointer.
    if (step_.pointerKind == "S") {
        c.setMousePointer(steps::standardPointer(number));
    } else if (forms::PicturePtr cursor = stepCursor(number, report)) {
        c.setMouseIcon(cursor);
        c.setMousePointer(99);
    } else {
        c.setMousePointer(0);
    }
}

forms::PicturePtr FrmMain::stepCursor(const std::string& number, bool report) {
    const std::string path = platform::joinPath(p_.g.ProgramFolder, "ico" + number + ".CUR");
    // The load is cached by path, so moves of the pointer load the file once. A failed load leaves
    // cursor_ empty and is not tried again until the path changes; only a report of true reports
    // its fault.
    if (path != cursorPath_) {
        cursorPath_ = path;
        cursor_.reset();
        (report ? heldReporting("setData") : forms::OnError())([&] { cursor_ = p_.LoadPicture(path); });
    }
    return cursor_;
}

// ---- drags ----

namespace {

bool inside(float x, float y, const forms::Control& c) {
    const auto f = [](int v) { return static_cast<float>(v); };
    // Both edges count as inside, and the point is compared in the same coordinates as the
    // control's position.
    return f(c.left()) <= x && x <= f(c.left() + c.width()) && f(c.top()) <= y && y <= f(c.top() + c.height());
}

}  // namespace

void FrmMain::Label4_MouseDown(int Button, int Shift, int X, int Y) {
    if (inputBlocked()) return;
    const std::string c = step_.dragFamily;
    const int d = static_cast<int>(step_.dragShift.value());
    // Unless the step's click lock is "EE", a step whose work-area click is "0" completes on a
    // plain left press.
    if (step_.clickLock != "EE" && Button == 1 && step_.workAreaClick == "0") {
        doNext();
        return;
    }
    // A "004" drag with the wanted shift starts a 15-by-15 rectangle at the press point, in the
    // window's coordinates (Label4's position plus the offset).
    if (c == "004" && Shift == d) {
        Shape6.setWidth(15);
        Shape6.setHeight(15);
        Shape6.setVisible(true);
        dragStartX_ = Label4.left() + X;
        dragStartY_ = Label4.top() + Y;
    }
    if ((c == "004" || c == "005") && Shift == d) dragging_ = true;
}

void FrmMain::Label4_MouseMove(int, int Shift, int X, int Y) {
    if (inputBlocked()) return;
    const std::string c = step_.dragFamily;
    const int d = static_cast<int>(step_.dragShift.value());
    if (c == "004" && Shift == d) {
        if (!Shape6.visible()) return;
        // The rectangle stays anchored at the start point, and its size is the distance moved
        // along each axis.
        Shape6.move(dragStartX_, dragStartY_, std::abs(Label4.left() + X - dragStartX_),
                    std::abs(Label4.top() + Y - dragStartY_));
    }
    // Only while a drag is under way does Label4 show the step's pointer; drags ask for no fault
    // report.
    if ((c == "004" || c == "005") && Shift == d && dragging_) setStepPointer(Label4, false);
}

void FrmMain::Label4_MouseUp(int, int Shift, int X, int Y) {
    if (inputBlocked()) return;
    const std::string c = step_.dragFamily;
    const int d = static_cast<int>(step_.dragShift.value());
    // The release point in the window's coordinates, which is what inside compares against Label1.
    const float px = static_cast<float>(Label4.left()) + static_cast<float>(X);
    const float py = static_cast<float>(Label4.top()) + static_cast<float>(Y);
    if (c == "004" && Shift == d) {
        const bool shown = Shape6.visible();
        Shape6.setWidth(15);
        Shape6.setHeight(15);
        // A "004" drag completes only if its rectangle was shown and the release falls inside the
        // hot spot.
        if (shown && inside(px, py, Label1)) doNext();
        Shape6.setVisible(false);
        dragging_ = false;
        Label4.setMousePointer(0);
    }
    if (c == "005" && Shift == d) {
        dragging_ = false;
        // A "005" drag completes on a release inside the hot spot while Label4 still shows a
        // non-default pointer, which the moves of the drag set.
        if (inside(px, py, Label1) && Label4.mousePointer() != 0) doNext();
        Label4.setMousePointer(0);
    }
}

void FrmMain::Image5_MouseMove(int Button, int, int X, int Y) {
    if (inputBlocked() || Button != 1) return;
    // The picture follows half of the pointer's offset on each move, rounded, along the axes the
    // code allows: 8001 and 8002 horizontal, 8003 and 8004 vertical, 8006 to 8009 both.
    const auto half = [](int v) { return static_cast<int>(std::lround(v / 2.0)); };
    if (StepCode == 8001 || StepCode == 8002) Image5.setLeft(Image5.left() + half(X));
    if (StepCode == 8003 || StepCode == 8004) Image5.setTop(Image5.top() + half(Y));
    if (StepCode >= 8006 && StepCode <= 8009) {
        Image5.setLeft(Image5.left() + half(X));
        Image5.setTop(Image5.top() + half(Y));
    }
}

void FrmMain::Image5_MouseUp(int, int, int, int) {
    if (inputBlocked()) return;
    // Each code in turn against the step now on screen: a completed drop lays out the next
    // step, whose own code is then tested with the same release.
    for (const int code : {8001, 8002, 8003, 8004, 8006, 8007, 8008, 8009}) {
        if (StepCode != code) continue;
        const int toX = sx(SnapX), toY = sy(SnapY);
        const int x = Image5.left(), y = Image5.top();
        // The picture is compared with the scaled snap point; for example, 8001 wants the picture
        // at or left of it, and 8006 wants it both at or below and at or left.
        const bool leftOk = x <= toX, rightOk = x >= toX, upOk = y <= toY, downOk = y >= toY;
        bool ok = false;
        switch (code) {
            case 8001: ok = leftOk; break;
            case 8002: ok = rightOk; break;
            case 8003: ok = upOk; break;
            case 8004: ok = downOk; break;
            case 8006: ok = downOk && leftOk; break;
            case 8007: ok = downOk && rightOk; break;
            case 8008: ok = upOk && leftOk; break;
            default: ok = upOk && rightOk; break;
        }
        const bool horizontal = code != 8003 && code != 8004;
        const bool vertical = code != 8001 && code != 8002;
        // A drop that reaches the point snaps onto it on the code's axes before moving on; any
        // other drop goes back to the position the step laid the picture out at.
        if (ok) {
            if (vertical) Image5.setTop(toY);
            if (horizontal) Image5.setLeft(toX);
            doNext();
        } else {
            if (vertical) Image5.setTop(sy(step_.images[4].top.int16()));
            if (horizontal) Image5.setLeft(sx(step_.images[4].left.int16()));
        }
    }
}

// ---- command line ----

namespace {

std::string comparisonForm(const std::string& s) {
    // Answers are compared with surrounding spaces trimmed and in lower case.
    return platform::lowerCase(platform::trimSpaces(s));
}

bool matches(const std::string& a, const std::string& b) { return comparisonForm(a) == comparisonForm(b); }

struct Alternatives {
    std::string a1, a2;
    bool either(const std::string& t) const { return matches(t, a1) || matches(t, a2); }
};

Alternatives alternatives(const std::string& answer) {
    const std::size_t bar = answer.find('|');
    // An answer of the form "a|b" accepts either side of its first bar; for example, "dir|dir /w"
    // accepts "dir" or "dir /w". Without a bar both alternatives are the whole answer.
    if (bar == std::string::npos) return {answer, answer};
    return {answer.substr(0, bar), answer.substr(bar + 1)};
}

}  // namespace

std::optional<std::string> FrmMain::expectedAnswer() {
    const steps::TextNumber number = step_.answerText;
    // A step with no answer number expects the empty answer.
    if (number.none()) return std::string();
    std::optional<std::string> line;
    const bool read = heldReporting("Text1")([&] {
        line = steps::numberedLine(p_.g.TextsFilePath, number.int16());
        // A line past the end of the texts file counts as a read fault (62); no answer is then
        // returned, so nothing typed can match.
        if (!line) throw platform::VbError(62, "Input past end of file");
    });
    if (!read || !line) return std::nullopt;
    return steps::textOf(*line);
}

void FrmMain::Text1_GotFocus() {
    // The keyboard layout changes only when the input method is on and a layout has been chosen.
    if (!p_.g.UseInputMethod || p_.g.ChosenKeyboardLayout.empty()) return;
    p_.keyboard().activate(p_.g.ChosenKeyboardLayout);
}

void FrmMain::Text1_Change() {
    if (layingOut_) {
        laidOutMatch_.setEnabled(true);
        return;
    }
    // Only a "0020" step tests its answer on every change; other typing steps wait for Space or
    // Enter in Text1_KeyUp.
    if (inputBlocked() || step_.code != "0020") return;
    holdingReports([this] {
        const std::optional<std::string> answer = expectedAnswer();
        if (answer && alternatives(*answer).either(Text1.text())) doNext();
    });
}

void FrmMain::Text1_KeyUp(int KeyCode, int) {
    // Keys roll: the last letter of an answer often comes up after the Enter went down.
    const bool wentDownHere = text1KeysDown_.erase(KeyCode) > 0;
    if (!wentDownHere || inputBlocked() || step_.code == "0020") return;
    // Only Space and Enter submit. A wrong answer submitted with Enter clears the box; one
    // submitted with Space leaves the text in place.
    if (KeyCode != 32 && KeyCode != 13) return;
    holdingReports([&] {
        if (typedAnswerMatches(expectedAnswer())) doNext();
        else if (KeyCode == 13) Text1.setText("");
    });
}

bool FrmMain::typedAnswerMatches(const std::optional<std::string>& answer) const {
    if (!answer) return false;
    const Alternatives a = alternatives(*answer);
    const std::string t = Text1.text();
    std::string printable, unbroken;
    // Three forms are tried: only the printable ASCII characters (codes 33 to 126, so spaces and
    // non-ASCII characters drop out), the text as typed, and the text with its line breaks
    // removed. For example, "di r\r\n" gives the printable form "dir".
    for (const char32_t ch : platform::toU32(t)) {
        const int code = platform::ansiCode(ch);
        if (code > 32 && code < 127) printable += static_cast<char>(code);
        if (ch != U'\r' && ch != U'\n') unbroken += platform::fromU32(std::u32string(1, ch));
    }
    return a.either(printable) || a.either(t) || a.either(unbroken);
}

void FrmMain::Text2_Change() {
    if (layingOut_) {
        laidOutMatch_.setEnabled(true);
        return;
    }
    if (inputBlocked() || !Text2.visible()) return;
    holdingReports([this] {
        const std::optional<std::string> answer = expectedAnswer();
        // Text2 has to match the whole answer, with no "|" alternatives.
        if (answer && matches(Text2.text(), *answer)) doNext();
    });
}

// ---- menus ----

void FrmMain::LMenu_MouseMove(int Index, int, int, int, int) {
    // Clears every highlight first, so only the title under the pointer stays highlighted.
    Form_Click();
    LMenu(Index).setForeColor(HighlightText);
    LMBack(Index).setVisible(true);
}

void FrmMain::LMenu_Click(int Index) {
    // Menus are numbered from 1, and the popup opens right under the title's bar.
    MenuNumber = static_cast<std::int16_t>(Index + 1);
    systemMenu();
    const forms::Label& box = LMBack(Index);
    popupMenu(wm100, box.left(), box.top() + box.height());
}

void FrmMain::LMBack_Click(int Index) { LMenu_Click(Index); }

void FrmMain::systemMenu() {
    // The arrays in menu order, as menus::ItemArrays numbers them; the submenus' titles in the same order.
    forms::MenuArray* const arrays[menus::ItemArrays.size()] = {&sVtrlSub1, &sVtrlInde1, &sVtrlSub2,
                                                                &sVtrlInde2, &sVtrlSub3, &sVtrlInde3,
                                                                &sVtrlSub4, &sVtrlSub5, &sVtrlInde4};
    forms::MenuItem* const titles[5] = {&sVtrlMain1, &sVtrlMain2, &sVtrlMain3, &sVtrlMain4, &sVtrlMain5};
    // Everything starts hidden; only what the step's menu block fills is shown again.
    for (forms::MenuArray* a : arrays)
        for (forms::MenuItem* it : a->items()) it->visible = false;
    for (forms::MenuItem* t : titles) t->visible = false;

    // When the step and menu have no block, every line stays empty.
    std::vector<std::string> block(menus::BlockLines);
    if (const auto first = menus::blockFirstLine(StepCode, MenuNumber)) {
        try {
            block = menus::readBlock(platform::joinPath(p_.g.ProgramFolder, "sMenu.sys"), *first);
        } catch (const platform::VbError&) {
            return;  // without its file the menu shows nothing, so nothing can be chosen
        }
    }
    const auto fill = [](forms::MenuArray& a, const std::string& line) {
        const std::vector<std::string> texts = menus::splitItems(line);
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // Texts beyond the items that were loaded are dropped.
            if (!a.exists(static_cast<int>(k))) continue;
            forms::MenuItem& it = a(static_cast<int>(k));
            it.caption = texts[k];
            it.visible = true;
        }
    };
    // Only submenu arrays take a title, in the order the titles are listed here.
    forms::MenuItem* const* title = titles;
    for (std::size_t k = 0; k < menus::ItemArrays.size(); ++k) {
        const menus::ItemArray at = menus::ItemArrays[k];
        const std::string& line = block[static_cast<std::size_t>(at.line)];
        if (at.submenu) {
            // "0" in place of its title: the submenu is not there, whatever its item line holds.
            forms::MenuItem& t = **title++;
            const std::string& caption = block[static_cast<std::size_t>(at.line - 1)];
            if (caption == "0") continue;
            t.caption = caption;
            t.visible = true;
        } else if (line == "0") {
            continue;
        }
        fill(*arrays[k], line);
    }
}

void FrmMain::menuItemChosen(int arrayNumber, int Index) {
    if (inputBlocked()) return;
    // The array number is its position in systemMenu's list, counting from 1 (sVtrlSub1 is 1,
    // sVtrlInde4 is 9).
    if (menus::itemCompletes(StepCode, MenuNumber, arrayNumber, Index)) doNext();
}

void FrmMain::sVtrlSub1_Click(int Index) { menuItemChosen(1, Index); }
void FrmMain::sVtrlInde1_Click(int Index) { menuItemChosen(2, Index); }
void FrmMain::sVtrlSub2_Click(int Index) { menuItemChosen(3, Index); }
void FrmMain::sVtrlInde2_Click(int Index) { menuItemChosen(4, Index); }
void FrmMain::sVtrlSub3_Click(int Index) { menuItemChosen(5, Index); }
void FrmMain::sVtrlInde3_Click(int Index) { menuItemChosen(6, Index); }
void FrmMain::sVtrlSub4_Click(int Index) { menuItemChosen(7, Index); }
void FrmMain::sVtrlSub5_Click(int Index) { menuItemChosen(8, Index); }
void FrmMain::sVtrlInde4_Click(int Index) { menuItemChosen(9, Index); }

// A session ends through its panel only; a close by the window manager would leave the panel
// over nothing.
void FrmMain::Form_QueryUnload(int& cancel, int unloadMode) {
    // Unload mode 0 is a close from the window's control menu, and it is refused only while the
    // panel is loaded.
    if (unloadMode == 0 && p_.loadedFrmTm()) cancel = 1;
}

}  // namespace qz
