/*
 * Plays a question's steps on an imitation window, one step at a time, with a gliding pointer. The
 * constructor loads the control arrays, hides the menu panels, stacks the controls and binds the
 * timers. Form_Load sizes and places the window, then setData lays out the first step. Control for
 * each step runs setData (read the line, lay it out) → MuBiaoWei (pick TargetX/TargetY, start
 * Timer2) → Timer2 ticks until arrived → arrival, which branches on the step code. From arrival,
 * control goes to doNext, to typing on Timer1, to a drag, to the picture mover on Timer3 or to the
 * menus. doNext advances through advanceOnce. The 9999 line, Enter, Space, Esc or a double click
 * starts TimEnd, which unloads the window and hands control back. The timers share PointerX/Y,
 * TargetX/Y, StepX/Y and BlinkCount.
 */
#include "demo/frmYanShi.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <vector>

#include "app/program.h"
#include "demo/pointer_motion.h"
#include "forms/on_error.h"
#include "platform/files.h"
#include "platform/legacy_text.h"
#include "platform/numbers.h"
#include "platform/vb_error.h"
#include "session/FrmTm.h"
#include "simwindow/FrmMain.h"
#include "simwindow/step_layout.h"
#include "simwindow/step_record.h"

namespace qz {

namespace {

using forms::colors::Red;
using forms::colors::Yellow;
using forms::colors::Green;
constexpr forms::Color LightYellow = 0xC0FFFF;
using forms::colors::Highlight;
// Shape4's Left is set to this value once a step's first phase is over, and arrival and Timer2
// test for it. The arrow's lines are also moved to this x to take them out of view while the
// cursor picture stands in for them.
constexpr int Parked = -100;

// rfind starting at position 0 can only match at the front, so this is a prefix test; an empty
// prefix always matches.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
// Tests only the first character against the set; an empty code never matches.
bool startsWithAny(const std::string& s, const char* chars) {
    return !s.empty() && std::string(chars).find(s[0]) != std::string::npos;
}
// With no bar, find gives npos and substr keeps the whole string.
std::string beforeBar(const std::string& s) { return s.substr(0, s.find('|')); }
// Steps whose action is at the hot spot itself (clicks and a hover): the pointer goes there, and
// its arrival is the step done.
bool actsOnHotSpot(const std::string& c) {
    // Exact matches only. MuBiaoWei aims these at Label1, and arrival advances on them at once.
    return c == "0001" || c == "0002" || c == "2000" || c == "0003" || c == "0030";
}

// A 32-bit sum; one outside -2147483648..2147483647 raises error 6 (overflow).
std::int32_t addLong(std::int32_t a, std::int32_t b) {
    // Widened to 64 bits before adding, so the sum itself cannot wrap. Example: 2147483000 + 1000
    // = 2147484000, which is above the maximum and throws error 6.
    const std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<std::int32_t>::max() || s < std::numeric_limits<std::int32_t>::min())
        throw platform::VbError(6, "Overflow");
    return static_cast<std::int32_t>(s);
}

// The drawn arrow, in design twips from the pointer point.
struct ArrowLine {
    // Offsets are added to PointerX/PointerY after scaling by ScaleX/ScaleY in pointMove.
    int x1, y1, x2, y2;
};
// Seven outline strokes go to LPoint(0)–(6). pointMove draws LPoint(7) itself, joining the end of
// stroke 2 to the start of stroke 6.
constexpr ArrowLine Outline[7] = {{60, 0, 60, 240},    {60, 240, 120, 180},  {120, 180, 180, 300},
                                  {150, 150, 225, 285}, {165, 150, 240, 150}, {60, -15, 240, 165},
                                  {195, 300, 225, 270}};
// Six fill strokes go to LPoinB(0)–(5), which the constructor makes white and 2 wide.
constexpr ArrowLine Fill[6] = {{75, 15, 75, 210},     {105, 45, 105, 180},  {135, 75, 135, 150},
                               {165, 105, 165, 135}, {195, 120, 195, 135}, {135, 165, 210, 285}};

}  // namespace

