// The program's own message box, asked the way its callers ask it, once the whole program is
// up on the home screen: layout, answers, dragging, a second box, missing pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "home/FrmFengmian.h"
#include "platform/legacy_text.h"
#include "tests/app/program_harness.h"
#include "ui/FrmQZMSGBOX.h"

namespace {

using forms::Point;
using qz::FrmQZMSGBOX;
using testsupport::ProgramFolder;
using testsupport::ProgramHarness;

// The defaults are the program's exit question, so a test that passes no Call asks exactly that.
struct Call {
    std::string title = "退出系统";
    std::string icon = "l20071";
    std::string prompt = "\r\n\r\n\r\n您确实要退出学习软件吗？";
};

// What the caller saw of one box.
struct Asked {
    // Records whether the home screen was visible when the caller asked.
    bool homeUp = false;
    // Taken at the first touch of the box, before any caller text. They show whether the load had
    // already run by then.
    bool loadedByFirstTouch = false;
    int widthAtFirstTouch = 0;
    bool buttonFaceAtFirstTouch = false;
    // Stays -1 if the caller never got past the modal show.
    int result = -1;
    bool loadedAfter = true;
};

// Each test owns its own program folder and harness, so deleting files from the folder or
// scripting the host cannot leak between tests.
class OwnMessageBox : public ::testing::Test {
protected:
    // Callers pass 12 to check the scaled layout. Everything else runs at 15, where design twips
    // and twips are the same.
    void start(int twipsPerPixel = 15) {
        h = std::make_unique<ProgramHarness>(folder, twipsPerPixel);
        // The pause lets the program get past its splash screen and onto the home screen, which
        // every answer test checks.
        h->host.pause(500);  // splash, then the home screen
    }

    // Asks as every caller does: result to 0, title (the first touch), icon, prompt, modal
    // show, then the answer. `whileShown` runs once the box is up and scripts the answer;
    // `after` runs in the caller once the box is gone.
    void ask(const Call& c, std::function<void(FrmQZMSGBOX&)> whileShown, std::function<void()> after = {}) {
        // The first queued step plays the caller. show(true) blocks inside it until the box
        // closes, so everything after that line sees the answer.
        h->host.then([this, c, after] {
            qz::Shared& g = h->g();
            Asked a;
            a.homeUp = h->isLoaded("FrmFengmian") && h->p().frmFengmian().visible();
            // Resetting the result first matters: the box only ever sets it to 1, as the test
            // further down shows.
            g.MsgBoxResult = 0;
            FrmQZMSGBOX& box = h->p().frmQZMSGBOX();
            // Read before the title is set, so they capture what touching the form alone produced.
            a.loadedByFirstTouch = box.isLoaded();
            a.widthAtFirstTouch = box.width();
            a.buttonFaceAtFirstTouch = box.LblClick(1).Picture() != nullptr;
            box.LblTitle.setCaption(c.title);
            box.Image1.setPicture(h->p().LoadPicture(g.DataDir + c.icon + ".mxy"));
            box.LblPrompt.setCaption(c.prompt);
            box.show(true);
            a.result = g.MsgBoxResult;
            a.loadedAfter = h->isLoaded("FrmQZMSGBOX");
            asked.push_back(a);
            // Runs inside the caller's step after the box is gone. An ask issued here queues its
            // own steps behind everything already scheduled.
            if (after) after();
        });
        // Queued after the caller's step, but it only runs once the modal loop is pumping host
        // steps, so the box is already up.
        h->host.then([this, whileShown] { whileShown(h->p().frmQZMSGBOX()); });
    }

    // The last answer of a box: a click on one of its buttons. Should the click miss, the
    // button's hover poll would keep the modal loop busy for ever; this ends it.
    void closeWith(FrmQZMSGBOX& box, int index) {
        // The click is followed by a long pause, then a check. If the box is still the top modal,
        // the script throws to break out of the hover-poll loop.
        h->host.click(box.LblClick(index));
        h->host.pause(5000);
        h->host.then([this] {
            if (h->p().rt.topModal()) throw headless::ScriptStarved{"the box is still open"};
        });
    }

