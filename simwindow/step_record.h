// The step files and the texts file of a question set: fixed-column records read by
// characters after decoding, and numbered lines found by counting from the file's start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qz::steps {

inline constexpr int RecordLength = 196;

// Columns a to b (from 1) of a record, as text; columns past the end read as "".
std::string field(const std::string& record, int a, int b);
// The step's four-character code, columns 8 to 11.
std::string stepCode(const std::string& record);
// True when every column a to b holds "0".
bool allZeros(const std::string& record, int a, int b);

// A numeric field's text, read as a number only where it is used, so that a number out of
// range fails the statement that uses it and no other.
struct Number {
    std::string text;
    // The leading number.
    double value() const;
    // As a 16-bit position or size; above 32767 raises error 6 (overflow).
    std::int16_t int16() const;
};

// A texts-file line named by three digits; "000" names none.
struct TextNumber : Number {
    bool none() const { return text == "000"; }
};

// A rectangle in design twips.
struct Box {
    Number left, top, width, height;
};

// One of the five image slots: Left, Top and picture id.
struct PictureSlot {
    // The ten position columns are all "0".
    bool hidden = true;
    Number left, top;
    std::string picture;
    // "888888" keeps the picture the image already shows.
    bool keepsPicture() const;
};

struct HotSpot : Box {
    // All twenty columns are "0": the label shrinks to a point where it was.
    bool none = true;
    // Height 0: the label sizes itself to its empty caption.
    bool sizesItself() const { return height.int16() == 0; }
};

// One line of a steps file, split into its fields. Columns past the line's end read as "".
struct StepRecord {
    StepRecord() : StepRecord(std::string()) {}
    explicit StepRecord(const std::string& line);

    // "EE": a left click on the work area never advances the step.
    std::string clickLock;
    std::string code;
    // The work-area drag's family ("004", "005") and the Shift state it must carry.
    std::string dragFamily;
    Number dragShift;
    // "888888" keeps the window's background.
    std::string background;
    bool keepsBackground() const;
    // Image1 to Image5.
    PictureSlot images[5];
    HotSpot hotSpot;
    // The command box is shown when the whole of its twenty columns reads as a number not 0.
    Number commandBoxValue;
    Box commandBox;
    // In records without a command box: "S" a standard pointer, "M" a cursor file, and its
    // number, the field's last two characters.
    std::string pointerKind;
    std::string pointerNumber;
    TextNumber initialText;
    TextNumber answerText;
    // All ten position columns "0": the hint keeps its place and text.
    bool hintCarried = true;
    Number hintLeft, hintTop;
    TextNumber hintText;
    // The menu bar is shown when its ten columns read as a number not 0.
    Number menuBarValue;
    Number menuBarX, menuBarY;
    // A menu of the step opens under a menu-bar title; "00000" as its Y opens it at the pointer.
    bool dropDownMenu = false;
    // "X" in column 130 with columns 132 and 133 differing: the step's target is reached twice.
    bool arrivesTwice = false;
    // "Q" first: the step shows the back button; the whole field is kept as the back step.
    std::string backStep;
    bool hasBackButton() const { return backStep.rfind('Q', 0) == 0; }
    Number snapX, snapY;
    // Columns 187-196 all "0": no work area.
    bool workAreaNone = true;
    Box workArea;
    // "0": a left click on the work area advances the step.
    std::string workAreaClick;
};

// The value of a four-character step code: "A", "B" or "C" and three digits are the menu
// families 10000, 11000 and 50000; anything else is its leading number. An exponent form
// beyond 32 bits ("1E99") raises error 6 (overflow).
std::int32_t stepCodeValue(const std::string& code);

// Line n (from 1) of a CP936 file, decoded; a number below 1 or past the end gives the
// last line, and `reached` (when given) says whether line n itself was read. nullopt for an
// empty file. Errors as platform::readLines. The file is read once, from its start, and no
// further than the line asked for.
std::optional<std::string> numberedLine(const std::string& path, long n, bool* reached = nullptr);

// A texts-file line's text: from its fourth character.
std::string textOf(const std::string& line);

// What a hint shown by a typing step already carries: its "输入 " prefix, and the ending of
// the typed menu code.
struct HintMarks {
    bool prefixed = false;
    bool ended = false;
};
// The hint a typing step ("0020", "0021", "A111") shows: "输入 " and the caption up to its
// first "|", with the ending for "A111". A hint carried over from an earlier step keeps what
// that step gave it, the prefix once and the ending once. Other codes leave both alone.
std::string typingHint(const std::string& code, const std::string& caption, bool carried, HintMarks& marks);

// How many steps the question starting at firstLine has: up to and including its "9999"
// record, or to the end of the file when it has none (at least 1).
int questionStepCount(const std::string& path, long firstLine);

// The standard pointer a step's pointer number names: 0 to 15; any other number is the
// default, 0.
int standardPointer(const std::string& number);

// The key a "6SKK" code expects for its two digits.
int remapKey(int kk);

}  // namespace qz::steps