frmYanShi::frmYanShi(Program& p)
    : forms::Form(p.rt, "frmYanShi"),
      ImgLogo(this, "ImgLogo"),
      Image1(this, "Image1"),
      Image2(this, "Image2"),
      Image3(this, "Image3"),
      Image4(this, "Image4"),
      Image5(this, "Image5"),
      Label1(this, "Label1"),
      Shape1(this, "Shape1"),
      Label4(this, "Label4"),
      Shape4(this, "Shape4"),
      Shape5(this, "Shape5"),
      Shape6(this, "Shape6"),
      Text1(this, "Text1"),
      Text2(this, "Text2"),
      LHelp(this, "LHelp"),
      LMenu(this, "LMenu"),
      LMBack(this, "LMBack"),
      ImgICO(this, "ImgICO"),
      LPoint(this, "LPoint"),
      LPoinB(this, "LPoinB"),
      LRightMMenu(this, "LRightMMenu"),
      ShapeRMain(this, "ShapeRMain"),
      LRMJL(this, "LRMJL"),
      ImgJLSanjiao(this, "ImgJLSanjiao"),
      LRM2(this, "LRM2"),
      LRM4(this, "LRM4"),
      LRM6(this, "LRM6"),
      LRM9(this, "LRM9"),
      LRFGX(this, "LRFGX"),
      LRightSub(this, "LRightSub"),
      ShapeRSUB(this, "ShapeRSUB"),
      LRS(this, "LRS"),
      LRSFgx(this, "LRSFgx"),
      Timer1(this, "Timer1"),
      Timer2(this, "Timer2"),
      Timer3(this, "Timer3"),
      Timer5(this, "Timer5"),
      TimerRM(this, "TimerRM"),
      TimerRS(this, "TimerRS"),
      TimEnd(this, "TimEnd"),
      p_(p) {
    setFormBorderStyle(0);
    setBackColor(forms::colors::Black);
    setShowInTaskbar(false);
    // The end keys must reach the window whatever holds the focus.
    setKeyPreview(true);

    // One caption for each of LMenu(0)–(10); indexes 6 to 10 all get the same caption.
    const char* const designTitles[11] = {"文件(&F)", "编辑(&E)", "查看(&V)", "收藏(&A)", "工具(&T)", "帮助(&H)",
                                          "工具(&T)", "工具(&T)", "工具(&T)", "工具(&T)", "工具(&T)"};
    for (int i = 0; i <= 10; ++i) {
        // LMBack(i) is the highlight behind title i. It starts hidden, and CSH hides it again
        // before every layout.
        forms::Label& back = LMBack.load(i);
        back.setBackStyle(1);
        back.setBackColor(Highlight);
        back.setCaption("");
        back.setVisible(false);
        forms::Label& title = LMenu.load(i);
        title.setBackStyle(0);
        title.setAutoSize(true);
        title.setCaption(designTitles[i]);
        title.setVisible(false);
    }
    for (int i = 0; i <= 7; ++i) LPoint.load(i).setBorderColor(forms::colors::WindowText);
    for (int i = 0; i <= 5; ++i) {
        forms::Line& l = LPoinB.load(i);
        l.setBorderColor(forms::colors::White);
        l.setBorderWidth(2);
    }
    // Only indexes 1, 3, 5, 7 and 8 are loaded. CSH and the stacking loop below use the same set,
    // so any other index would name an element never loaded.
    for (int i : {1, 3, 5, 7, 8}) {
        LRMJL.load(i).setVisible(false);
        ImgJLSanjiao.load(i).setVisible(false);
    }
    for (int i = 0; i <= 9; ++i) {
        for (auto* a : {&LRM2, &LRM4, &LRM6, &LRM9, &LRS}) a->load(i).setVisible(false);
        LRFGX.load(i).setVisible(false);
    }
    for (int i = 0; i <= 5; ++i) LRSFgx.load(i).setVisible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&LRightMMenu, &ShapeRMain, &LRightSub, &ShapeRSUB})
        c->setVisible(false);

    ImgLogo.setBackStyle(1);
    ImgLogo.setBackColor(LightYellow);
    ImgLogo.setWordWrap(true);
    steps::prepareHotSpot(Label1);
    Label4.setBackStyle(0);
    Label4.setCaption("");
    Shape1.setBorderColor(Red);
    Shape1.setBorderWidth(2);
    Shape1.setVisible(false);
    Shape4.setBorderColor(Green);
    Shape4.setBorderWidth(2);
    Shape4.setVisible(false);
    Shape5.setShape(2);
    Shape5.setBorderWidth(2);
    Shape5.setBorderColor(Red);
    // Starts off screen as a 375-unit circle. startClickMarker places its corner 180 up and left
    // of the pointer, about half its size, so it rings the pointer.
    Shape5.move(-500, -500, 375, 375);
    Shape5.setVisible(false);
    Shape6.setBorderColor(forms::colors::White);
    Shape6.setBorderStyle(3);
    Shape6.setVisible(false);
    LHelp.setBackStyle(1);
    LHelp.setBackColor(Yellow);
    LHelp.setForeColor(Red);
    LHelp.setAutoSize(true);
    LHelp.setFont({"宋体", 10.5, true});
    LHelp.setVisible(false);
    Text1.setVisible(false);
    Text2.setVisible(false);
    Text2.setText("新建文件夹");
    ImgICO.move(0, 0, 480, 480);
    ImgICO.setVisible(false);

    buildMenuControls();

    // Stacking, bottom first; the text boxes, being windows, stand above all of it.
    std::vector<forms::Control*> stack = {&Image1, &Image2, &Image3, &Image4, &Image5, &Label1, &Label4, &Shape4, &Shape6};
    for (int i = 0; i <= 10; ++i) stack.push_back(&LMBack(i));
    for (int i = 0; i <= 10; ++i) stack.push_back(&LMenu(i));
    stack.push_back(&LHelp);
    stack.push_back(&ImgLogo);
    stack.push_back(&LRightMMenu);
    stack.push_back(&ShapeRMain);
    for (int i = 0; i <= 9; ++i) stack.push_back(&LRFGX(i));
    for (int i : {1, 3, 5, 7, 8}) {
        stack.push_back(&LRMJL(i));
        stack.push_back(&ImgJLSanjiao(i));
    }
    for (auto* a : {&LRM2, &LRM4, &LRM6, &LRM9})
        for (int i = 0; i <= 9; ++i) stack.push_back(&(*a)(i));
    stack.push_back(&LRightSub);
    stack.push_back(&ShapeRSUB);
    for (int i = 0; i <= 5; ++i) stack.push_back(&LRSFgx(i));
    for (int i = 0; i <= 9; ++i) stack.push_back(&LRS(i));
    stack.push_back(&Shape1);
    stack.push_back(&Shape5);
    stack.push_back(&ImgICO);
    for (int i = 0; i <= 7; ++i) stack.push_back(&LPoint(i));
    for (int i = 0; i <= 5; ++i) stack.push_back(&LPoinB(i));
    for (forms::Control* c : stack) c->zOrder(0);

    // Timer1 ticks every 500 ms and the others every 100 ms. All stay disabled until a step, an
    // arrival or the end starts one.
    Timer1.setInterval(500);
    for (forms::Timer* t : {&Timer2, &Timer3, &Timer5, &TimerRM, &TimerRS, &TimEnd}) t->setInterval(100);
    for (forms::Timer* t : {&Timer1, &Timer2, &Timer3, &Timer5, &TimerRM, &TimerRS, &TimEnd}) t->setEnabled(false);
    // The handlers capture this; the timers are members, so they go with the form.
    Timer1.Tick = [this] { Timer1_Timer(); };
    Timer2.Tick = [this] { Timer2_Timer(); };
    Timer3.Tick = [this] { Timer3_Timer(); };
    Timer5.Tick = [this] { Timer5_Timer(); };
    TimerRM.Tick = [this] { TimerRM_Timer(); };
    TimerRS.Tick = [this] { TimerRS_Timer(); };
    TimEnd.Tick = [this] { TimEnd_Timer(); };
    Image1.DblClick = [this] { Image1_DblClick(); };
    Image2.DblClick = [this] { Image2_DblClick(); };
    Image3.DblClick = [this] { Image3_DblClick(); };
    Image4.DblClick = [this] { Image4_DblClick(); };
    Image5.DblClick = [this] { Image5_DblClick(); };
}

