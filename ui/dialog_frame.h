// The frame the small dialogs share: the program's icon and title over a skin picture with the
// logo at its top left, borderless, centred when shown, a transparent strip across the top that
// drags the window, and, on most, a small close button at the top right.
#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/on_error.h"

namespace qz {

class Program;

// The dialog's face, set at its load: icon, title, its size in design twips, its background
// picture and the logo. Each its own step of `on`.
void skinDialog(Program& p, forms::Form& form, forms::Image& logo, double width, double height,
                const std::string& background, forms::OnError& on);

// Borderless, centred when shown, and the drag strip across the top.
void placeDragStrip(Program& p, forms::Form& form, forms::Label& strip, forms::OnError& on, double stripWidth = 5580);

// The drag strip, and the close button. Called from the dialog's load once its width is set, so the close button keeps 420 scaled
// twips to the right edge at every scale. Each placement is its own step of `on`.
void placeDialogFrame(Program& p, forms::Form& form, forms::Label& strip, forms::Control& close,
                      forms::OnError& on, double stripWidth = 5580);

// The strip's mouse-down: the left button drags the window, the others do nothing.
void dragByStrip(forms::Form& form, int Button);

}  // namespace qz