    void run() {
        try {
            // A starved script becomes an ordinary test failure instead of escaping the run.
            h->p().run();
        } catch (const headless::ScriptStarved& s) {
            ADD_FAILURE() << s.what;
        }
    }

    Point screenOf(const FrmQZMSGBOX& box, int x, int y) const { return {box.left() + x, box.top() + y}; }

    ProgramFolder folder;
    std::unique_ptr<ProgramHarness> h;
    std::vector<Asked> asked;
};

// ---- answers ----

struct AnswerCase {
    // Which button is clicked, by LblClick index, and what MsgBoxResult must read afterwards.
    int index;
    int result;
};

class Answers : public OwnMessageBox, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, OnlyTheConfirmButtonConfirms) {
    const AnswerCase c = GetParam();
    start();
    ask({}, [this, c](FrmQZMSGBOX& box) { closeWith(box, c.index); });
    run();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].homeUp);
    EXPECT_EQ(asked[0].result, c.result);
    EXPECT_FALSE(asked[0].loadedAfter) << "every button unloads the box";
    EXPECT_EQ(h->g().MsgBoxResult, c.result);
    EXPECT_FALSE(h->p().rt.ended());
    EXPECT_TRUE(h->reports().empty());
}

// Index 1 confirms and yields 1. Index 0 and the close button, index 3, both leave the reset value
// 0.
INSTANTIATE_TEST_SUITE_P(Box, Answers, ::testing::Values(AnswerCase{1, 1}, AnswerCase{0, 0}, AnswerCase{3, 0}),
                         [](const auto& p) {
                             // Names each instance after the clicked button: 1 is Confirm, 0 is
                             // Second, anything else is Close.
                             return std::string(p.param.index == 1 ? "Confirm" : p.param.index == 0 ? "Second" : "Close") +
                                    "Button";
                         });

// The result is set to 7 in a step of its own, so the box opens over a value that no caller reset.
TEST_F(OwnMessageBox, TheResultIsOnlyEverSetToOne) {
    // A caller that forgets the reset sees what it left, unless the box confirms.
    start();
    h->host.then([this] { h->g().MsgBoxResult = 7; });
    h->host.then([this] {
        FrmQZMSGBOX& box = h->p().frmQZMSGBOX();
        box.LblTitle.setCaption("t");
        // Closing with index 3 sets nothing, so the caller still reads 7 afterwards.
        box.show(true);
        Asked a;
        a.result = h->g().MsgBoxResult;
        asked.push_back(a);
    });
    h->host.then([this] { closeWith(h->p().frmQZMSGBOX(), 3); });
    run();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].result, 7);
}

// Index 2 exists but is not visible. A click at its centre must leave the box open, and index 0
// then closes it with result 0.
TEST_F(OwnMessageBox, TheHiddenButtonTakesNoClick) {
    start();
    bool stillOpen = false, visible = true;
    ask({}, [&](FrmQZMSGBOX& box) {
        visible = box.LblClick(2).visible();
        const qz::vtrlButton& hidden = box.LblClick(2);
        h->host.clickAt(headless::HeadlessHost::centreOf(hidden));
        h->host.then([&, this] {
            stillOpen = h->p().rt.topModal() != nullptr;
            closeWith(h->p().frmQZMSGBOX(), 0);
        });
    });
    run();
    EXPECT_FALSE(visible);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].result, 0);
}

// ---- layout ----

struct LayoutCase {
    // Every expected rectangle is given in twips at this scale.
    int tpp;
    int width, height;
    // For example, 5550 − 420 = 5130 at 15. At 12, 4440 − 336 = 4104, where 336 is 420 scaled by
    // 12/15.
    int closeLeft;  // width minus 420 scaled
    forms::Rect strip, confirm, second, close, hidden;
    forms::Rect title;  // left, top only
    forms::Rect prompt;
    Point icon, logo;
    double fontSize;
};

class BoxLayout : public OwnMessageBox, public ::testing::WithParamInterface<LayoutCase> {};