int frmYanShi::sx(double v) const { return p_.sx(v); }
int frmYanShi::sy(double v) const { return p_.sy(v); }

const std::string& frmYanShi::code() const { return step_.code; }

// ---- window, step cycle and end ----

void frmYanShi::Form_Load() {
    forms::OnError on;
    Shared& g = p_.g;
    on([&] { setIcon(p_.SkinPicture("l62011")); });
    // The pointer starts at design point (6000, 4500), scaled to the window and rounded by clng.
    on([&] { PointerX = platform::clng(6000 * g.ScaleX); });
    on([&] { PointerY = platform::clng(4500 * g.ScaleY); });
    // A first step that names no target stays where the pointer is.
    TargetX = PointerX;
    TargetY = PointerY;
    on([&] { move(left(), top(), sx(12000), sy(9000)); });
    on([&] { setWindowState(0); });
    on([&] {
        ImgLogo.move(sx(9420), sy(7620), sx(2535), ImgLogo.height());
        ImgLogo.setFontSize(9 * g.ScaleX);
    });
    on([&] {
        FrmTm* tm = p_.loadedFrmTm();
        if (tm) ImgLogo.setCaption(platform::trimSpaces(tm->RtbTM.text()));
    });
    on([&] {
        // Estimates 14 characters per line. Example: a 30-character question gives 30/14 + 1 = 3
        // lines, so the height is sy(3 × 180 + 15) = sy(555).
        const auto lines = static_cast<long>(platform::charCount(ImgLogo.caption())) / 14 + 1;
        ImgLogo.setHeight(sy(static_cast<double>(lines) * 180 + 15));
        // The typeface drawn may take more room: every line it wraps to shows whole.
        const int whole = static_cast<int>(ImgLogo.lines().size()) * ImgLogo.lineHeight() + sy(15);
        if (whole > ImgLogo.height()) ImgLogo.setHeight(whole);
    });
    on([&] { ImgLogo.setForeColor(forms::colors::ButtonText); });
    on([&] { setTopmost(true); });
    // Centred on the screen first; the next step then moves the window onto FrmMain's corner
    // whenever that form is loaded in normal state (0), so the centring only stands otherwise.
    on([&] {
        const forms::Size screen = rt().host().screenSize();
        moveTo(platform::clng((screen.width - width()) / 2.0), platform::clng((screen.height - height()) / 2.0));
    });
    on([&] {
        FrmMain* m = p_.loadedFrmMain();
        if (m && m->windowState() == 0) moveTo(m->left(), m->top());
    });
    on([&] { Label1.setCaption(""); });
    // The drag pointer's first picture, which a step's missing cursor file leaves in place.
    on([&] { ImgICO.setPicture(p_.LoadPicture(platform::joinPath(g.ProgramFolder, "ico00.CUR"))); });
    for (int i = 0; i <= 10; ++i) {
        on([&] { LMenu(i).setFontSize(9 * g.ScaleX); });
        on([&] { LMBack(i).setWidth(sx(870)); });
    }
    // Both must be set before CSH and setData, which lay out the first step from PlayerStep.
    g.InteractionMode = 1;
    PlayerStep = 1;
    on([&] { CSH(); });
    on([&] { setData(); });
}

