// The part of a step's layout that the simulated window and the demonstration player share:
// both lay the same record out on the same kinds of controls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "forms/form.h"
#include "forms/on_error.h"
#include "simwindow/step_record.h"

namespace qz {
class Program;
}

namespace qz::steps {

// The controls a step is laid out on, and the values the window's own code reads afterwards.
struct StepScreen {
    forms::Form& window;
    std::array<forms::Image*, 5> images;
    forms::Label& hotSpot;
    forms::Shape& hotSpotFrame;
    forms::TextBox& commandBox;
    // The box shown in the command box's place by a "0021" step.
    forms::TextBox& inPlaceBox;
    forms::Label& hint;
    forms::ControlArray<forms::Label>& titles;
    forms::ControlArray<forms::Label>& highlights;
    forms::Label& workArea;
    forms::Shape& workAreaFrame;
    std::int32_t& menuBarX;
    std::int32_t& menuBarY;
    std::int32_t& stepCode;
    HintMarks& hintMarks;
    std::int16_t& snapX;
    std::int16_t& snapY;
};

// Readies the label that serves as a step's hot spot: transparent, without a caption, and
// wrapped, so that a record of height 0, which switches its automatic sizing on, leaves it as
// wide as the record says and one line of its font high: still there to be hit.
void prepareHotSpot(forms::Label& label);

// Where the two windows differ inside what they share.
struct LayoutRules {
    // A picture that cannot be loaded leaves the control without one, rather than with the
    // picture it showed before.
    bool clearBeforeLoading = false;
    // Where each picture id about to be loaded is written: slot 0 the background, 1 to 5 the
    // images.
    std::array<std::string, 6>* pictureIds = nullptr;
};

// Every statement goes through the caller's error handling, so a fault skips that statement
// and no other.
class StepLayout {
public:
    StepLayout(Program& p, StepScreen& screen, forms::OnError& on) : p_(p), s_(screen), on_(on) {}

    // Both text boxes' font at 9 points, scaled.
    void setBoxFonts();
    // Lays r out in this order: the pictures, the hot spot and its frame, the command box, the
    // hint, the menu bar, the step code and the titles, the work area and its frame, the snap
    // point. Returns the hint's new caption, or nullopt when the record carries the hint over.
    std::optional<std::string> layOut(const StepRecord& r, const LayoutRules& rules);
    // After the rest of the step: a "0021" step's box in the command box's place, no in-place
    // box for any other step, no hot spot frame for a "0020" or "0021" step, and the hint as a
    // typing step words it.
    void showTypingStep(const StepRecord& r);

private:
    // The titles 810 design twips apart from (menuBarX, menuBarY), each highlight centred on
    // its title.
    void placeMenuBar();
    // Every title in the button-text colour, no highlight shown.
    void resetTitles();
    // A "0021" step's box in the command box's place, with its text, instead of it.
    void showInPlaceBox();
    void showPictures(const StepRecord& r, const LayoutRules& rules);
    template <class C>
    void showPicture(C& c, int slot, const std::string& id, const LayoutRules& rules);
    void placeHotSpot(const HotSpot& spot);
    void placeCommandBox(const StepRecord& r);
    std::optional<std::string> placeHint(const StepRecord& r);
    void showMenuBar(const StepRecord& r);
    void takeStepCode(const std::string& code);
    void placeWorkArea(const StepRecord& r);
    // The text of the texts-file line n names; `none` when n names none.
    std::string textOf(const TextNumber& n, const std::string& none);
    int sx(double v) const;
    int sy(double v) const;

    Program& p_;
    StepScreen& s_;
    forms::OnError& on_;
};

}  // namespace qz::steps
