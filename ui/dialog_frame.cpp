/*
 * Builds the frame the small dialogs share, in design twips scaled through the Program. The face
 * comes first, from skin pictures, and then the borderless window with its top drag strip. The
 * close button is placed from the form's current width, so that width must already be set. The
 * strip's mouse-down then starts a window drag.
 */
#include "ui/dialog_frame.h"

#include "app/program.h"
#include "forms/types.h"

namespace qz {

void skinDialog(Program& p, forms::Form& form, forms::Image& logo, double width, double height,
                const std::string& background, forms::OnError& on) {
    on([&] { form.setIcon(p.SkinPicture("l62011")); });
    on([&] { form.setCaption(ProductTitle); });
    // Scaled through p.sx and p.sy; FrmQZMSGBOX passes 5550 by 3750.
    on([&] { form.setWidth(p.sx(width)); });
    on([&] { form.setHeight(p.sy(height)); });
    on([&] { form.setPicture(p.SkinPicture(background)); });
    on([&] { logo.moveTo(p.sx(120), p.sy(90)); });
    on([&] { logo.setPicture(p.SkinPicture("l20067")); });
}

void placeDragStrip(Program& p, forms::Form& form, forms::Label& strip, forms::OnError& on, double stripWidth) {
    on([&] { form.setFormBorderStyle(0); });
    on([&] { form.setStartUpPosition(2); });
    on([&] {
        strip.setBackStyle(0);
        strip.setCaption("");
        // The strip covers the top 540 design twips from the left edge, stripWidth wide.
        // FrmQZMSGBOX passes 4500, so its strip ends before the close button.
        strip.move(0, 0, p.sx(stripWidth), p.sy(540));
    });
}

void placeDialogFrame(Program& p, forms::Form& form, forms::Label& strip, forms::Control& close,
                      forms::OnError& on, double stripWidth) {
    placeDragStrip(p, form, strip, on, stripWidth);
    // The close button is 330 square and 90 down, which leaves 90 scaled twips between its right
    // side and the form's edge.
    on([&] { close.move(form.width() - p.sx(420), p.sy(90), p.sx(330), p.sy(330)); });
}

void dragByStrip(forms::Form& form, int Button) {
    if (Button == forms::buttons::Left) form.beginDrag();
}

}  // namespace qz