// Only the outermost call advances. Calls made while an advance is under way, such as a "6..."
// step's MuBiaoWei inside setData, only bump pendingAdvances_, and the loop below drains them.
// Example: a 6xxx step laid out inside advanceOnce sets pendingAdvances_ to 1, and the loop then
// advances once more.
void frmYanShi::doNext() {
    if (!p_.g.DemoRunning) return;
    if (advancing_) {
        // A passed-over step inside a layout: the advance under way takes it on its return.
        ++pendingAdvances_;
        return;
    }
    struct Advancing {
        bool& flag;
        ~Advancing() { flag = false; }
    } guard{advancing_ = true};
    pendingAdvances_ = 0;
    pending8888_ = false;
    advanceOnce();
    while (pendingAdvances_ > 0 && p_.g.DemoRunning && !stalled_) {
        --pendingAdvances_;
        advanceOnce();
    }
    // Cleared even when the loop stopped on a stall or the demo's end, so old requests never carry
    // into the next advance.
    pendingAdvances_ = 0;
    if (pending8888_ && p_.g.DemoRunning && !stalled_) {
        // What a passed-over 8888 does after its advance: the move as the target now stands.
        pending8888_ = false;
        forms::OnError on;
        on([&] { startMove(); });
        Timer2.setEnabled(true);
    }
}

void frmYanShi::advanceOnce() {
    // Tests the code of the step still on screen, before PlayerStep moves, so the last line ends
    // the demo rather than reading past it.
    if (code() == "9999") {
        Timer2.setEnabled(false);
        Shape5.moveTo(-500, -500);
        PointerX = PointerY = -500;
        startEnd();
        return;
    }
    // The steps file ended before this step: nothing goes further until the learner ends it.
    if (stalled_) return;
    // PlayerStep is 16-bit, and one more step past 32767 would overflow it, so the player stalls
    // there instead.
    if (PlayerStep == std::numeric_limits<std::int16_t>::max()) {
        stall();
        return;
    }
    ++PlayerStep;
    sMenuCSH();
    CSH();
    setData();
}

// Hides every menu and submenu control, clears their captions and resets the title colours; it
// does nothing once the demo has stopped. It runs after each layout and on every advance.
void frmYanShi::CSH() {
    if (!p_.g.DemoRunning) return;
    forms::OnError on;
    for (int i = 0; i <= 9; ++i) {
        for (auto* a : {&LRM2, &LRM4, &LRM6, &LRM9}) {
            on([&] { (*a)(i).setVisible(false); });
            on([&] { (*a)(i).setCaption(""); });
        }
        on([&] { LRFGX(i).setVisible(false); });
        on([&] { LRS(i).setVisible(false); });
        on([&] { LRS(i).setCaption(""); });
    }
    for (int i : {1, 3, 5, 7, 8}) {
        on([&] { LRMJL(i).setVisible(false); });
        on([&] { LRMJL(i).setCaption(""); });
        on([&] { ImgJLSanjiao(i).setVisible(false); });
    }
    for (int i = 0; i <= 5; ++i) on([&] { LRSFgx(i).setVisible(false); });
    for (forms::Control* c : std::initializer_list<forms::Control*>{&LRightMMenu, &ShapeRMain, &LRightSub, &ShapeRSUB})
        on([&] { c->setVisible(false); });
    on([&] { sMenuCSH(); });
    for (int i = 0; i <= 10; ++i) {
        on([&] { LMenu(i).setForeColor(forms::colors::ButtonText); });
        on([&] { LMBack(i).setVisible(false); });
    }
}

// Empty: calls to it change nothing.
void frmYanShi::sMenuCSH() {}

void frmYanShi::startEnd() {
    if (!TimEnd.timerEnabled()) TimEnd.setEnabled(true);
}

// BlinkCount counts this timer's ticks, starting from whatever it holds. Timer5 shares the count,
// but this handler disables Timer5 on every tick. From 0, ticks 1 to 3 return early, and the 4th
// ends the demo about 400 ms after the start.
void frmYanShi::TimEnd_Timer() {
    forms::OnError on;
    on([&] { Shape5.moveTo(-500, -500); });
    on([&] { BlinkCount = platform::cint(BlinkCount + 1.0); });
    for (forms::Timer* t : {&Timer1, &Timer2, &Timer3, &Timer5}) t->setEnabled(false);
    if (BlinkCount <= 3) return;
    BlinkCount = 0;
    PlayerStep = 1;
    p_.g.DemoRunning = false;
    TimEnd.setEnabled(false);
    // The window goes first; nothing here touches it afterwards.
    endingByTimer_ = true;
    unload();
    handBack();
}

