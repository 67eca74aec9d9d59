/*
 * Shows the about dialog. The constructor creates the label, button and line arrays and gives them
 * fixed colours and fonts. Form_Load then places each control in design units converted by sx and
 * sy, and fills the texts from the shared product information and from the home form. A click on
 * the folder label opens the program folder, a click on either button closes the dialog, and
 * pressing on the lblMove strip drags the window.
 */
#include "app/FrmAbout.h"

#include "app/program.h"
#include "forms/on_error.h"
#include "home/FrmFengmian.h"
#include "platform/shell.h"
#include "ui/dialog_frame.h"

namespace qz {

namespace {
constexpr forms::Color Blue = 0x00E97F0C;
using forms::colors::Red;
constexpr forms::Color Grey = 0x00808080;
}  // namespace

FrmAbout::FrmAbout(Program& p)
    : forms::Form(p.rt, "FrmAbout"),
      ImgLogo1(this, "ImgLogo1"),
      lblMove(this, "lblMove"),
      LblClick(this, "LblClick"),
      Label1(this, "Label1"),
      Line1(this, "Line1"),
      p_(p) {
    setShowInTaskbar(false);
    // Index 5 is not loaded here. Label 3 alone keeps a fixed size, because Form_Load gives it a
    // box and it wraps its text inside it.
    for (int i : {0, 1, 2, 3, 4, 6}) {
        forms::Label& l = Label1.load(i);
        l.setBackStyle(0);
        l.setAutoSize(i != 3);
        l.setFont({"宋体", 10});
        l.setForeColor(forms::colors::ButtonText);
    }
    Label1(2).setForeColor(forms::colors::White);
    Label1(1).setForeColor(Blue);
    Label1(4).setForeColor(Red);
    Label1(4).setFont({"宋体", 12, true});
    Label1(3).setWordWrap(true);
    Line1.load(4).setBorderColor(Grey);
    Line1.load(3).setBorderColor(forms::colors::White);
    for (int i = 0; i < 2; ++i) {
        vtrlButton& b = LblClick.load(i);
        b.setForeColor(forms::colors::White);
        b.setFont({"宋体", 9});
    }
    // bind hands each element and its index to the lambda, so the click handler learns which
    // element was clicked.
    LblClick.bind([this](vtrlButton& b, int i) { b.Click = [this, i] { LblClick_Click(i); }; });
    Label1.bind([this](forms::Label& l, int i) { l.Click = [this, i] { Label1_Click(i); }; });
    lblMove.MouseDown = [this](int b, int s, int x, int y) { lblMove_MouseDown(b, s, x, y); };
}

void FrmAbout::Form_Load() {
    Shared& g = p_.g;
    // Each step goes through silent on its own rather than the whole load in one call, so a
    // failure is handled step by step.
    forms::OnError silent;
    auto sx = [&](double v) { return p_.sx(v); };
    auto sy = [&](double v) { return p_.sy(v); };
    auto pic = [&](const std::string& id) { return p_.SkinPicture(id); };
    skinDialog(p_, *this, ImgLogo1, 6300, 4200, "l20070", silent);
    silent([&] { setTopmost(true); });
    const std::string product = g.ProductInfo[0] + g.ProductInfo[9];
    silent([&] { Label1(1).setCaption(product); });
    silent([&] { Label1(2).setCaption(product); });
    placeDialogFrame(p_, *this, lblMove, LblClick(0), silent);
    silent([&] { LblClick(1).move(sx(4680), sy(3480), sx(1350), sy(450)); });
    silent([&] { LblClick(0).setPicture(pic("l20003")); });
    silent([&] { LblClick(1).setPicture(pic("l20001")); });

    // Font sizes follow the horizontal scale: with ScaleX 1.25, size is 12.5 and heading label 4
    // gets 15.
    const double size = 10 * g.ScaleX;
    silent([&] { Label1(2).moveTo(sx(600), sy(180)); });
    silent([&] { Label1(2).setFontSize(size); });
    silent([&] { Label1(1).moveTo(sx(480), sy(720)); });
    silent([&] { Label1(1).setFontSize(size); });
    // Labels 4, 0, 3 and 6 take their left edge from label 1, so label 1 must be moved before
    // them.
    silent([&] { Label1(4).moveTo(Label1(1).left(), sy(1080)); });
    silent([&] { Label1(4).setFontSize(12 * g.ScaleX); });
    silent([&] { Label1(4).setCaption("── " + g.ModuleTitle); });
    silent([&] { Label1(0).moveTo(Label1(1).left(), sy(1500)); });
    silent([&] { Label1(0).setFontSize(size); });
    silent([&] { Label1(0).setCaption(p_.frmFengmian().LblInfo(0).caption()); });
    // Label 3 gets a box of 5490 by 540 design units and, having no autosize, wraps the folder
    // path inside it.
    silent([&] { Label1(3).move(Label1(1).left(), sy(1800), sx(5490), sy(540)); });
    silent([&] { Label1(3).setFontSize(size); });
    silent([&] { Label1(3).setCaption("系统工作目录: " + g.ProgramFolder); });
    silent([&] {
        // Pointer 99 goes with the mouse icon set next, which is the cursor shown over the
        // clickable folder label.
        Label1(3).setMousePointer(99);
        Label1(3).setMouseIcon(pic("9l0015"));
    });
    silent([&] { Label1(6).moveTo(Label1(1).left(), sy(3600)); });
    silent([&] { Label1(6).setFontSize(size); });
    silent([&] { Label1(6).setCaption(g.ProductInfo[7]); });

    silent([&] { Line1(4).setPoints(sx(360), sy(2385), sx(5760), sy(2385)); });
    silent([&] {
        const forms::Line& grey = Line1(4);
        Line1(3).setPoints(grey.x1() + sx(15), grey.y1() + sy(15), grey.x2() + sx(15), grey.y2() + sy(15));
    });
}

void FrmAbout::Label1_Click(int Index) {
    // Only the folder label reacts; every other index does nothing.
    if (Index == 3) p_.svc.shell->openLink(p_.g.ProgramFolder);
}

// Either button closes the dialog, whatever its index.
void FrmAbout::LblClick_Click(int) { unload(); }

void FrmAbout::lblMove_MouseDown(int Button, int, int, int) { dragByStrip(*this, Button); }

}  // namespace qz
