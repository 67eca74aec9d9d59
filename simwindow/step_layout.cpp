/*
 * Lays one step record out on the simulated window's controls, running each statement through the
 * caller's error handler on_ so that a failing position, size or load skips only that statement.
 * layOut drives the pass in a fixed order, and later parts read what earlier ones left. The hot
 * spot frame and the work area frame copy their label's final rectangle, and placeMenuBar reads
 * the menuBarX and menuBarY that showMenuBar has just stored. showTypingStep runs after layOut and
 * works from the hint caption and hint marks that placeHint left. Design twips become control
 * units through the program's sx and sy.
 */
#include "simwindow/step_layout.h"

#include <cstddef>

#include "app/program.h"
#include "platform/legacy_text.h"
#include "platform/numbers.h"
#include "simwindow/menu_file.h"

namespace qz::steps {

void prepareHotSpot(forms::Label& label) {
    label.setBackStyle(0);
    label.setCaption("");
    label.setWordWrap(true);
}

// Both scalers forward to the program's own, so every position placed here uses the same scale as
// the rest of the program.
int StepLayout::sx(double v) const { return p_.sx(v); }
int StepLayout::sy(double v) const { return p_.sy(v); }

void StepLayout::setBoxFonts() {
    // The whole loop is one guarded statement, so a fault on the command box also skips the
    // in-place box. At ScaleX 0.8 both boxes get 7.2 points.
    on_([&] {
        for (forms::TextBox* t : {&s_.commandBox, &s_.inPlaceBox}) {
            forms::Font f = t->font();
            f.size = 9 * p_.g.ScaleX;
            t->setFont(f);
        }
    });
}

std::optional<std::string> StepLayout::layOut(const StepRecord& r, const LayoutRules& rules) {
    showPictures(r, rules);
    placeHotSpot(r.hotSpot);
    placeCommandBox(r);
    // The hint's result is held until the end. Nullopt means the hint kept its earlier place and
    // caption.
    std::optional<std::string> hint = placeHint(r);
    showMenuBar(r);
    takeStepCode(r.code);
    resetTitles();
    placeWorkArea(r);
    // Each snap coordinate is a separate statement, so an X that overflows int16 still lets Y be
    // stored.
    on_([&] { s_.snapX = r.snapX.int16(); });
    on_([&] { s_.snapY = r.snapY.int16(); });
    return hint;
}

template <class C>
void StepLayout::showPicture(C& c, int slot, const std::string& id, const LayoutRules& rules) {
    // The id is recorded before the load is tried, so pictureIds holds it even when the load
    // fails. The slot is 0 for the background and k + 1 for image k.
    if (rules.pictureIds) (*rules.pictureIds)[static_cast<std::size_t>(slot)] = id;
    // The id is appended to DataDir with no separator added, then ".mxy".
    const std::string path = p_.g.DataDir + id + ".mxy";
    auto set = [&](forms::PicturePtr picture) { c.setPicture(std::move(picture)); };
    // The clear runs outside the guard, so the control is already empty if the guarded load that
    // follows fails.
    if (rules.clearBeforeLoading) set(nullptr);
    // Without clearBeforeLoading, a failed load skips this statement and the control keeps its
    // previous picture.
    on_([&] { set(p_.LoadPicture(path)); });
}

void StepLayout::showPictures(const StepRecord& r, const LayoutRules& rules) {
    // A background of "888888" skips both the load and the id record, so pictureIds[0] keeps its
    // earlier id.
    if (!r.keepsBackground()) showPicture(s_.window, 0, r.background, rules);
    for (int k = 0; k < 5; ++k) {
        forms::Image& im = *s_.images[static_cast<std::size_t>(k)];
        const PictureSlot& slot = r.images[k];
        // A hidden slot keeps its old position and picture, and its pictureIds entry is not
        // written.
        if (slot.hidden) {
            im.setVisible(false);
            continue;
        }
        on_([&] { im.setLeft(sx(slot.left.int16())); });
        on_([&] { im.setTop(sy(slot.top.int16())); });
        if (!slot.keepsPicture()) showPicture(im, k + 1, slot.picture, rules);
        // The image is shown even when its position or picture statement failed.
        im.setVisible(true);
    }
}

void StepLayout::placeHotSpot(const HotSpot& spot) {
    forms::Label& l = s_.hotSpot;
    if (spot.none) {
        // Shrunk to a point where it was, still there.
        on_([&] { l.setWidth(sx(1)); });
        on_([&] { l.setHeight(sy(1)); });
    } else {
        // Only this branch makes the label visible; the none branch leaves visibility as the
        // earlier step set it.
        l.setVisible(true);
        // A label still sizing itself from an earlier step would not take the height.
        on_([&] {
            if (!spot.sizesItself()) l.setAutoSize(false);
        });
        on_([&] { l.setLeft(sx(spot.left.int16())); });
        on_([&] { l.setTop(sy(spot.top.int16())); });
        on_([&] { l.setWidth(sx(spot.width.int16())); });
        // AutoSize goes back on only after Left, Top and Width are set, so the label sizes itself
        // from the record's width.
        on_([&] {
            if (!spot.sizesItself()) l.setHeight(sy(spot.height.int16()));
            else l.setAutoSize(true);
        });
    }
    // The frame copies whatever rectangle the label ended with, including the 1 by 1 point, and is
    // moved outside the guard.
    s_.hotSpotFrame.move(l.left(), l.top(), l.width(), l.height());
}

// When n names none, the texts file is never opened. An empty file or a failed read leaves the
// text empty. A number past the end gives the last line's text, because numberedLine falls back to
// that line.
std::string StepLayout::textOf(const TextNumber& n, const std::string& none) {
    if (n.none()) return none;
    std::string text;
    on_([&] {
        if (auto line = numberedLine(p_.g.TextsFilePath, n.int16())) text = steps::textOf(*line);
    });
    return text;
}

void StepLayout::placeCommandBox(const StepRecord& r) {
    forms::TextBox& box = s_.commandBox;
    bool shown = false;
    // The whole twenty-column field is read as one number, so any nonzero digit shows the box. A
    // failed read leaves shown false, which hides it.
    on_([&] { shown = r.commandBoxValue.value() != 0; });
    if (!shown) {
        box.setVisible(false);
        // The in-place box is hidden with the command box, so a "0021" box from an earlier step
        // does not stay on screen.
        s_.inPlaceBox.setVisible(false);
        return;
    }
    box.setVisible(true);
    const Box& b = r.commandBox;
    on_([&] { box.setLeft(sx(b.left.int16())); });
    on_([&] { box.setTop(sy(b.top.int16())); });
    on_([&] { box.setWidth(sx(b.width.int16())); });
    on_([&] { box.setHeight(sy(b.height.int16())); });
    box.setText(textOf(r.initialText, ""));
    // A hidden window cannot take the focus; it gets it when shown.
    if (s_.window.effectivelyVisible()) on_([&] { box.setFocus(); });
    // Selecting every character, as counted by platform::charCount, lets the first keystroke
    // replace the initial text.
    box.setSelStart(0);
    box.setSelLength(static_cast<int>(platform::charCount(box.text())));
}

std::optional<std::string> StepLayout::placeHint(const StepRecord& r) {
    // A carried hint returns before hintMarks is cleared, so typingHint still sees what an earlier
    // typing step added.
    if (r.hintCarried) return std::nullopt;
    s_.hintMarks = {};
    on_([&] { s_.hint.setLeft(sx(r.hintLeft.int16())); });
    on_([&] { s_.hint.setTop(sy(r.hintTop.int16())); });
    // Two spaces become the caption when no text is named.
    const std::string caption = textOf(r.hintText, "  ");
    s_.hint.setCaption(caption);
    return caption;
}

void StepLayout::showMenuBar(const StepRecord& r) {
    bool shown = false;
    on_([&] { shown = r.menuBarValue.value() != 0; });
    if (shown) {
        on_([&] { s_.menuBarX = r.menuBarX.int16(); });
        on_([&] { s_.menuBarY = r.menuBarY.int16(); });
        placeMenuBar();
    }
    // All eleven titles follow shown, even when positioning failed. A hidden bar leaves menuBarX
    // and menuBarY as the earlier step stored them.
    for (int i = 0; i <= 10; ++i) s_.titles(i).setVisible(shown);
}

void StepLayout::placeMenuBar() {
    const Shared& g = p_.g;
    for (int i = 0; i <= 10; ++i) {
        forms::Label& title = s_.titles(i);
        forms::Label& back = s_.highlights(i);
        // Title i starts 810 design twips after title i - 1 before scaling. With menuBarX 100 and
        // ScaleX 1, title 2 sits at 1720.
        on_([&] { title.setLeft(platform::clng((s_.menuBarX + 810.0 * i) * g.ScaleX)); });
        on_([&] { title.setTop(platform::clng(s_.menuBarY * g.ScaleY)); });
        on_([&] { back.setWidth(sx(810)); });
        on_([&] { back.setHeight(sy(255)); });
        // The highlight is centred on the title's current rectangle. A title 900 wide with a
        // highlight 810 wide puts the highlight 45 right of the title's Left.
        on_([&] { back.setLeft(platform::clng(title.left() + (title.width() - back.width()) / 2.0)); });
        on_([&] { back.setTop(platform::clng(title.top() + (title.height() - back.height()) / 2.0)); });
    }
}

void StepLayout::takeStepCode(const std::string& code) {
    // The step code value is stored for every step. Only codes starting with A, B or C reload the
    // bar's captions; other codes keep the earlier titles.
    on_([&] { s_.stepCode = stepCodeValue(code); });
    if (!code.empty() && (code[0] == 'A' || code[0] == 'B' || code[0] == 'C'))
        for (int i = 0; i <= 10; ++i) s_.titles(i).setCaption(menus::BarTitles[static_cast<std::size_t>(i)]);
}

void StepLayout::resetTitles() {
    for (int i = 0; i <= 10; ++i) {
        s_.titles(i).setForeColor(forms::colors::ButtonText);
        s_.highlights(i).setVisible(false);
    }
}

void StepLayout::placeWorkArea(const StepRecord& r) {
    forms::Label& area = s_.workArea;
    if (r.workAreaNone) {
        // With no work area, the label moves to Left -1 at 1 by 1 and keeps its Top and its
        // visibility.
        area.move(-1, area.top(), 1, 1);
    } else {
        const Box& b = r.workArea;
        area.setVisible(true);
        on_([&] { area.setLeft(sx(b.left.int16())); });
        on_([&] { area.setTop(sy(b.top.int16())); });
        on_([&] { area.setWidth(sx(b.width.int16())); });
        on_([&] { area.setHeight(sy(b.height.int16())); });
    }
    s_.workAreaFrame.move(area.left(), area.top(), area.width(), area.height());
}

void StepLayout::showInPlaceBox() {
    forms::TextBox& from = s_.commandBox;
    forms::TextBox& box = s_.inPlaceBox;
    s_.hotSpotFrame.setVisible(false);
    // Text and rectangle come from the command box as placeCommandBox left it, so the in-place box
    // takes exactly its place.
    box.setText(from.text());
    box.move(from.left(), from.top(), from.width(), from.height());
    box.setVisible(true);
    from.setVisible(false);
}

void StepLayout::showTypingStep(const StepRecord& r) {
    const std::string& code = r.code;
    if (code == "0021") showInPlaceBox();
    else s_.inPlaceBox.setVisible(false);
    if (code == "0020" || code == "0021") s_.hotSpotFrame.setVisible(false);
    // The caption passed in is the one placeHint just set or, for a carried hint, the one an
    // earlier step left.
    s_.hint.setCaption(typingHint(code, s_.hint.caption(), r.hintCarried, s_.hintMarks));
}

}  // namespace qz::steps