void frmYanShi::Form_Unload(int& cancel) {
    (void)cancel;
    // Every timer stops on any close, so no tick reaches an unloaded window.
    for (forms::Timer* t : {&Timer1, &Timer2, &Timer3, &Timer5, &TimerRM, &TimerRS, &TimEnd}) t->setEnabled(false);
    // Any other close ends the demonstration as the end timer does, or the session's windows
    // would stay hidden for good.
    if (!endingByTimer_) handBack();
}

void frmYanShi::handBack() {
    // handedBack_ makes a second call a no-op, whichever of TimEnd and Form_Unload comes first.
    if (handedBack_) return;
    handedBack_ = true;
    Shared& g = p_.g;
    g.DemoRunning = false;
    forms::OnError on;
    // Only windows still there: a hand-in may have closed the session meanwhile.
    on([&] {
        if (FrmMain* m = p_.loadedFrmMain()) m->show();
    });
    on([&] {
        if (FrmTm* tm = p_.loadedFrmTm()) tm->TimerREDO.setEnabled(true);
    });
    on([&] {
        if (FrmTm* tm = p_.loadedFrmTm()) tm->show();
    });
}

void frmYanShi::Form_DblClick() { startEnd(); }
void frmYanShi::Image1_DblClick() { startEnd(); }
void frmYanShi::Image2_DblClick() { startEnd(); }
void frmYanShi::Image3_DblClick() { startEnd(); }
void frmYanShi::Image4_DblClick() { startEnd(); }
void frmYanShi::Image5_DblClick() { startEnd(); }

// The player takes every key before its text boxes, which no key edits.
void frmYanShi::Form_KeyDown(int& keyCode, int shift) {
    (void)shift;
    // Zeroing the code swallows the key; KeyPreview, set in the constructor, brings every key here
    // first.
    keyCode = 0;
}

void frmYanShi::Form_KeyPress(int& keyAscii) { keyAscii = 0; }

void frmYanShi::Form_KeyUp(int& keyCode, int shift) {
    (void)shift;
    const int key = keyCode;
    keyCode = 0;
    // Acts on the release of Enter (13), Space (32) or Esc (27), the standard key codes.
    if (key == 13 || key == 32 || key == 27) startEnd();
}

void frmYanShi::stall() {
    stalled_ = true;
    // Timer5 and TimEnd stay enabled, so a flashing marker finishes and the learner can still end
    // the demo.
    for (forms::Timer* t : {&Timer1, &Timer2, &Timer3, &TimerRM, &TimerRS}) t->setEnabled(false);
}

// ---- step layout ----

steps::StepScreen frmYanShi::screen() {
    // StepCodeValue, SnapX and SnapY are read later here, but nothing in this code assigns them;
    // they reach the shared layout only through this bundle, together with hint_.
    return {*this, {&Image1, &Image2, &Image3, &Image4, &Image5}, Label1, Shape1, Text1, Text2, LHelp, LMenu,
            LMBack, Label4, Shape4, MenuBarX, MenuBarY, StepCodeValue, hint_, SnapX, SnapY};
}

// The order matters. beginStep resets the step's counters, readStep loads the line into step_, and
// the layout draws it. The 9999 line ends here; any other step gets its typing box, then CSH, then
// MuBiaoWei aims the pointer.
void frmYanShi::setData() {
    forms::OnError on;
    steps::StepScreen s = screen();
    steps::StepLayout layout(p_, s, on);
    layout.setBoxFonts();
    on([&] {
        if (FrmTm* tm = p_.loadedFrmTm()) tm->setTopmost(true);
    });
    on([&] {
        if (visible()) show();
    });
    beginStep(on);
    readStep(on);
    const steps::StepRecord& r = step_;
    const std::optional<std::string> hint = layout.layOut(r, {});
    // An absent hint keeps the previous hintText_.
    if (hint) hintText_ = *hint;
    // Shown whatever the record says of the hint.
    LHelp.setVisible(true);
    Shape1.setVisible(true);
    // An 8888 step is passed over before the picture-drag mover could tick on it.
    Timer3.setEnabled(false);
    if (r.code == "9999") {
        endQuestion();
        return;
    }
    showTypingStep(layout);
    on([&] { CSH(); });
    // A stalled step stays laid out, but the pointer is never aimed.
    if (stalled_) return;
    on([&] { MuBiaoWei(); });
}

void frmYanShi::beginStep(forms::OnError& on) {
    BlinkCount = 0;
    // The rubber band shrinks back to 10 × 10 at its current corner.
    on([&] { Shape6.move(Shape6.left(), Shape6.top(), 10, 10); });
    DragStarted = false;
    cursorTried_ = false;
}

