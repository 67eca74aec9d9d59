/*
 * Splits a fixed-column steps-file line into a StepRecord, and reads numbered lines and question
 * lengths from the texts and steps files. Columns count from 1 and are cut with
 * platform::midChars, so a short line gives short or empty fields rather than failing. Numeric
 * fields stay as text in Number until value or int16 is called. Several column ranges are read
 * twice: the command box, hint, menu bar and work area columns each give one whole value and
 * separate parts.
 */
#include "simwindow/step_record.h"

#include "platform/legacy_text.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

namespace qz::steps {

// Columns a to b inclusive, so field(r, 8, 11) takes four characters starting at the eighth.
std::string field(const std::string& record, int a, int b) { return platform::midChars(record, a, b - a + 1); }

std::string stepCode(const std::string& record) { return field(record, 8, 11); }

bool allZeros(const std::string& record, int a, int b) {
    // A field cut short by the line's end is shorter than the zero string, so it never counts as
    // all zeros.
    return field(record, a, b) == std::string(static_cast<std::size_t>(b - a + 1), '0');
}

double Number::value() const { return platform::val(text); }

std::int16_t Number::int16() const { return platform::cint(value()); }

namespace {

// The picture id that keeps what is shown.
const std::string Kept = "888888";

}  // namespace

bool PictureSlot::keepsPicture() const { return picture == Kept; }

namespace {

Number number(const std::string& r, int a, int b) { return {field(r, a, b)}; }
TextNumber textNumber(const std::string& r, int a, int b) { return {{field(r, a, b)}}; }
// Left, Width and Height are five columns each, and Height follows Width. Only Top's columns are
// given separately, since the work area's Top is four wide. For example, box(r, 86, 91, 95, 96)
// reads 86-90, 91-95, 96-100 and 101-105.
Box box(const std::string& r, int left, int topA, int topB, int width) {
    return {number(r, left, left + 4), number(r, topA, topB), number(r, width, width + 4),
            number(r, width + 5, width + 9)};
}

}  // namespace

// Pointer kind and number share columns 101-105 with the command box's Height, and backStep shares
// 125-129 with menuBarX.
StepRecord::StepRecord(const std::string& r)
    : clickLock(field(r, 6, 7)),
      code(stepCode(r)),
      dragFamily(field(r, 8, 10)),
      dragShift(number(r, 11, 11)),
      background(field(r, 12, 17)),
      commandBoxValue(number(r, 86, 105)),
      commandBox(box(r, 86, 91, 95, 96)),
      pointerKind(field(r, 101, 101)),
      pointerNumber(platform::rightChars(field(r, 101, 105), 2)),
      initialText(textNumber(r, 106, 108)),
      answerText(textNumber(r, 109, 111)),
      hintCarried(allZeros(r, 112, 121)),
      hintLeft(number(r, 112, 116)),
      hintTop(number(r, 117, 121)),
      hintText(textNumber(r, 122, 124)),
      menuBarValue(number(r, 125, 134)),
      menuBarX(number(r, 125, 129)),
      menuBarY(number(r, 130, 134)),
      dropDownMenu(field(r, 130, 134) != "00000"),
      arrivesTwice(field(r, 130, 130) == "X" && field(r, 132, 132) != field(r, 133, 133)),
      backStep(field(r, 125, 129)),
      snapX(number(r, 167, 171)),
      snapY(number(r, 172, 176)),
      workAreaNone(allZeros(r, 187, 196)),
      // The work area's Top has four columns; column 182 between is the click flag.
      workArea(box(r, 177, 183, 186, 187)),
      workAreaClick(field(r, 182, 182)) {
    // Each image slot takes ten position columns and six picture columns. The slot at 18 covers
    // 18-33, and the slot at 151 ends at 166, just before snapX.
    const int slots[5] = {18, 34, 50, 135, 151};
    for (int k = 0; k < 5; ++k) {
        const int s = slots[k];
        images[k] = {allZeros(r, s, s + 9), number(r, s, s + 4), number(r, s + 5, s + 9), field(r, s + 10, s + 15)};
    }
    // Assigning through the Box base fills only the rectangle, and none is then set from all
    // twenty columns.
    static_cast<Box&>(hotSpot) = box(r, 66, 71, 75, 76);
    hotSpot.none = allZeros(r, 66, 85);
}

bool StepRecord::keepsBackground() const { return background == Kept; }

std::int32_t stepCodeValue(const std::string& code) {
    const char first = code.empty() ? '\0' : code[0];
    // "A123" gives 10000 + 123 = 10123, "C005" gives 50005, and "0020" falls through to val and
    // gives 20.
    std::int32_t base = first == 'A' ? 10000 : first == 'B' ? 11000 : first == 'C' ? 50000 : -1;
    if (base < 0) return platform::clng(platform::val(code));
    return base + platform::clng(platform::val(platform::rightChars(code, 3)));
}

std::optional<std::string> numberedLine(const std::string& path, long n, bool* reached) {
    long count = 0;
    std::optional<std::string> last;
    if (reached) *reached = false;
    platform::forEachRawLine(path, [&](const std::string& bytes) {
        last = bytes;
        // Returning false stops the read at line n. For n below 1, count never equals n, so the
        // whole file is read and last holds the final line.
        return ++count != n;
    });
    if (reached) *reached = last.has_value() && count == n;
    if (!last) return std::nullopt;
    return platform::decodeAnsi(*last);
}

// The first three characters are dropped.
std::string textOf(const std::string& line) { return platform::midChars(line, 4); }

int questionStepCount(const std::string& path, long firstLine) {
    long count = 0;
    int steps = 0;
    platform::forEachRawLine(path, [&](const std::string& bytes) {
        // Lines before firstLine are skipped uncounted, so firstLine itself is step 1.
        if (++count < firstLine) return true;
        ++steps;
        // A "9999" record is counted and then stops the read.
        return stepCode(platform::decodeAnsi(bytes)) != "9999";
    });
    // A firstLine past the end counts 0 steps, which becomes 1.
    return steps < 1 ? 1 : steps;
}

int standardPointer(const std::string& number) {
    const double n = platform::val(number);
    // Fractions and numbers outside 0 to 15 fall back to 0, so 3.5, 16 and -1 all give 0.
    return n >= 0 && n <= 15 && n == static_cast<int>(n) ? static_cast<int>(n) : 0;
}

// Only these six values change, and all others come back as given. No result equals a later test's
// value, so nothing is remapped twice.
int remapKey(int kk) {
    if (kk == 15) kk = 115;
    if (kk == 20) kk = 120;
    if (kk == 91) kk = 191;
    if (kk == 3) kk = 113;
    if (kk == 99) kk = 190;
    if (kk == 2) kk = 13;
    return kk;
}

std::string typingHint(const std::string& code, const std::string& caption, bool carried, HintMarks& marks) {
    // A hint that was not carried over ignores the old marks and starts fresh.
    const bool prefixed = carried && marks.prefixed;
    const bool ended = carried && marks.ended;
    // With no "|", find returns npos and substr keeps the whole caption.
    const std::string typed = caption.substr(0, caption.find('|'));
    if (code == "0020" || code == "0021") {
        marks.prefixed = true;
        return prefixed ? caption : "输入 " + typed;
    }
    if (code == "A111") {
        const std::string ending = "并按回车键或空格键";
        // Both marks are set, so a later carried step adds neither the prefix nor the ending
        // again.
        marks.prefixed = marks.ended = true;
        if (!prefixed) return "输入 " + typed + ending;
        return ended ? caption : caption + ending;
    }
    return caption;
}

}  // namespace qz::steps