// Records the whole box while it is shown, then checks it after the run, since expectations inside
// the modal loop would be harder to attribute.
TEST_P(BoxLayout, LaidOutByItsLoadAndCentredOnTheScreen) {
    const LayoutCase& L = GetParam();
    start(L.tpp);
    struct Seen {
        forms::Rect window, strip, confirm, second, close, hidden, prompt, icon;
        Point title, logo;
        bool topmost = false, taskbar = false, hiddenVisible = true, background = false, logoPicture = false,
             windowIcon = false, borderless = false;
        double titleSize = 0, promptSize = 0;
        bool promptWraps = false, titleAutoSize = false;
        std::string caption, titleText, promptText, iconPath;
        std::vector<std::string> faces;
        forms::Color titleColour = 0, buttonColour = 0;
        std::string buttonFont;
        double buttonFontSize = 0;
        std::vector<std::string> shown;
    } s;
    // Uses a different icon and a shorter prompt than the defaults, so the check proves the
    // caller's texts are the ones shown.
    Call call{"删除随机卷", "l20072", "\r\n\r\n您确实要删除吗？"};
    ask(call, [&](FrmQZMSGBOX& b) {
        s.window = {b.left(), b.top(), b.width(), b.height()};
        s.strip = b.lblMove.rect();
        s.confirm = b.LblClick(1).rect();
        s.second = b.LblClick(0).rect();
        s.close = b.LblClick(3).rect();
        s.hidden = b.LblClick(2).rect();
        s.hiddenVisible = b.LblClick(2).visible();
        s.prompt = b.LblPrompt.rect();
        s.icon = b.Image1.rect();
        s.title = {b.LblTitle.left(), b.LblTitle.top()};
        s.logo = {b.ImgLogo1.left(), b.ImgLogo1.top()};
        s.topmost = b.topmost();
        s.taskbar = b.showInTaskbar();
        s.borderless = b.formBorderStyle() == 0;
        s.background = b.picture() != nullptr;
        s.logoPicture = b.ImgLogo1.picture() != nullptr;
        s.windowIcon = b.icon() != nullptr;
        s.caption = b.caption();
        s.titleText = b.LblTitle.caption();
        s.titleSize = b.LblTitle.font().size;
        s.titleAutoSize = b.LblTitle.autoSize();
        s.titleColour = b.LblTitle.foreColor();
        s.promptText = b.LblPrompt.caption();
        s.promptSize = b.LblPrompt.font().size;
        s.promptWraps = b.LblPrompt.wordWrap();
        s.iconPath = b.Image1.picture() ? b.Image1.picture()->path : "";
        for (int i = 0; i < 4; ++i) s.faces.push_back(b.LblClick(i).Picture() ? b.LblClick(i).Picture()->path : "");
        s.buttonColour = b.LblClick(1).ForeColor();
        s.buttonFont = b.LblClick(1).FontName();
        s.buttonFontSize = b.LblClick(1).FontSize();
        // A copy of the host's show log. Its last entry must be this box.
        s.shown = h->host.shownLog;
        closeWith(b, 0);
    });
    run();

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].loadedByFirstTouch);
    // A width already equal to the scaled size at the first touch proves the load laid the form
    // out before the caller set any text.
    EXPECT_EQ(asked[0].widthAtFirstTouch, L.width) << "the layout must be in place before the caller's texts";
    EXPECT_TRUE(asked[0].buttonFaceAtFirstTouch);

    const forms::Size screen = h->host.screenSize();
    // Centred by integer halving of the free screen space on each axis.
    EXPECT_EQ(s.window, (forms::Rect{(screen.width - L.width) / 2, (screen.height - L.height) / 2, L.width, L.height}));
    EXPECT_EQ(s.close.left, L.closeLeft);
    EXPECT_EQ(s.strip, L.strip);
    EXPECT_EQ(s.confirm, L.confirm);
    EXPECT_EQ(s.second, L.second);
    EXPECT_EQ(s.close, L.close);
    EXPECT_EQ(s.hidden, L.hidden);
    EXPECT_FALSE(s.hiddenVisible);
    EXPECT_EQ(s.prompt, L.prompt);
    EXPECT_EQ(s.title, (Point{L.title.left, L.title.top}));
    // The icon's size comes from its picture, 48 pixels on each side, so 720 twips at 15 and 576
    // at 12.
    EXPECT_EQ(s.icon, (forms::Rect{L.icon.x, L.icon.y, 48 * L.tpp, 48 * L.tpp})) << "the icon keeps its picture's size";
    EXPECT_EQ(s.logo, L.logo);
    EXPECT_TRUE(s.topmost);
    EXPECT_TRUE(s.taskbar);
    EXPECT_TRUE(s.borderless);
    EXPECT_TRUE(s.background);
    EXPECT_TRUE(s.logoPicture);
    EXPECT_TRUE(s.windowIcon);
    EXPECT_EQ(s.caption, "Quorvane练习系统");
    EXPECT_EQ(s.titleText, call.title);
    EXPECT_DOUBLE_EQ(s.titleSize, L.fontSize);
    EXPECT_TRUE(s.titleAutoSize);
    EXPECT_EQ(s.titleColour, forms::colors::White);
    EXPECT_EQ(s.promptText, call.prompt);
    EXPECT_DOUBLE_EQ(s.promptSize, L.fontSize);
    EXPECT_TRUE(s.promptWraps);
    EXPECT_EQ(s.iconPath, folder.dataFile("l20072.mxy"));
    ASSERT_EQ(s.faces.size(), 4u);
    // Button i carries the face picture whose id ends in its own index.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.faces[static_cast<std::size_t>(i)], folder.dataFile("l2000" + std::to_string(i) + ".mxy"));
    EXPECT_EQ(s.buttonColour, forms::colors::White);
    EXPECT_EQ(s.buttonFont, "宋体");
    EXPECT_DOUBLE_EQ(s.buttonFontSize, 9);
    ASSERT_FALSE(s.shown.empty());
    EXPECT_EQ(s.shown.back(), "show FrmQZMSGBOX");
}