void frmYanShi::readStep(forms::OnError& on) {
    Shared& g = p_.g;
    // Read from the file's start. A file that ends before the step's line (or cannot be read)
    // leaves the last line, which must not be played again and again.
    bool reached = false;
    on([&] {
        // The question index is clamped to 0..500, so a larger one reads FirstStepLine[500].
        const auto q = static_cast<std::size_t>(std::clamp<int>(g.CurrentQuestion, 0, 500));
        // Example: with FirstStepLine[3] = 21 and PlayerStep 4, the line read is 21 + 4 − 1 = 24.
        const long n = static_cast<long>(g.FirstStepLine[q]) + PlayerStep - 1;
        if (auto line = steps::numberedLine(g.StepsFilePath, n, &reached)) {
            g.StepLine = *line;
            record_ = g.StepLine;
        }
    });
    if (!reached) stall();
    // When no line was read, record_ still holds the previous line, and step_ is parsed from it
    // again.
    step_ = steps::StepRecord(record_);
}

void frmYanShi::endQuestion() {
    hintText_ = "操作成功！";
    // Cleared so the success text is not taken as carrying a prefix.
    hint_ = {};
    LHelp.setCaption(hintText_);
    startEnd();
}

void frmYanShi::showTypingStep(steps::StepLayout& layout) {
    const std::string& c = step_.code;
    // A carried-over hint already shows its prefix; what is typed is the text under it.
    if (c == "0020" || c == "0021" || c == "A111")
        TypedText = step_.hintCarried && hint_.prefixed ? hintText_ : LHelp.caption();
    layout.showTypingStep(step_);
}

// ---- pointer targeting and motion ----

void frmYanShi::startMove() {
    const motion::Move m = motion::computeMove(PointerX, PointerY, TargetX, TargetY);
    StepLength = m.stepLength;
    StepX = m.stepX;
    StepY = m.stepY;
}

bool frmYanShi::arrived() const {
    // The last argument scales 120 design units by ScaleX, so it grows with the window.
    return motion::arrived(PointerX, PointerY, TargetX, TargetY, StepLength, 120 * p_.g.ScaleX);
}

void frmYanShi::stepPointer() {
    forms::OnError on;
    // addLong makes a pointer run past the 32-bit range raise error 6 rather than wrap.
    on([&] { PointerX = addLong(PointerX, StepX); });
    on([&] { PointerY = addLong(PointerY, StepY); });
    on([&] { pointMove(); });
}

void frmYanShi::startClickMarker() {
    forms::OnError on;
    on([&] { Shape5.moveTo(addLong(PointerX, -180), addLong(PointerY, -180)); });
    Timer5.setEnabled(true);
}

// The tests below are not exclusive: a later match overwrites the target an earlier one set. Only
// the "6..." branch and the 8888 branch can return before the move starts.
void frmYanShi::MuBiaoWei() {
    if (!p_.g.DemoRunning) return;
    forms::OnError on;
    const std::string c = code();
    const std::string c3 = c.substr(0, 3);
    auto aimAt = [&](const forms::Control& ctl) {
        on([&] { TargetX = motion::centre(ctl.left(), ctl.width()); });
        on([&] { TargetY = motion::centre(ctl.top(), ctl.height()); });
    };
    // A hover goes to its place as a click does: the pointer resting there is the action.
    if (actsOnHotSpot(c) || startsWithAny(c, "345T9")) aimAt(Label1);
    if (startsWithAny(c, "ABCD")) {
        on([&] {
            // Example: "A3" gives val("3") − 1 = 2, which is LMenu(2); "B2" gives 1 + 9 = 10; "B3"
            // gives 11, which is out of range and keeps the previous target.
            const int n = static_cast<int>(platform::val(c.substr(1, 1))) - 1 + (c[0] == 'B' ? 9 : 0);
            // A title that does not exist keeps the previous target.
            if (n >= 0 && n <= 10) aimAt(LMenu(n));
        });
    }
    if (c3 == "004" || c3 == "005") aimAt(Label4);
    if (c3 == "002" || c3 == "A11") {
        // A typing step aims 300 units, unscaled, in from Text1's left edge.
        on([&] { TargetX = addLong(Text1.left(), 300); });
        on([&] { TargetY = motion::centre(Text1.top(), Text1.height()); });
    }
    if (c3 == "800") aimAt(Image5);
    // Pinning the target to the pointer keeps the pointer still, and the return starts no move for
    // the passed-over step.
    if (startsWith(c, "6")) {
        TargetX = PointerX;
        TargetY = PointerY;
        doNext();
        return;
    }
    if (StepCodeValue == 8888) {
        const bool inside = advancing_;
        doNext();
        if (inside) {
            // The advance under way lays the next step out first; the move follows it.
            pending8888_ = true;
            return;
        }
        // When the nested advance stalled or ended the demo, no move starts.
        if (stalled_ || !p_.g.DemoRunning) return;
    }
    on([&] { startMove(); });
    Timer2.setEnabled(true);
}

