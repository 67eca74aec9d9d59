// Step records of the question bank: building the fixed-column lines and checking a unit's
// files before they are written, so no learner meets a step that cannot be completed.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qz::tools {

inline constexpr int kRecordColumns = 196;
// The simulated window's design area and the question panel docked on its bottom-right corner,
// in design twips (15 to a pixel).
inline constexpr int kWindowWidth = 12000, kWindowHeight = 9000;
inline constexpr int kPanelWidth = 4980, kPanelHeight = 3630;
inline constexpr int kBackButtonWidth = 1095, kBackButtonHeight = 285;
inline constexpr const char* kKeepPicture = "888888";
inline constexpr int kTwipsPerPixel = 15;  // design twips to a pixel of the 800 x 600 window
// What a hot spot of height 0 covers at most: one line of its 9-point font, with room.
inline constexpr int kOneLineHotSpot = 300;

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool overlaps(const Rect& o) const {
        return left < o.left + o.width && o.left < left + width && top < o.top + o.height && o.top < top + height;
    }
};

struct ImageSlot {
    int left = 0, top = 0;
    std::string id;  // six characters
};

struct Step {
    std::string code;                       // four characters
    std::string background = kKeepPicture;  // six characters
    std::optional<ImageSlot> image1;
    std::optional<Rect> hotSpot;
    char pointer = 0;  // 'M' a cursor file, 'S' a standard pointer, else the default
    int pointerNumber = 0;
    std::optional<Rect> hintAt;  // only left and top are written
    int hintText = 0;            // line of the texts file, 0 for none
    std::optional<Rect> menuBar;  // origin in left and top
    int back = 0;                // steps the back button goes back; 0 shows none
    int backLeft = 0, backTop = 0;
    std::optional<Rect> box;     // the command box; its height takes the pointer's columns
    int prefill = 0, answer = 0;  // lines of the texts file, 0 for none
    std::optional<ImageSlot> image5;  // the dragged picture
    int snapLeft = 0, snapTop = 0;    // its target; shares the back button's columns
    std::optional<Rect> workArea;
    bool areaClick = false;  // a left press on the work area completes the step
};

// Step codes by their shape: an answer typed in a box ("0020", "0021"), a drag with keys held
// ("004S", "005S"), a picture dropped back in place ("8001"-"8009") and an item of a menu, the
// menu bar's ("A", "B", "C") or a shortcut menu's ("3", "4") and three digits.
bool typedCode(const std::string& code);
bool dragCode(const std::string& code);
bool pictureCode(const std::string& code);
bool menuCode(const std::string& code);

// The 196 columns of one step. Throws std::invalid_argument when a value does not fit its field.
std::string stepRecord(const Step& s);

// A place of the screenshots that must stay in sight, and how a message names it.
struct NamedPlace {
    Rect at;
    std::string name;
};

// Where the hint label stands at most with this caption at (left, top), in design twips: the
// window sizes it to its 10.5-point bold text, which no host draws wider or taller than this.
Rect hintArea(int left, int top, const std::string& caption);
// Why a hint there would not be seen whole or would hide what the learner needs: outside the
// window, under the step's command box or the question panel, real windows drawn over the
// pictures, or over one of the places to keep clear. Empty when it is fine there.
std::string hintHidden(const Rect& hint, const std::optional<Rect>& box, std::span<const NamedPlace> keepClear = {});

// The input that completes a step of `code` and, in the same go, the step after it of `next`,
// as the window's handlers test one event against the step that is current when each test
// runs ("Enter", "Shift+Enter", "right click", ...). Empty when no input completes both.
std::string oneInputForBoth(const std::string& code, const std::string& next);
// How many separate actions a task text asks for: its clicks, key presses, typed texts, drags
// and pointer moves ("按住Shift键单击" is one).
int actionsNamed(const std::string& task);
// Whether a task asks for nothing the window would show: no action but moving the pointer.
bool asksForNothingVisible(const std::string& task);

// "0001" and its question text: code UUQQ, step count as two digits, the text.
std::string questionRecord(int unit, int question, int steps, const std::string& text);

class BankError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BankFacts {
    std::set<std::string> pictures;  // ids of the bank pictures written
    std::set<int> cursors;           // numbers of the cursor files written
    std::vector<std::string> textLines;  // the texts file's lines
    std::vector<std::string> menuLines;  // the menu file
    std::vector<NamedPlace> keepClear;   // what no hint may cover, as the tab strip
    // Pictures showing the drawing's shortcut menu: the command its first entry repeats.
    std::map<std::string, std::string> menuRepeats;
    // Backgrounds whose last command is known: that command, as the window echoes it ("LINE").
    std::map<std::string, std::string> lastCommands;
};

// Checks one unit's steps file against its question file. Throws BankError naming the unit,
// the question, the step and what is wrong; a question whose pictures never change after its
// first step is wrong unless its task asks for nothing visible, and so is a shortcut menu shown
// over a background that repeats another command than the background's last one.
void checkUnit(int unit, const std::vector<std::string>& steps, const std::vector<std::string>& questions,
               const BankFacts& facts);

}  // namespace qz::tools
