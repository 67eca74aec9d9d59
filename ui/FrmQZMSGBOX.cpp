/*
 * Shows the program's skinned modal message box and returns the learner's answer through the
 * shared g.MsgBoxResult. The constructor styles the labels and loads four picture buttons.
 * Form_Load sizes and places everything in scaled design twips through the shared dialog frame.
 * ask zeroes the result, fills in title, icon and prompt, and fits the prompt before showing.
 * fitPrompt grows the box toward the screen's height, and when even that is short, keepQuestion
 * rewrites the caption so its last paragraph stays whole.
 */
#include "ui/FrmQZMSGBOX.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "forms/on_error.h"
#include "platform/legacy_text.h"
#include "platform/numbers.h"
#include "ui/dialog_frame.h"

namespace qz {

FrmQZMSGBOX::FrmQZMSGBOX(Program& p)
    : forms::Form(p.rt, "FrmQZMSGBOX"),
      ImgLogo1(this, "ImgLogo1"),
      lblMove(this, "lblMove"),
      LblTitle(this, "LblTitle"),
      LblPrompt(this, "LblPrompt"),
      Image1(this, "Image1"),
      LblClick(this, "LblClick"),
      p_(p) {
    setShowInTaskbar(true);
    LblTitle.setBackStyle(0);
    LblTitle.setAutoSize(true);
    LblTitle.setForeColor(forms::colors::White);
    LblTitle.setFont({"宋体", 10});
    LblPrompt.setBackStyle(0);
    LblPrompt.setWordWrap(true);
    LblPrompt.setAlignment(0);
    LblPrompt.setForeColor(forms::colors::ButtonText);
    LblPrompt.setFont({"宋体", 10});
    for (int i = 0; i < 4; ++i) {
        vtrlButton& b = LblClick.load(i);
        b.setForeColor(forms::colors::White);
        b.setFont({"宋体", 9});
    }
    // Each button's Click carries its own index, so one handler tells the four buttons apart.
    LblClick.bind([this](vtrlButton& b, int i) { b.Click = [this, i] { LblClick_Click(i); }; });
    lblMove.MouseDown = [this](int b, int s, int x, int y) { lblMove_MouseDown(b, s, x, y); };
}

void FrmQZMSGBOX::Form_Load() {
    Shared& g = p_.g;
    forms::OnError silent;
    auto sx = [&](double v) { return p_.sx(v); };
    auto sy = [&](double v) { return p_.sy(v); };
    auto pic = [&](const std::string& id) { return p_.SkinPicture(id); };
    skinDialog(p_, *this, ImgLogo1, 5550, 3750, "l20069", silent);
    silent([&] { setTopmost(true); });
    silent([&] { LblTitle.moveTo(sx(600), sy(180)); });
    silent([&] { LblTitle.setFontSize(10 * g.ScaleX); });
    silent([&] { LblPrompt.move(sx(1200), sy(720), sx(4080), sy(1920)); });
    silent([&] { LblPrompt.setFontSize(10 * g.ScaleX); });
    silent([&] { Image1.moveTo(sx(240), sy(690)); });
    // The message box's strip stops short of the close button.
    placeDialogFrame(p_, *this, lblMove, LblClick(3), silent, 4500);
    // Buttons 0 and 1 share a row at the bottom; these are the only two that fitPrompt moves down
    // when the box grows.
    silent([&] { LblClick(0).move(sx(3960), sy(2880), sx(1350), sy(450)); });
    silent([&] { LblClick(1).move(sx(2460), sy(2880), sx(1350), sy(450)); });
    // Button 2 sits at the top right, next to the close button, and stays hidden.
    silent([&] { LblClick(2).move(sx(4560), sy(120), sx(330), sy(330)); });
    silent([&] { LblClick(2).setVisible(false); });
    // Skin pictures l20000 to l20003 go to buttons 0 to 3 in that order.
    for (int i = 0; i < 4; ++i) silent([&] { LblClick(i).setPicture(pic("l2000" + std::to_string(i))); });
}

void FrmQZMSGBOX::ask(const std::string& title, const std::string& icon, const std::string& prompt,
                      forms::OnError& iconFailure) {
    // Zeroed before showing, so leaving by any button but 1, the close button 3 included, reads as
    // not confirmed.
    p_.g.MsgBoxResult = 0;
    LblTitle.setCaption(title);
    iconFailure([&] { Image1.setPicture(p_.SkinPicture(icon)); });
    LblPrompt.setCaption(prompt);
    // Fitted after the caption is set, because the wrapped lines come from it, and before show, so
    // the box opens at its final size.
    fitPrompt();
    show(true);
}

// A prompt of more lines than its area (a long address wraps into many) makes the box taller,
// within the screen, rather than lose its last lines.
void FrmQZMSGBOX::fitPrompt() {
    std::vector<std::string> lines = LblPrompt.lines();
    // Kept at least 1 so that the division further down can never be by zero.
    const int lineHeight = std::max(1, LblPrompt.lineHeight());
    const int needed = static_cast<int>(lines.size()) * lineHeight;
    const int room = runtime().host().screenSize().height - height();
    // Growth is capped by the screen height left over the box's height. For example, 12 lines of
    // 240 need 2880 against a 1920 prompt, so the box grows 960 if that much room remains. A zero
    // or negative result leaves every size unchanged.
    const int grow = std::min(needed - LblPrompt.height(), room);
    if (grow > 0) {
        LblPrompt.setHeight(LblPrompt.height() + grow);
        // Only the two bottom buttons move; the top-right ones stay aligned with the strip.
        for (int i : {0, 1}) LblClick(i).setTop(LblClick(i).top() + grow);
        setHeight(height() + grow);
    }
    // Counted from the height as it now stands, grown or not, and never fewer than 1.
    const auto fits = static_cast<std::size_t>(std::max(1, LblPrompt.height() / lineHeight));
    if (lines.size() > fits) keepQuestion(lines, fits);
}

// Still too long for the screen: the prompt's last line is what the box asks, and stays; the
// lines above it are cut, the cut marked where it is made.
void FrmQZMSGBOX::keepQuestion(std::vector<std::string> lines, std::size_t fits) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Trailing blank lines alone may have made the prompt too long.
    if (lines.size() <= fits) return;
    // The wrapped lines of the prompt's last line: wrapping takes nothing away but spaces.
    std::string text = LblPrompt.caption();
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    // The question is the caption's last paragraph, taken after its last line break once trailing
    // breaks are dropped.
    const std::size_t lastBreak = text.find_last_of("\r\n");
    const std::string last = lastBreak == std::string::npos ? text : text.substr(lastBreak + 1);
    auto letters = [](const std::string& s) { return platform::charCount(s) - static_cast<std::size_t>(std::count(s.begin(), s.end(), ' ')); };
    std::size_t tail = 0;
    // Counts wrapped lines from the bottom until their letters cover the last paragraph. With a
    // 30-letter paragraph and bottom lines of 14, 12 and 10 letters, tail is 3.
    for (std::size_t have = 0; tail < lines.size() && have < letters(last); ++tail) have += letters(lines[lines.size() - 1 - tail]);
    // Kept between 1 and fits - 1, so at least one earlier line remains to carry the cut mark;
    // with fits of 1, only the last line is shown.
    tail = std::clamp<std::size_t>(tail, 1, fits > 1 ? fits - 1 : 1);
    // With fits 8 and tail 3, the first 5 wrapped lines are kept.
    std::vector<std::string> shown(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(fits - tail));
    if (!shown.empty()) {
        std::u32string cut = platform::toU32(shown.back());
        const forms::Font& font = LblPrompt.font();
        forms::Host& host = runtime().host();
        auto marked = [&] { return platform::fromU32(cut) + "…"; };
        while (!cut.empty() && host.measureText(font, marked()).width > LblPrompt.width()) cut.pop_back();
        shown.back() = marked();
    }
    // The question's own lines follow right after the marked line.
    shown.insert(shown.end(), lines.end() - static_cast<std::ptrdiff_t>(tail), lines.end());
    // The lines are as shown: an ampersand in them is one to show, which a label's caption
    // doubles.
    std::string caption;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i) caption += "\r\n";
        for (char c : shown[i]) caption += c == '&' ? std::string("&&") : std::string(1, c);
    }
    LblPrompt.setCaption(caption);
}

void FrmQZMSGBOX::LblClick_Click(int Index) {
    // Only button 1 confirms; every other button leaves the zero that ask set.
    if (Index == 1) p_.g.MsgBoxResult = 1;
    unload();
}

// Only the button matters here; the shift state and the position are ignored.
void FrmQZMSGBOX::lblMove_MouseDown(int Button, int, int, int) { dragByStrip(*this, Button); }

}  // namespace qz
