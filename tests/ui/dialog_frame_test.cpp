// The face and frame the skinned dialogs share, as each one's load sets it up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/FrmAbout.h"
#include "app/program.h"
#include "net/FrmUpdata.h"
#include "session/FrmIME.h"
#include "tests/app/program_harness.h"
#include "tests/home/home_fixture.h"
#include "ui/FrmQZMSGBOX.h"

namespace {

using testsupport::pictureId;

// One row of the table: how to open a dialog through the program, how to reach its logo image and
// its top strip, the design sizes in twips that the program's sx and sy scale, and the picture id
// its background must carry.
struct Dialog {
    const char* name;
    std::function<forms::Form&(qz::Program&)> load;
    std::function<const forms::Image&(forms::Form&)> logo;
    std::function<const forms::Label&(forms::Form&)> strip;
    int width, height, stripWidth;
    const char* background;
};

// F is the concrete form type. The logo and strip accessors cast the generic form back to F, so
// they must only ever get the form that this row's load returned.
template <class F>
Dialog dialog(const char* name, F& (qz::Program::*open)(), int width, int height, int stripWidth,
              const char* background) {
    return {name,
            [open](qz::Program& p) -> forms::Form& { return (p.*open)(); },
            [](forms::Form& f) -> const forms::Image& { return static_cast<F&>(f).ImgLogo1; },
            [](forms::Form& f) -> const forms::Label& { return static_cast<F&>(f).lblMove; },
            width,
            height,
            stripWidth,
            background};
}

TEST(DialogFrame, EverySkinnedDialogWearsTheSameFace) {
    // The background and the three sizes differ between the dialogs. The caption, the window icon,
    // the logo and the strip height are the same for all four.
    const Dialog dialogs[] = {
        dialog<qz::FrmQZMSGBOX>("message box", &qz::Program::frmQZMSGBOX, 5550, 3750, 4500, "l20069"),
        dialog<qz::FrmAbout>("about box", &qz::Program::frmAbout, 6300, 4200, 5580, "l20070"),
        dialog<qz::FrmUpdata>("update window", &qz::Program::frmUpdata, 5550, 3750, 5580, "l20069"),
        dialog<qz::FrmIME>("input method", &qz::Program::frmIME, 6300, 4200, 5580, "l20070"),
    };
    // Each pass expects the design numbers run through p.sx and p.sy, so the layout is checked at
    // both 15 and 12 twips per pixel.
    for (const int tpp : {15, 12}) {
        // A fresh home run for each scale, so the second pass does not reuse forms loaded during
        // the first.
        hometest::HomeRun r;
        r.run(tpp);
        qz::Program& p = r.h->p();
        for (const Dialog& d : dialogs) {
            // Names the dialog and the scale in any failure, since one loop checks eight
            // combinations.
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(tpp));
            forms::Form& f = d.load(p);
            EXPECT_EQ(f.caption(), "Quorvane练习系统");
            EXPECT_EQ(pictureId(f.icon()), "l62011");
            EXPECT_EQ(pictureId(f.picture()), d.background);
            EXPECT_EQ(f.width(), p.sx(d.width));
            EXPECT_EQ(f.height(), p.sy(d.height));
            EXPECT_EQ(f.formBorderStyle(), 0);
            EXPECT_EQ(f.startUpPosition(), 2) << "centred when shown";
            const forms::Image& logo = d.logo(f);
            // The logo sits at design point 120, 90 after scaling.
            EXPECT_EQ((forms::Point{logo.left(), logo.top()}), (forms::Point{p.sx(120), p.sy(90)}));
            EXPECT_EQ(pictureId(logo.picture()), "l20067");
            const forms::Label& strip = d.strip(f);
            // The strip spans the top of the form from its left edge, as wide as the row says and
            // 540 design twips tall. It must have back style 0 and no caption.
            EXPECT_EQ(strip.rect(), (forms::Rect{0, 0, p.sx(d.stripWidth), p.sy(540)}));
            EXPECT_EQ(strip.backStyle(), 0);
            EXPECT_EQ(strip.caption(), "");
        }
    }
}

}  // namespace