void frmYanShi::pointMove() {
    const Shared& g = p_.g;
    // Each endpoint is the pointer plus the offset times the scale, rounded by clng. Example:
    // PointerX 6000 with ScaleX 1.5 and offset 240 gives 6360.
    auto at = [&](std::int32_t base, int offset, double scale) { return platform::clng(base + offset * scale); };
    for (int i = 0; i < 7; ++i) {
        const ArrowLine& l = Outline[i];
        LPoint(i).setPoints(at(PointerX, l.x1, g.ScaleX), at(PointerY, l.y1, g.ScaleY), at(PointerX, l.x2, g.ScaleX),
                            at(PointerY, l.y2, g.ScaleY));
    }
    LPoint(7).setPoints(LPoint(2).x2(), LPoint(2).y2(), LPoint(6).x1(), LPoint(6).y1());
    for (int i = 0; i < 6; ++i) {
        const ArrowLine& l = Fill[i];
        LPoinB(i).setPoints(at(PointerX, l.x1, g.ScaleX), at(PointerY, l.y1, g.ScaleY), at(PointerX, l.x2, g.ScaleX),
                            at(PointerY, l.y2, g.ScaleY));
    }
}

void frmYanShi::Timer2_Timer() {
    forms::OnError on;
    Shared& g = p_.g;
    const std::string c = code();
    const std::string c3 = c.substr(0, 3);
    // The marker's colour is set from the code before the running check, so it changes even on the
    // tick that stops.
    if (c == "0002") Shape5.setBorderColor(Green);
    else if (c == "0003" || startsWithAny(c, "345")) Shape5.setBorderColor(Yellow);
    else Shape5.setBorderColor(Red);
    if (!g.DemoRunning) {
        Timer2.setEnabled(false);
        return;
    }
    on([&] { Shape6.move(Shape6.left(), Shape6.top(), 1, 1); });
    on([&] { PointerX = addLong(PointerX, StepX); });
    on([&] { PointerY = addLong(PointerY, StepY); });
    // A 004 drag, or a 005 step once Shape4 is parked, shows the step's cursor picture at the
    // pointer. The arrow lines are moved to x = −100 while it shows.
    if (c3 == "004" || (c3 == "005" && Shape4.left() == Parked)) {
        if (c3 == "004" && DragStarted) {
            on([&] {
                // The band reaches from its corner to 120 scaled units past the pointer; a
                // negative size leaves it unchanged.
                const double w = PointerX - Shape6.left() + 120 * g.ScaleX;
                if (w >= 0) Shape6.setWidth(platform::clng(w));
            });
            on([&] {
                const double h = PointerY - Shape6.top() + 120 * g.ScaleY;
                if (h >= 0) Shape6.setHeight(platform::clng(h));
            });
        }
        on([&] {
            // Loaded once a step; a file that cannot be loaded keeps the picture there was.
            if (cursorTried_) return;
            cursorTried_ = true;
            // Example: with pointerKind other than "S" and pointerNumber "07", the file loaded is
            // ico07.CUR.
            const std::string name = step_.pointerKind == "S" ? "ico00.CUR" : "ico" + step_.pointerNumber + ".CUR";
            ImgICO.setPicture(p_.LoadPicture(platform::joinPath(g.ProgramFolder, name)));
        });
        on([&] { ImgICO.moveTo(PointerX, PointerY); });
        ImgICO.setVisible(true);
        for (int i = 0; i <= 5; ++i) LPoinB(i).setPoints(Parked, LPoinB(i).y1(), Parked, LPoinB(i).y2());
        for (int i = 0; i <= 7; ++i) LPoint(i).setPoints(Parked, LPoint(i).y1(), Parked, LPoint(i).y2());
    } else {
        ImgICO.setVisible(false);
        on([&] { pointMove(); });
    }
    // Timer2 stays enabled after arrival unless the arrival branch turns it off.
    if (!arrived()) return;
    on([&] { arrival(); });
}

// ---- arrival actions ----