// Design twips times 15 / twips per pixel.
INSTANTIATE_TEST_SUITE_P(
    Box, BoxLayout,
    ::testing::Values(
        LayoutCase{15, 5550, 3750, 5130, {0, 0, 4500, 540}, {2460, 2880, 1350, 450}, {3960, 2880, 1350, 450},
                   {5130, 90, 330, 330}, {4560, 120, 330, 330}, {600, 180, 0, 0}, {1200, 720, 4080, 1920},
                   {240, 690}, {120, 90}, 10},
        LayoutCase{12, 4440, 3000, 4104, {0, 0, 3600, 432}, {1968, 2304, 1080, 360}, {3168, 2304, 1080, 360},
                   {4104, 72, 264, 264}, {3648, 96, 264, 264}, {480, 144, 0, 0}, {960, 576, 3264, 1536},
                   {192, 552}, {96, 72}, 8}),
    [](const auto& p) { return "At" + std::to_string(p.param.tpp) + "TwipsPerPixel"; });

// Each phrase is 11 characters at 200 twips, so 2200 twips. Five of them make 55 characters in a
// prompt area 4080 twips wide.
TEST_F(OwnMessageBox, ALongPromptWrapsWithinThePromptArea) {
    start();
    std::string longPrompt = "\r\n\r\n";
    for (int i = 0; i < 5; ++i) longPrompt += "题库升级需要连接网络，";  // 11 characters, 2200 twips at 10 pt
    std::vector<std::string> lines;
    int width = 0, height = 0;
    std::vector<int> lineWidths;
    ask({"题库升级", "l20072", longPrompt}, [&, this](FrmQZMSGBOX& box) {
        lines = box.LblPrompt.lines();
        width = box.LblPrompt.width();
        height = box.LblPrompt.height();
        for (const auto& l : lines) lineWidths.push_back(h->host.measureText(box.LblPrompt.font(), l).width);
        closeWith(box, 0);
    });
    run();
    EXPECT_EQ(width, 4080);
    // Only the lines change with a long prompt. The label keeps its design size here.
    EXPECT_EQ(height, 1920) << "the prompt area does not grow";
    // Two empty lines, then 55 characters at 20 a line (a 21st would take 4200 of 4080 twips).
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_LE(lineWidths[i], 4080) << lines[i];
    EXPECT_EQ(platform::charCount(lines[2]), 20u);
    EXPECT_EQ(platform::charCount(lines[3]), 20u);
    // substr(4) skips the two leading CR LF pairs, which are the two empty lines. The wrapped
    // lines must rebuild the rest with nothing lost, 20 + 20 + 15 characters.
    EXPECT_EQ(lines[2] + lines[3] + lines[4], longPrompt.substr(4));
}

