#include "tools/steps.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/legacy_text.h"
#include "platform/numbers.h"
#include "simwindow/step_record.h"
#include "tools/menus.h"

namespace qz::tools {

namespace {

std::string digits(int value, int width) {
    std::string s = std::to_string(value);
    if (value < 0 || static_cast<int>(s.size()) > width) {
        throw std::invalid_argument(std::to_string(value) + " does not fit " + std::to_string(width) + " columns");
    }
    return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
}

std::string sixChars(const std::string& id) {
    if (id.size() != 6) throw std::invalid_argument("a picture id is six characters: \"" + id + "\"");
    return id;
}

std::string slot(const std::optional<ImageSlot>& s) {
    if (!s) return std::string(10, '0') + kKeepPicture;
    return digits(s->left, 5) + digits(s->top, 5) + sixChars(s->id);
}

std::string rect(const std::optional<Rect>& r) {
    if (!r) return std::string(20, '0');
    return digits(r->left, 5) + digits(r->top, 5) + digits(r->width, 5) + digits(r->height, 5);
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What completes a step, as far as the bank may use it now.
// Context: a right click on the hot spot opens the menu whose item completes it. BarMenu: an
// item of the menu bar's drop-downs completes it, and a left click on a hot spot if it has one.
enum class Kind { OnSpot, Key, Auto, End, Typed, Drag, Picture, Context, BarMenu, Unsupported };

Kind kindOf(const std::string& code, std::string& why) {
    if (code == "0001" || code == "0002" || code == "0003" || code == "0030") return Kind::OnSpot;
    if (code == "2000") return Kind::Key;  // Enter or Space, or a right click on a hot spot
    if (code == "8888") return Kind::Auto;
    if (code == "9999") return Kind::End;
    if (typedCode(code)) return Kind::Typed;
    if (code == "8005") {
        why = "\"8005\" moves no picture";
        return Kind::Unsupported;
    }
    if (pictureCode(code)) return Kind::Picture;
    if (dragCode(code)) {
        if (code[3] < '0' || code[3] > '7') why = "no such shift state";
        return why.empty() ? Kind::Drag : Kind::Unsupported;
    }
    if (code.size() == 4 && (code[0] == 'A' || code[0] == 'B' || code[0] == 'C') && allDigits(code.substr(1))) {
        // The demonstration opens the menu under the code's title and aims at the entry it
        // names, so it has to have both.
        if (code[2] == '0') why = "a menu code whose tens digit is 0 names no entry array";
        else if (code[0] == 'B' && code[1] != '1' && code[1] != '2')
            why = "the demonstration has no title for a \"B\" menu other than B1 and B2";
        return why.empty() ? Kind::BarMenu : Kind::Unsupported;
    }
    if (code.size() == 4 && (code[0] == '3' || code[0] == '4') && allDigits(code)) {
        if (code[2] == '0') {
            why = "a menu code whose tens digit is 0 names no item";
            return Kind::Unsupported;
        }
        return Kind::Context;
    }
    const double v = platform::val(code);
    if (code.size() == 4 && allDigits(code)) {
        const int n = static_cast<int>(v);
        if (n / 1000 == 6) {
            if (n % 1000 / 100 > 7 || n % 100 == 0) why = "no such key and shift state";
            return why.empty() ? Kind::Key : Kind::Unsupported;
        }
        if (n / 1000 == 9) {
            if (n % 1000 / 100 > 7 || n % 100 == 0 || n % 100 > 7) why = "no such mouse button and shift state";
            return why.empty() ? Kind::OnSpot : Kind::Unsupported;
        }
    }
    if (v > 10000 && v <= 2147483647.0 && v == std::floor(v)) return Kind::OnSpot;  // a left click completes it
    why = "the step code is of a kind the bank does not use yet";
    return Kind::Unsupported;
}

const Rect kWindow{0, 0, kWindowWidth, kWindowHeight};
const Rect kPanel{kWindowWidth - kPanelWidth, kWindowHeight - kPanelHeight, kPanelWidth, kPanelHeight};

bool inside(const Rect& r, const Rect& outer) {
    return r.left >= outer.left && r.top >= outer.top && r.left + r.width <= outer.left + outer.width &&
           r.top + r.height <= outer.top + outer.height;
}

// The panel docks over a corner of the drawing, and covers the picture there as well: a broad
// place (the whole drawing area) may reach under it, as long as the learner has most of it and
// the demonstration, which aims at the middle, finds it clear.
constexpr int kBroadPlace = 3000;
bool outOfPanelReach(const Rect& r) {
    if (!r.overlaps(kPanel)) return false;
    const Rect middle{r.left + r.width / 2, r.top + r.height / 2, 1, 1};
    const long long covered = static_cast<long long>(std::min(r.left + r.width, kPanel.left + kPanel.width) -
                                                     std::max(r.left, kPanel.left)) *
                              (std::min(r.top + r.height, kPanel.top + kPanel.height) - std::max(r.top, kPanel.top));
    return r.width < kBroadPlace || r.height < kBroadPlace || middle.overlaps(kPanel) ||
           covered * 2 > static_cast<long long>(r.width) * r.height;
}

// Comparison form of a typed text: without the spaces around it, in lower case.
std::string typedForm(std::string t) {
    t = platform::trimSpaces(t);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
}

int whole(const steps::Number& n) { return static_cast<int>(n.value()); }
Rect rectOf(const steps::Box& b) { return {whole(b.left), whole(b.top), whole(b.width), whole(b.height)}; }
bool zeros(const std::string& text) { return text.find_first_not_of('0') == std::string::npos; }

}  // namespace

bool typedCode(const std::string& code) { return code == "0020" || code == "0021"; }
bool dragCode(const std::string& code) {
    return code.size() == 4 && (code.starts_with("004") || code.starts_with("005"));
}
bool pictureCode(const std::string& code) {
    return code.size() == 4 && code.starts_with("800") && code[3] >= '1' && code[3] <= '9';
}
bool menuCode(const std::string& code) {
    return code.size() == 4 && std::string_view("ABC34").find(code[0]) != std::string_view::npos &&
           allDigits(std::string_view(code).substr(1));
}

std::string stepRecord(const Step& s) {
    if (s.code.size() != 4) throw std::invalid_argument("a step code is four characters: \"" + s.code + "\"");
    std::string r = "00000" "00" + s.code + sixChars(s.background) + slot(s.image1) + slot({}) + slot({});
    r += rect(s.hotSpot);
    if (s.box) {
        if (s.pointer) throw std::invalid_argument("a step with a command box has no pointer");
        r += rect(s.box);
    } else {
        // No command box: its height columns carry the pointer instead.
        r += std::string(15, '0');
        r += s.pointer ? std::string(1, s.pointer) + "00" + digits(s.pointerNumber, 2) : std::string(5, '0');
    }
    r += digits(s.prefill, 3) + digits(s.answer, 3);
    r += s.hintAt ? digits(s.hintAt->left, 5) + digits(s.hintAt->top, 5) : std::string(10, '0');
    r += digits(s.hintText, 3);
    if (s.back > 0) {
        r += "Q000" + digits(s.back, 1) + "00000";
    } else if (s.menuBar) {
        r += digits(s.menuBar->left, 5) + digits(s.menuBar->top, 5);
    } else {
        r += std::string(10, '0');
    }
    r += slot({}) + slot(s.image5);
    if (s.back > 0 && s.image5) throw std::invalid_argument("a picture's target and the back button share columns");
    r += s.back > 0 ? digits(s.backLeft, 5) + digits(s.backTop, 5)
         : s.image5 ? digits(s.snapLeft, 5) + digits(s.snapTop, 5)
                    : std::string(10, '0');
    if (s.workArea) {
        r += digits(s.workArea->left, 5) + (s.areaClick ? "0" : "1") + digits(s.workArea->top, 4) +
             digits(s.workArea->width, 5) + digits(s.workArea->height, 5);
    } else {
        r += std::string(20, '0');
    }
    return r;
}

Rect hintArea(int left, int top, const std::string& caption) {
    // A character outside ASCII one em of 14 pixels, any other half of it, and each with room
    // for the bold stroke.
    int width = 0;
    for (const char32_t c : platform::toU32(caption)) width += c < 0x80 ? 9 : 15;
    return {left, top, width * kTwipsPerPixel, 22 * kTwipsPerPixel};
}

std::string hintHidden(const Rect& hint, const std::optional<Rect>& box, std::span<const NamedPlace> keepClear) {
    if (!inside(hint, kWindow)) return "the hint leaves the window";
    if (box && box->overlaps(hint)) return "the command box lies over the hint";
    if (kPanel.overlaps(hint)) return "the question panel lies over the hint";
    for (const NamedPlace& p : keepClear)
        if (p.at.overlaps(hint)) return "the hint lies over " + p.name;
    return {};
}

namespace {

// One event through the window's matchers, each test made against the step that is current
// when it runs, so one event can complete a step and the one after it.
struct Run {
    std::int32_t codes[3];  // the step, the next one, and nothing after them
    int at = 0;
    std::int32_t code() const { return codes[at]; }
    void next() { at = std::min(at + 1, 2); }
};

void keyDown(Run& r, int key, int shift) {
    int s = 0;
    if (r.code() / 1000 == 6) {
        s = r.code() % 1000 / 100;
        const int k = steps::remapKey(r.code() % 100);
        if (key == k && shift == s) r.next();
        if (shift == s && key == 32 && r.code() == 6002) r.next();
    }
    if ((key == 32 || key == 13 || key == 27) && shift == s && (r.code() == 3420 || r.code() == 3220)) r.next();
    if ((key == 32 || key == 13) && shift == s && r.code() == 2000) r.next();
}

void mouseDown(Run& r, int button, int shift) {
    if (button == 2 && (r.code() == 3 || r.code() == 2000)) r.next();
    if (r.code() / 1000 == 9 && r.code() != 9999 && button == r.code() % 100 && shift == r.code() % 1000 / 100)
        r.next();
}

void mouseUp(Run& r, int button, int shift) {
    if (button == 1 && shift == 0 && (r.code() == 1 || r.code() > 10000)) r.next();
}

std::string keysHeld(int shift) {
    std::string out;
    if (shift & 2) out += "Ctrl+";
    if (shift & 1) out += "Shift+";
    if (shift & 4) out += "Alt+";
    return out;
}

std::string keyName(int key) {
    switch (key) {
    case 13: return "Enter";
    case 27: return "Esc";
    case 32: return "Space";
    default: return "key " + std::to_string(key);
    }
}

}  // namespace

std::string oneInputForBoth(const std::string& code, const std::string& next) {
    const std::int32_t first = steps::stepCodeValue(code);
    const auto start = [&] { return Run{{first, steps::stepCodeValue(next), 0}}; };
    std::vector<int> keys{13, 27, 32};
    if (first / 1000 == 6) keys.push_back(steps::remapKey(first % 100));
    for (int shift = 0; shift < 8; ++shift) {
        for (const int key : keys) {
            Run r = start();
            keyDown(r, key, shift);
            if (r.at == 2) return keysHeld(shift) + keyName(key);
        }
        for (const int button : {1, 2, 4}) {
            Run r = start();
            mouseDown(r, button, shift);
            mouseUp(r, button, shift);
            const std::string click = keysHeld(shift) + (button == 1 ? "click" : button == 2 ? "right click" : "middle click");
            if (r.at == 2) return click;
            // A double click only where one click does not do: its second press is a DblClick.
            if (button != 1 || r.at != 0) continue;
            if (r.code() == 2) r.next();
            mouseUp(r, button, shift);
            if (r.at == 2) return "double " + click;
        }
    }
    return {};
}

int actionsNamed(const std::string& task) {
    // "按住" holds a key for the action that follows, and "按钮" is a button, not a press.
    static constexpr std::string_view notActions[] = {"按住", "按钮"};
    static constexpr std::string_view actions[] = {"单击", "双击", "右击", "按", "输入", "拖", "移到", "重命名"};
    int count = 0;
    for (std::size_t at = 0; at < task.size();) {
        std::size_t step = 0;
        for (const std::string_view w : notActions)
            if (task.compare(at, w.size(), w) == 0) step = w.size();
        for (const std::string_view w : actions) {
            if (step == 0 && task.compare(at, w.size(), w) == 0) {
                step = w.size();
                ++count;
            }
        }
        if (step == 0) {
            // On to the next character: a lead byte and its continuation bytes.
            step = 1;
            while (at + step < task.size() && (static_cast<unsigned char>(task[at + step]) & 0xC0) == 0x80) ++step;
        }
        at += step;
    }
    return count;
}

bool asksForNothingVisible(const std::string& task) {
    int moves = 0;
    for (std::size_t at = task.find("移到"); at != std::string::npos; at = task.find("移到", at + 1)) ++moves;
    return actionsNamed(task) == moves;
}

std::string questionRecord(int unit, int question, int steps, const std::string& text) {
    return digits(unit, 2) + digits(question, 2) + digits(steps, 2) + text;
}

void checkUnit(int unit, const std::vector<std::string>& steps, const std::vector<std::string>& questions,
               const BankFacts& facts) {
    const std::string where = "unit " + std::to_string(unit);
    const int texts = static_cast<int>(facts.textLines.size());
    std::size_t line = 0;
    for (std::size_t q = 0; q < questions.size(); ++q) {
        const std::string qwhere = where + " question " + std::to_string(q + 1);
        const std::string& rec = questions[q];
        if (rec.size() < 7 || !allDigits(rec.substr(0, 6))) throw BankError(qwhere + ": no step count in columns 5-6");
        const int count = std::stoi(rec.substr(4, 2));
        if (count < 1) throw BankError(qwhere + ": a question has at least its last step");
        // A task with a picture names it in the six characters after "picture".
        if (rec.compare(6, 7, "picture") == 0) {
            const std::string id = rec.substr(13, 6);
            if (!facts.pictures.contains(id)) throw BankError(qwhere + ": no picture \"" + id + "\" for the task");
        }
        if (line + static_cast<std::size_t>(count) > steps.size()) {
            throw BankError(qwhere + ": the steps file ends before its " + std::to_string(count) + " steps");
        }
        std::optional<Rect> hintAt;
        std::string hintCaption;
        steps::HintMarks hintMarks;
        const std::size_t firstLine = line;
        // What the window shows: its background and the five images, as each step leaves them.
        std::string onScreen, onScreenBefore, firstScreen;
        bool waited = false, changes = false;
        for (int k = 1; k <= count; ++k, ++line) {
            const std::string& s = steps[line];
            const auto fail = [&](const std::string& what) {
                throw BankError(qwhere + " step " + std::to_string(k) + ": " + what);
            };
            if (platform::charCount(s) != static_cast<std::size_t>(kRecordColumns)) {
                fail("a record is " + std::to_string(kRecordColumns) + " columns");
            }
            if (!std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; })) {
                fail("a record is plain characters");
            }
            const steps::StepRecord r(s);
            const std::string& code = r.code;
            // The demonstration takes these to the hot spot whatever else completes them.
            const bool aimsAtSpot = code == "0001" || code == "0002" || code == "0003" || code == "2000" ||
                                    (code.starts_with("9") && code != "9999");
            std::string why;
            Kind kind = kindOf(code, why);
            // A press on the work area would complete it, but the demonstration still opens its menu.
            if (menuCode(code) && kind == Kind::Unsupported) fail("\"" + code + "\": " + why);
            const bool hasBox = r.commandBoxValue.value() != 0;
            const bool hasArea = !r.workAreaNone;
            const int answer = whole(r.answerText);
            // A press on the work area completes any step; a typed answer any step showing the box.
            const bool areaClick = hasArea && r.workAreaClick == "0" && r.clickLock != "EE";
            if (kind != Kind::End && areaClick) kind = Kind::OnSpot;
            else if ((kind == Kind::OnSpot || kind == Kind::BarMenu || kind == Kind::Context) && hasBox && answer > 0)
                kind = Kind::Typed;
            if (kind == Kind::Unsupported) fail("\"" + code + "\": " + why);
            if ((kind == Kind::End) != (k == count)) fail("a question ends in its only \"9999\"");

            const std::string& background = r.background;
            if (k == 1 && background == kKeepPicture) fail("the first step names its background");
            {
                // A record's "888888" keeps what is shown, and ten zeros hide an image.
                onScreenBefore = onScreen;
                std::string now = background == kKeepPicture ? onScreen.substr(0, 6) : background;
                std::size_t was = 6;
                for (const steps::PictureSlot& image : r.images) {
                    const std::string& id = image.picture;
                    if (image.hidden) now += std::string(16, '-');
                    else now += image.left.text + image.top.text +
                                (image.keepsPicture() && onScreen.size() > was ? onScreen.substr(was + 10, 6) : id);
                    was += 16;
                }
                onScreen = now;
                if (k == 1) firstScreen = onScreen;
                else if (onScreen != firstScreen) changes = true;
                // The shortcut menu's first entry repeats the last command, on the background as
                // on a piece laid over it.
                const auto last = facts.lastCommands.find(onScreen.substr(0, 6));
                for (std::size_t at = 0; last != facts.lastCommands.end() && at < onScreen.size();
                     at = at == 0 ? 16 : at + 16) {
                    const std::string id = onScreen.substr(at, 6);
                    const auto repeats = facts.menuRepeats.find(id);
                    if (repeats != facts.menuRepeats.end() && repeats->second != last->second)
                        fail("the shortcut menu of \"" + id + "\" repeats " + repeats->second +
                             ", yet the last command was " + last->second);
                }
            }
            // A wait is there for something to appear: the step after it, which takes the input,
            // shows it, or the learner has nothing to wait for and input is dropped meanwhile.
            if (waited && code != "8888" && kind != Kind::End && onScreen == onScreenBefore)
                fail("nothing new is shown when the \"8888\" wait before it ends");
            waited = code == "8888";
            if (background != kKeepPicture && !facts.pictures.contains(background)) {
                fail("no picture \"" + background + "\"");
            }
            for (const steps::PictureSlot& image : r.images) {
                if (!image.hidden && !image.keepsPicture() && !facts.pictures.contains(image.picture)) {
                    fail("no picture \"" + image.picture + "\"");
                }
            }

            const Rect box = rectOf(r.commandBox);
            const Rect area = rectOf(r.workArea);
            Rect spot = rectOf(r.hotSpot);
            if (kind == Kind::Key && hasBox) fail("the command box would take the key");
            const int prefill = whole(r.initialText);
            if (answer > texts || prefill > texts)
                fail("no text " + (answer > texts ? r.answerText.text : r.initialText.text + r.answerText.text));
            // A bar menu step with a hot spot is completed by a left click on it as well.
            const bool byMenuAlone = kind == Kind::BarMenu && r.hotSpot.none;
            if ((kind == Kind::Context || byMenuAlone) && !menuItemOf(facts.menuLines, code))
                fail("\"" + code + "\" names no item of the menu file");
            // The demonstration opens every menu code's menu, whatever else completes the step,
            // and reads some codes as another menu than the window does.
            if (menuCode(code) && kind != Kind::Typed) {
                const auto shown = demoMenuItemOf(facts.menuLines, code);
                if (!shown) fail("\"" + code + "\" names no entry of the demonstration's menu");
                if (shown != menuItemOf(facts.menuLines, code))
                    fail("the demonstration shows another entry for \"" + code + "\" than the window takes");
            }
            if (byMenuAlone && (zeros(r.menuBarX.text + r.menuBarY.text) || r.hasBackButton())) fail("the menu bar is not shown");
            const bool spotted =
                (kind == Kind::OnSpot || kind == Kind::Context || kind == Kind::BarMenu || (kind == Kind::Key && aimsAtSpot && !r.hotSpot.none)) &&
                !byMenuAlone && !areaClick;
            if (areaClick) {
                if (!inside(area, kWindow) || outOfPanelReach(area)) fail("the work area is out of reach");
                if (spot.height == 0) spot.height = kOneLineHotSpot;
                if (!r.hotSpot.none && !inside(spot, area)) fail("the hot spot lies outside the work area");
            } else if (kind == Kind::Typed) {
                if (!hasBox || !inside(box, kWindow) || box.overlaps(kPanel)) fail("the command box is out of reach");
                const auto text = [&](int n) {
                    const auto at = static_cast<std::size_t>(n - 1);
                    return at < facts.textLines.size() ? platform::midChars(facts.textLines[at], 4) : std::string();
                };
                if (code == "0021" && text(answer).find('|') != std::string::npos)
                    fail("the rename box takes no alternatives");
                // "0020" is completed while typing: an alternative that begins the other one
                // completes the step before the longer one is typed out.
                const std::string answerText = answer > 0 ? text(answer) : std::string();
                const std::size_t bar = answerText.find('|');
                const std::string a1 = typedForm(answerText.substr(0, bar));
                const std::string a2 = bar == std::string::npos ? a1 : typedForm(answerText.substr(bar + 1));
                if (code == "0020" && a1 != a2 && (a1.starts_with(a2) || a2.starts_with(a1)))
                    fail("typing \"" + (a1.size() > a2.size() ? a1 : a2) + "\" completes the step at \"" +
                         (a1.size() > a2.size() ? a2 : a1) + "\": an answer whose alternatives begin one another is "
                         "confirmed by Enter or Space (a code other than \"0020\")");
                if (typedCode(code) && prefill > 0 && answer > 0 &&
                    (code == "0020" ? typedForm(text(prefill)) == a1 || typedForm(text(prefill)) == a2
                                    : typedForm(text(prefill)) == typedForm(answerText)))
                    fail("what the box holds at the start completes the step before any typing");
                if (!typedCode(code) && answer == 0) fail("a confirmed step names its answer");
            } else if (kind == Kind::Drag) {
                if (!hasArea || !inside(area, kWindow) || outOfPanelReach(area)) fail("the work area is out of reach");
                if (r.hotSpot.none || !inside(spot, kWindow) || spot.overlaps(kPanel)) {
                    fail("the drop has no place");
                }
                if (code[2] == '5' && !hasBox) {
                    const int number = whole({r.pointerNumber});
                    if (r.pointerKind == "S" ? number < 1 || number > 15 : !facts.cursors.contains(number))
                        fail("the drag's pointer never differs from the default one");
                }
            } else if (kind == Kind::Picture) {
                if (r.images[4].hidden) fail("no picture to drag");
                const Rect target{whole(r.snapX), whole(r.snapY), 1, 1};
                if (!inside(target, kWindow)) fail("the picture's target leaves the window");
            } else if (spotted) {
                // Height 0 is one line of the hot spot's font; under a pixel no pointer finds it.
                if (r.hotSpot.none || spot.width < kTwipsPerPixel || (spot.height != 0 && spot.height < kTwipsPerPixel))
                    fail("the hot spot is smaller than a pixel");
                if (spot.height == 0) spot.height = kOneLineHotSpot;
                if (!inside(spot, kWindow)) fail("the hot spot leaves the window");
                if (outOfPanelReach(spot)) fail("the question panel covers the hot spot");
                if (hasBox && box.overlaps(spot)) fail("the command box lies over the hot spot");
                if (hasArea && area.overlaps(spot)) fail("the work area lies over the hot spot");
            }
            if (aimsAtSpot && r.hotSpot.none) fail("the demonstration aims \"" + code + "\" at a hot spot it has not");
            if (!hasBox && r.pointerKind == "M" && !facts.cursors.contains(whole({r.pointerNumber}))) {
                fail("no cursor file for pointer " + r.pointerNumber);
            }
            const int hint = whole(r.hintText);
            if (hint > texts) fail("no text " + r.hintText.text);
            // The hint as the window shows it, where it shows it: a record without a place keeps
            // the last one's, and its typing prefix too.
            const bool hintCarried = r.hintCarried;
            if (!hintCarried) {
                hintAt = Rect{whole(r.hintLeft), whole(r.hintTop), 0, 0};
                hintCaption = hint == 0 ? "  " : platform::midChars(facts.textLines[static_cast<std::size_t>(hint - 1)], 4);
            }
            hintCaption = steps::typingHint(code, hintCaption, hintCarried, hintMarks);
            // Guided help shows it on every record but the last, where the demonstration writes
            // its success in the label instead.
            if (kind == Kind::End) hintCaption = "操作成功！";
            if (hintAt) {
                const std::string hidden =
                    hintHidden(hintArea(hintAt->left, hintAt->top, hintCaption), hasBox ? std::optional(box) : std::nullopt,
                               facts.keepClear);
                if (!hidden.empty()) fail(hidden);
            }
            if (r.hasBackButton()) {
                // The back step's last column counts the steps it goes back.
                const char last = r.backStep.back();
                const int back = std::max(1, last - '0');
                if (last < '0' || last > '9') fail("the back step count is one digit");
                if (back >= k) fail("the back button goes before the first step");
                const Rect button{whole(r.snapX), whole(r.snapY), kBackButtonWidth, kBackButtonHeight};
                if (!inside(button, kWindow) || button.overlaps(kPanel)) fail("the back button is out of reach");
                if (spotted && button.overlaps(spot)) fail("the back button lies over the hot spot");
            }
        }
        const std::string task = rec.compare(6, 7, "picture") == 0 ? rec.substr(19) : rec.substr(6);
        // What the learner does has to be seen to happen, in the window as in a demonstration.
        if (!changes && !asksForNothingVisible(task))
            throw BankError(qwhere + ": its pictures never change after its first step, yet the task asks for "
                                     "something the window would show");
        // Where one input completes two steps, the task must not ask for them one by one.
        int needed = 0;
        std::string chained;
        for (std::size_t k = firstLine; k + 1 < line; ++k) {
            const std::string code = steps::stepCode(steps[k]);
            if (code == "8888") continue;
            ++needed;
            const std::string both = oneInputForBoth(code, steps::stepCode(steps[k + 1]));
            if (!both.empty()) {
                --needed;
                if (chained.empty())
                    chained = "steps " + std::to_string(k - firstLine + 1) + " and " + std::to_string(k - firstLine + 2) +
                              " are completed by one " + both;
            }
        }
        if (!chained.empty() && actionsNamed(task) > needed) {
            throw BankError(qwhere + ": " + chained + ", where the task asks for " +
                            std::to_string(actionsNamed(task)) + " actions");
        }
    }
    if (line != steps.size()) throw BankError(where + ": the steps file has records no question counts");
}

}  // namespace qz::tools