void frmYanShi::arrival() {
    // The branches below are tried in order, and the first that matches returns, so moving one
    // changes which steps it catches.
    forms::OnError on;
    Shared& g = p_.g;
    const std::string c = code();
    const std::string c3 = c.substr(0, 3);
    auto outlineHotSpot = [&] {
        Shape1.setVisible(true);
        Shape1.move(Label1.left(), Label1.top(), Label1.width(), Label1.height());
    };
    auto aimAtHotSpot = [&] {
        on([&] { TargetX = motion::centre(Label1.left(), Label1.width()); });
        on([&] { TargetY = motion::centre(Label1.top(), Label1.height()); });
        on([&] { startMove(); });
    };
    // A hover clicks nothing, so it shows no click.
    if (c != "0030") startClickMarker();
    // The first arrival of a two-arrival step re-aims at the hot spot and parks Shape4. The next
    // arrival then meets the parked test below and advances.
    if (step_.arrivesTwice && Shape4.left() != Parked) {
        Label1.setVisible(true);
        LHelp.setCaption("");
        aimAtHotSpot();
        Shape4.setLeft(Parked);
        outlineHotSpot();
        on([&] { MuBiaoWei(); });
        return;
    }
    outlineHotSpot();
    // Once Shape4 is parked, any code advances; this is how drags and the typing steps 0022 and
    // 0026 finish.
    if (actsOnHotSpot(c) || Shape4.left() == Parked) {
        doNext();
        return;
    }
    // A drag starts from Shape4's corner, with the band visible only for 004. Timer2_Timer is
    // called directly so the drag's first tick happens on this arrival.
    if (c3 == "004" || c3 == "005") {
        aimAtHotSpot();
        DragStarted = true;
        Shape6.move(Shape4.left(), Shape4.top(), 1, 1);
        Shape6.setVisible(c3 == "004");
        Shape4.setLeft(Parked);
        Shape4.setWidth(15);
        Timer2_Timer();
        return;
    }
    Shape6.setVisible(false);
    // 9999 is excluded here and reaches its own branch below.
    if (startsWith(c, "9") && c != "9999") {
        doNext();
        return;
    }
    // Menu codes open RightKeyMenu and stop the pointer; A11 codes are typing steps and fall to
    // the next branch.
    if (startsWithAny(c, "345ABCD") && c3 != "A11") {
        on([&] { RightKeyMenu(); });
        Timer2.setEnabled(false);
        return;
    }
    if (c3 == "002" || c3 == "A11") {
        TypedText.clear();
        on([&] {
            if (step_.answerText.none()) return;
            // The answer's line number picks a line of the texts file; a missing line leaves
            // TypedText empty, and Timer1 then finishes on its first tick.
            if (auto line = steps::numberedLine(g.TextsFilePath, static_cast<long>(step_.answerText.value())))
                TypedText = steps::textOf(*line);
        });
        TypedText = beforeBar(TypedText);
        Timer1.setEnabled(true);
        Timer2.setEnabled(false);
        return;
    }
    if (c3 == "800") {
        // A zero snap coordinate keeps the target MuBiaoWei gave (Image5's centre) on that axis;
        // Timer3 then carries the picture there.
        if (SnapX != 0) on([&] { TargetX = platform::clng(SnapX * g.ScaleX); });
        if (SnapY != 0) on([&] { TargetY = platform::clng(SnapY * g.ScaleY); });
        on([&] { startMove(); });
        Timer2.setEnabled(false);
        Timer3.setEnabled(true);
        return;
    }
    if (c == "9999") {
        startEnd();
        Timer2.setEnabled(false);
        return;
    }
    // A code no rule names goes on as a click does, rather than running the pointer off.
    doNext();
}

void frmYanShi::Timer5_Timer() {
    if (!p_.g.DemoRunning) return;
    // Trace from 0: tick 1 shows the marker (count 1), tick 2 hides it (count 2), and tick 3 shows
    // it, then at count 3 resets, hides it and stops. The marker is therefore visible for about
    // one 100 ms interval.
    Shape5.setVisible(BlinkCount % 2 == 0);
    BlinkCount = static_cast<std::int16_t>(BlinkCount + 1);
    if (BlinkCount >= 3) {
        BlinkCount = 0;
        Shape5.setVisible(false);
        Timer5.setEnabled(false);
    }
}

void frmYanShi::Timer1_Timer() {
    forms::OnError on;
    if (!p_.g.DemoRunning) {
        Timer1.setEnabled(false);
        return;
    }
    const std::string c = code();
    on([&] { TypedCount = platform::cint(TypedCount + 1.0); });
    // Length is counted in characters, and leftChars takes characters, so multibyte text is typed
    // one character per tick.
    const auto length = static_cast<long>(platform::charCount(TypedText));
    // 0023 types nothing and finishes on its first tick; 0021 types into Text2, every other code
    // into Text1. Example: a 5-character text is complete on tick 5, about 2.5 s at 500 ms.
    if (c != "0023") {
        forms::TextBox& box = c == "0021" ? Text2 : Text1;
        on([&] {
            box.setText(platform::leftChars(TypedText, TypedCount));
            box.setSelStart(static_cast<int>(std::min<long>(TypedCount, length)));
        });
        if (TypedCount < length) return;
    }
    TypedCount = 0;
    Timer1.setEnabled(false);
    // After typing, 0026 and 0022 send the pointer to the hot spot with Shape4 parked, so its
    // arrival advances.
    if (c == "0026" || c == "0022") {
        on([&] { TargetX = motion::centre(Label1.left(), Label1.width()); });
        on([&] { TargetY = motion::centre(Label1.top(), Label1.height()); });
        on([&] { startMove(); });
        Shape4.setLeft(Parked);
        Timer2.setEnabled(true);
        return;
    }
    on([&] { doNext(); });
}

void frmYanShi::Timer3_Timer() {
    if (!p_.g.DemoRunning) return;
    forms::OnError on;
    stepPointer();
    // Each tick keeps Image5 centred on the pointer, which stepPointer has just moved and redrawn.
    on([&] { Image5.setLeft(platform::clng(PointerX - Image5.width() / 2.0)); });
    on([&] { Image5.setTop(platform::clng(PointerY - Image5.height() / 2.0)); });
    if (!arrived()) return;
    on([&] { doNext(); });
    Timer3.setEnabled(false);
}

}  // namespace qz