// Asked through the box's own ask, as every caller does, a prompt of more lines than the area
// makes the box taller, within the screen; one longer than the screen still shows its last
// line, the question, with the lines above it cut where the cut is marked.
TEST_F(OwnMessageBox, TheBoxGrowsToItsWholePromptWithinTheScreenAndKeepsTheQuestion) {
    // Builds the upgrade question around a given address. A long enough address forces the prompt
    // past the screen height.
    auto upgrade = [](const std::string& address) {
        return "\r\n\r\n注意：\r\n要升级题库，请在打开的网页" + address +
               "中，找到【huitu模块】进行下载，下载完成后直接安装就是新版本（无需卸载旧版）。\r\n\r\n确定要升级吗？";
    };
    // 200 short lines after two empty ones, far more than any screen holds.
    std::string endless = "\r\n\r\n";
    for (int i = 0; i < 200; ++i) endless += "第" + std::to_string(i) + "行\r\n";
    // grows says whether the box must end up taller than its design 3750. whole says whether the
    // prompt is kept uncut. last is the final non-empty line that must still show.
    const struct {
        const char* name;
        std::string prompt;
        bool grows, whole;
        std::string last;
    } cases[] = {
        {"short", "\r\n\r\n\r\n您确实要退出学习软件吗？", false, true, "您确实要退出学习软件吗？"},
        {"the_upgrade_question", upgrade("http://www.quorvane.example/download/huitu/index.html"), true, true,
         "确定要升级吗？"},
        {"an_address_longer_than_the_screen", upgrade("http://www.quorvane.example/" + std::string(5000, 'a')), true,
         false, "确定要升级吗？"},
        {"lines_beyond_the_screen", endless, true, false, "第199行"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh program for each case, and h.reset at the end tears it down, so one case's
        // resized box cannot carry into the next.
        start();
        struct {
            forms::Rect window, prompt, confirm, second, close;
            std::vector<std::string> lines;
            int lineHeight = 0;
            std::string caption;
        } s;
        h->host.then([&, this] {
            forms::OnError silent;
            // The box's own ask is used here, with an OnError that reports nothing, instead of the
            // fixture's step-by-step ask.
            h->p().frmQZMSGBOX().ask("升级提示", "l20071", c.prompt, silent);
        });
        h->host.then([&, this] {
            FrmQZMSGBOX& b = h->p().frmQZMSGBOX();
            s.window = {b.left(), b.top(), b.width(), b.height()};
            s.prompt = b.LblPrompt.rect();
            s.confirm = b.LblClick(1).rect();
            s.second = b.LblClick(0).rect();
            s.close = b.LblClick(3).rect();
            s.lines = b.LblPrompt.lines();
            s.lineHeight = b.LblPrompt.lineHeight();
            s.caption = b.LblPrompt.caption();
            for (const auto& l : s.lines)
                EXPECT_LE(h->host.measureText(b.LblPrompt.font(), l).width, s.prompt.width) << l;
            closeWith(b, 0);
        });
        run();
        const forms::Size screen = h->host.screenSize();
        // At 15 twips per pixel the design height 3750 is also the loaded height, so any larger
        // value means the box grew.
        EXPECT_EQ(s.window.height > 3750, c.grows);
        EXPECT_EQ(s.window.width, 5550);
        EXPECT_LE(s.window.height, screen.height);
        EXPECT_EQ(s.window.top, (screen.height - s.window.height) / 2) << "centred as it is";
        // Every line shown, the question last.
        EXPECT_LE(static_cast<int>(s.lines.size()) * s.lineHeight, s.prompt.height);
        while (!s.lines.empty() && s.lines.back().empty()) s.lines.pop_back();
        ASSERT_GE(s.lines.size(), 2u);
        EXPECT_EQ(s.lines.back(), c.last);
        if (c.whole) {
            EXPECT_EQ(s.caption, c.prompt);
        } else {
            // In a cut prompt, the line just above the question must end with the ellipsis,
            // compared by its UTF-8 byte length.
            const std::string& cut = s.lines[s.lines.size() - 2];
            EXPECT_EQ(cut.substr(cut.size() - std::string("…").size()), "…");
            // One more line would not have fit the screen, so the box took all the height it
            // could.
            EXPECT_GT(s.window.height + s.lineHeight, screen.height) << "the box holds as much as the screen allows";
        }
        // The buttons keep their distance to the bottom, the close button its corner.
        EXPECT_EQ(s.window.height - s.confirm.top, 3750 - 2880);
        EXPECT_EQ(s.second.top, s.confirm.top);
        EXPECT_LE(s.prompt.top + s.prompt.height, s.confirm.top);
        EXPECT_EQ(s.close, (forms::Rect{5130, 90, 330, 330}));
        h.reset();
    }
}

// ---- dragging ----

TEST_F(OwnMessageBox, OnlyALeftPressOnTheStripDragsTheBox) {
    start();
    struct Step {
        std::string what;
        Point before, after;
    };
    std::vector<Step> steps;
    // The box is fetched afresh on each use, so the lambdas always see the current form.
    auto box = [this]() -> FrmQZMSGBOX& { return h->p().frmQZMSGBOX(); };
    auto at = [&] { return Point{box().left(), box().top()}; };
    // Each stage is scripted once the box has settled after the one before.
    ask({}, [&, this](FrmQZMSGBOX& b) {
        const Point p0 = at();
        const Point grab = headless::HeadlessHost::centreOf(b.lblMove);
        // A left drag on the strip from its centre, by −750 and +1030 twips. The box must move by
        // exactly that amount.
        h->host.drag(b.lblMove, {grab.x - 750, grab.y + 1030});
        h->host.then([&, this, p0] {
            steps.push_back({"left on the strip", p0, at()});
            const Point p1 = at();
            const Point far{p1.x + 3000, p1.y + 3000};
            // The same strip pressed and moved with the right button must leave the box where it
            // was.
            h->host.press(box().lblMove, forms::buttons::Right);
            h->host.moveTo(far);
            h->host.release(far, forms::buttons::Right);
            h->host.then([&, this, p1] {
                steps.push_back({"right on the strip", p1, at()});
                const Point p2 = at();
                // A left drag that starts on the prompt must not move the box either.
                h->host.drag(box().LblPrompt, {p2.x + 3000, p2.y + 3000});
                h->host.then([&, this, p2] {
                    steps.push_back({"left on the prompt", p2, at()});
                    // Confirming after the moves checks that the box still answers once dragged.
                    closeWith(box(), 1);
                });
            });
        });
    });
    run();

    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].after, (Point{steps[0].before.x - 750, steps[0].before.y + 1030})) << steps[0].what;
    EXPECT_EQ(steps[1].after, steps[1].before) << steps[1].what;
    EXPECT_EQ(steps[2].after, steps[2].before) << steps[2].what;
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].result, 1) << "the moved box still answers";
}

// ---- a second box ----

TEST_F(OwnMessageBox, TheSecondBoxStartsFromTheLoadLayout) {
    start();
    struct Seen {
        forms::Rect second;
        forms::Color promptColour = 0;
        std::string title, prompt, icon;
        bool closeEnabled = false;
        Point window;
    };
    Seen first, second;
    Call one{"清空收藏", "l20071", "\r\n\r\n\r\n您确实要清空收藏吗？"};
    Call two{"清空错题", "l20072", "\r\n\r\n错题"};
    auto look = [](FrmQZMSGBOX& box, Seen& s) {
        s.second = box.LblClick(0).rect();
        s.promptColour = box.LblPrompt.foreColor();
        s.title = box.LblTitle.caption();
        s.prompt = box.LblPrompt.caption();
        s.icon = box.Image1.picture() ? box.Image1.picture()->path : "";
        s.closeEnabled = box.LblClick(3).Enabled();
        s.window = {box.left(), box.top()};
    };
    ask(
        one,
        [&, this](FrmQZMSGBOX& box) {
            // The first caller's box is changed while it is up, and moved.
            box.LblClick(0).move(600, 2880, 1350, 450);
            box.LblPrompt.setForeColor(forms::colors::Grey);
            box.LblClick(3).setEnabled(false);
            box.moveTo(box.left() - 600, box.top() - 600);
            look(box, first);
            closeWith(box, 0);
        },
        [&, this] {
            // Asked from the first caller's after step, so it runs once the first box has
            // unloaded.
            ask(two, [&, this](FrmQZMSGBOX& box) {
                look(box, second);
                closeWith(box, 1);
            });
        });
    run();

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].result, 0);
    EXPECT_EQ(asked[1].result, 1);
    // Loaded again by the first touch, with the design width, shows that every button unloads the
    // box and that the next touch reloads it.
    EXPECT_TRUE(asked[1].loadedByFirstTouch);
    EXPECT_EQ(asked[1].widthAtFirstTouch, 5550);
    EXPECT_EQ(first.second, (forms::Rect{600, 2880, 1350, 450}));
    // The second button is back at its load position and the close button is enabled again.
    EXPECT_EQ(second.second, (forms::Rect{3960, 2880, 1350, 450}));
    EXPECT_EQ(second.promptColour, forms::colors::ButtonText);
    EXPECT_TRUE(second.closeEnabled);
    EXPECT_EQ(second.title, two.title);
    EXPECT_EQ(second.prompt, two.prompt);
    EXPECT_EQ(second.icon, folder.dataFile("l20072.mxy"));
    const forms::Size screen = h->host.screenSize();
    // The window is centred again instead of kept where the first box was moved.
    EXPECT_EQ(second.window, (Point{(screen.width - 5550) / 2, (screen.height - 3750) / 2})) << "centred afresh";
}

// ---- missing pictures ----

TEST_F(OwnMessageBox, MissingPicturesLeaveTheirPartsEmpty) {
    // Removes the background picture and the logo picture from the data folder before the program
    // starts.
    std::filesystem::remove(folder.dataFile("l20069.mxy"));
    std::filesystem::remove(folder.dataFile("l20067.mxy"));
    start();
    bool background = true, logo = true, hiddenVisible = true;
    int faces = 0, width = 0, height = 0, closeLeft = 0;
    ask({}, [&](FrmQZMSGBOX& box) {
        background = box.picture() != nullptr;
        logo = box.ImgLogo1.picture() != nullptr;
        hiddenVisible = box.LblClick(2).visible();
        // Counts the buttons that still got their face pictures.
        for (int i = 0; i < 4; ++i) faces += box.LblClick(i).Picture() != nullptr;
        width = box.width();
        height = box.height();
        closeLeft = box.LblClick(3).left();
        closeWith(box, 1);
    });
    run();
    EXPECT_FALSE(background);
    EXPECT_FALSE(logo);
    // Every later step of the load still ran.
    EXPECT_FALSE(hiddenVisible);
    EXPECT_EQ(faces, 4);
    EXPECT_EQ(width, 5550);
    EXPECT_EQ(height, 3750);
    EXPECT_EQ(closeLeft, 5130);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].result, 1);
    // No error is reported to the user for the missing files.
    EXPECT_TRUE(h->reports().empty()) << "the load fails silently";
}

}  // namespace
