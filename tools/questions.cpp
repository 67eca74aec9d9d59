#include "tools/questions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/legacy_text.h"
#include "simwindow/step_record.h"
#include "tools/app_effects.h"
#include "tools/app_screens.h"
#include "tools/menus.h"
#include "tools/steps.h"

namespace qz::tools {

namespace {

constexpr PixelRect kDefaultHint{40, 440, 0, 0};  // over the drawing, under the red line

Rect twips(PixelRect r) {
    return {r.x * kTwipsPerPixel, r.y * kTwipsPerPixel, r.w * kTwipsPerPixel, r.h * kTwipsPerPixel};
}

std::string shiftWords(int shift) {
    std::string out;
    if (shift & 2) out += "Ctrl+";
    if (shift & 1) out += "Shift+";
    if (shift & 4) out += "Alt+";
    return out;
}

// "按住Ctrl+Shift键" for a mouse action with keys held; "" with none.
std::string holdWords(int shift) {
    std::string keys = shiftWords(shift);
    if (keys.empty()) return keys;
    keys.pop_back();  // the last "+"
    return "按住" + keys + "键";
}

// The key a 6SKK code expects, as the hint names it; empty when it has no name here.
std::string keyName(int kk) {
    switch (kk) {
    case 2: return "Enter";
    case 3: return "F2";
    case 15: return "F4";
    case 20: return "F9";
    case 27: return "Esc";
    case 32: return "空格";
    case 46: return "Delete";
    case 91: return "“/”";
    case 99: return "“.”";
    default:
        if (kk >= 65 && kk <= 90) return std::string(1, static_cast<char>(kk));
        if (kk >= 48 && kk <= 57) return std::string(1, static_cast<char>(kk));
        return {};
    }
}

// The hint of a step: what to do, in the words of the task text.
std::string hintFor(const std::string& code, const Spot* spot, const std::vector<std::string>& menuLines) {
    const std::string at = spot ? spot->label : "";
    if (const auto item = menuItemOf(menuLines, code)) {
        const std::string sub = menuSubmenuOf(menuLines, code);
        const std::string where = sub.empty() ? "" : "“" + sub + "”子菜单中的";
        if (code[0] == '3' || code[0] == '4')
            return "在" + at + (at.ends_with("区域") ? "中" : "上") + "单击鼠标右键，然后单击" + where + "“" + *item + "”命令";
        const int menu = code[0] == 'B' && code.compare(1, 2, "22") == 0 ? 11 : code[1] - '0';
        return "单击“" + menuTitleOf(menu) + "”菜单" + (sub.empty() ? "中的" : where) + "“" + *item + "”命令";
    }
    if (code == "0001") return "单击" + at;
    if (code == "0002") return "双击" + at;
    if (code == "0003") return "在" + at + (at.ends_with("区域") ? "中" : "上") + "单击鼠标右键";
    if (code == "0030") return "将鼠标指针移到" + at + "上";
    // A right click on its hot spot does a "2000" as well, and that is what a demonstration shows.
    if (code == "2000" && spot) return "按Enter键，或在" + at + (at.ends_with("区域") ? "中" : "上") + "单击鼠标右键";
    if (code == "2000" || code == "6002") return "按Enter键";
    if (code == "8888") return "请稍候";
    if (code[0] == '6') {
        const int n = std::stoi(code);
        const std::string key = keyName(n % 100);
        return key.empty() ? std::string() : "按" + shiftWords(n % 1000 / 100) + key + "键";
    }
    if (code[0] == '9' && code.find_first_not_of("0123456789") == std::string::npos) {
        const int n = std::stoi(code);
        const int button = n % 100;
        const char* verb = button == 1 ? "单击" : button == 2 ? "右击" : button == 4 ? "用中键单击" : nullptr;
        return verb ? holdWords(n % 1000 / 100) + verb + at : std::string();
    }
    return "单击" + at;  // menu codes and the other codes above 10000 take a left click
}

struct Parsed {
    Step step;
    const Spot* spot = nullptr;
    const Spot* area = nullptr;  // where a work-area click or drag starts
    std::string answer;          // typed in the command box or the rename box
    std::string prefill;         // what the box holds when the step starts
    bool menuTitles = true;      // the background writes the menu bar's titles
};

// The steps' backgrounds: each shows the window as the actions before it left it. What the
// action before a wait does appears when the wait is over.
void showEffects(std::vector<Parsed>& steps, Parsed& end, const std::vector<std::string>& menuLines) {
    Look shown = startLook(), after = shown;
    for (Parsed& p : steps) {
        const bool wait = p.step.code == "8888";
        if (!wait) shown = after;
        // A dialog to drag back shows the outline of where it was, guided or not.
        Look pictured = shown;
        pictured.dialogPlace = pictureCode(p.step.code);
        p.step.background = lookPicture(pictured, p.menuTitles);
        if (wait) continue;
        after = afterAction(shown, {p.step.code, p.spot ? p.spot->name : "", p.area ? p.area->name : "", p.answer,
                                    menuCode(p.step.code) ? menuItemOf(menuLines, p.step.code).value_or("") : ""});
    }
    end.step.background = lookPicture(after, true);
}

// Where a picture code's last digit left the layer dialog, in pixels from its place, and which
// way the learner drags it back.
struct PictureMove {
    int dx, dy;
    const char* back;
};
const PictureMove& pictureMove(const std::string& code) {
    static constexpr PictureMove moves[] = {{0, 0, ""},          {60, 0, "向左"},     {-60, 0, "向右"},
                                            {0, 60, "向上"},     {0, -60, "向下"},    {0, 0, ""},
                                            {60, -60, "向左下"}, {-60, -60, "向右下"}, {60, 60, "向左上"},
                                            {-60, 60, "向右上"}};
    return moves[code[3] - '0'];
}

// The hint of the steps the place alone does not tell.
std::string hintFor(const Parsed& p, const std::vector<std::string>& menuLines) {
    const std::string& code = p.step.code;
    const std::string at = p.spot ? p.spot->label : "";
    // The window puts "输入 " before the typed codes' hints and a confirmation after "A111"'s.
    if (typedCode(code) || code == "A111") return p.answer;
    if (!p.answer.empty()) return "输入 " + p.answer.substr(0, p.answer.find('|')) + "并按回车键";
    if (pictureCode(code)) return std::string("将对话框") + pictureMove(code).back + "拖回红框标出的原来位置";
    if (p.area && p.step.areaClick) return "在" + p.area->label + "中单击";
    if (p.area && dragCode(code)) {
        const std::string hold = holdWords(code[3] - '0');
        if (code.starts_with("004")) return hold + "在" + p.area->label + "中拖出选择窗口，在" + at + "上松开";
        return hold + "将" + p.area->label + "拖到" + at + "上";
    }
    return hintFor(code, p.spot, menuLines);
}

const std::vector<NamedPlace>& keepClear() {
    static const std::vector<NamedPlace> places = placesToKeepClear();
    return places;
}

// Next to the place, where the learner looks: below it, beside it or above it, or inside a
// broad one, wherever it covers no control, tab or picture piece the step shows and is not
// hidden by the command box; steps that point at nothing have theirs on the drawing, and a
// menu-bar step under its menu's title.
Rect hintPlace(const Parsed& p, const std::string& hint) {
    steps::HintMarks marks;
    const std::string caption = steps::typingHint(p.step.code, hint, false, marks);
    const int width = hintArea(0, 0, caption).width;
    const int height = hintArea(0, 0, caption).height;
    std::vector<NamedPlace> avoid = keepClear();
    Rect piece{};
    if (p.step.image1) {
        const auto [w, h] = pictureSize(p.step.image1->id);
        piece = {p.step.image1->left, p.step.image1->top, w * kTwipsPerPixel, h * kTwipsPerPixel};
        avoid.push_back({piece, "the picture's piece"});
    }
    const auto fits = [&](const Rect& r) { return hintHidden(r, p.step.box, avoid).empty(); };
    const auto clamp = [&](int left, int from, int to) { return std::max(from, std::min(left, to - width)); };
    const Rect drawing = twips(findSpot("drawing")->at);
    // A dialog dragged back: under the part of its place it has to cover, which guided help frames.
    if (pictureCode(p.step.code) && p.step.hotSpot) {
        const Rect& strip = *p.step.hotSpot;
        return hintArea(strip.left, strip.top + strip.height + 4 * kTwipsPerPixel, caption);
    }
    if (!p.spot) {
        const std::string& code = p.step.code;
        if (p.step.menuBar && (code[0] == 'A' || code[0] == 'B' || code[0] == 'C')) {
            const int title = code.compare(0, 3, "B22") == 0 ? 10 : code[1] - '1';
            const int left = p.step.menuBar->left + 810 * title;
            return hintArea(clamp(left, drawing.left + 60, drawing.left + drawing.width), drawing.top + 30, caption);
        }
        return twips(kDefaultHint);
    }
    const Rect at = twips(p.spot->at);
    const int gap = 4 * kTwipsPerPixel;
    const int left = clamp(at.left, 0, kWindowWidth);
    const Rect tabs = twips(kTabStrip);
    const Rect candidates[] = {
        {left, at.top + at.height + gap, width, height},
        {at.left + at.width + gap, at.top, width, height},
        {at.left - gap - width, at.top, width, height},
        {clamp(std::max(at.left, drawing.left + gap), 0, kWindowWidth), at.top + at.height + gap, width, height},
        {left, at.top - gap - height, width, height},
        {left, piece.top + piece.height + gap, piece.height > 0 ? width : 0, height},
        {at.left + gap, at.top + gap, at.height >= 3 * height && at.width >= width + 2 * gap ? width : 0, height},
        {left, tabs.top - gap / 2 - height, width, height},
    };
    // Each place as it is, then those above or below the place moved left clear of the panel.
    for (const bool moved : {false, true}) {
        for (const Rect& r : candidates) {
            const Rect place{moved && r.left == left ? std::min(r.left, kWindowWidth - kPanelWidth - width) : r.left,
                             r.top, r.width, r.height};
            if (place.width > 0 && place.left >= 0 && place.top >= 0 && fits(place)) return place;
        }
    }
    return candidates[0];  // the bank check names what hides it
}

}  // namespace

QuestionBank readQuestions(const SourceFile& src, const ModuleInfo& module) {
    QuestionBank bank;
    const std::vector<std::string> menuLines = menuFileLines();
    std::map<std::string, int> textNumbers;
    const auto textNumber = [&](const std::string& text) {
        auto [it, added] = textNumbers.emplace(text, static_cast<int>(bank.texts.size()) + 1);
        if (added) {
            const int n = it->second;
            bank.texts.push_back(std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n) + text);
        }
        return it->second;
    };

    for (const Entry& e : src.entries) {
        if (e.key == "unit") {
            const std::size_t u = bank.units.size();
            if (u >= module.units.size() || e.value != module.units[u]) {
                src.fail(e, u < module.units.size() ? "expected unit \"" + module.units[u] + "\" here, as in ver.txt"
                                                    : "ver.txt has no unit \"" + e.value + "\"");
            }
            bank.units.emplace_back();
            continue;
        }
        if (e.key != "q") src.fail(e, "unknown key \"" + e.key + "\"");
        if (bank.units.empty()) src.fail(e, "a question comes after its \"unit = \" line");
        UnitFiles& unit = bank.units.back();

        std::vector<std::string> parts;
        std::stringstream ss(e.value);
        for (std::string part; std::getline(ss, part, ';');) parts.push_back(platform::trimSpaces(part));
        if (parts.size() < 2 || parts[0].empty()) src.fail(e, "expected \"TASK ; STEP ; ...\"");

        std::vector<Parsed> steps;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            std::stringstream words(parts[i]);
            Parsed p;
            std::string word;
            words >> p.step.code;
            if (p.step.code.size() != 4) src.fail(e, "a step starts with its four-character code: \"" + parts[i] + "\"");
            if (p.step.code == "9999") src.fail(e, "the \"9999\" step is added by itself");
            SceneId sceneId = SceneId::Main;
            bool oneLine = false;
            while (words >> word) {
                if (const Spot* spot = findSpot(word)) {
                    p.spot = spot;
                    sceneId = spot->scene;
                } else if (word.size() == 3 && word[0] == 'M' && std::isdigit(static_cast<unsigned char>(word[1])) &&
                           std::isdigit(static_cast<unsigned char>(word[2]))) {
                    p.step.pointer = 'M';
                    p.step.pointerNumber = std::stoi(word.substr(1));
                } else if (word.starts_with("back") && word.size() == 5 && std::isdigit(static_cast<unsigned char>(word[4]))) {
                    p.step.back = word[4] - '0';
                    p.step.backLeft = kDialogBack.x * kTwipsPerPixel;
                    p.step.backTop = kDialogBack.y * kTwipsPerPixel;
                } else if (word.starts_with("area.") || word.starts_with("click.")) {
                    p.area = findSpot(word.substr(word.find('.') + 1));
                    if (!p.area) src.fail(e, "\"" + word + "\" names no place of the screenshots");
                    p.step.workArea = twips(p.area->at);
                    p.step.areaClick = word.starts_with("click.");
                } else if (word.starts_with("answer=") && word.size() > 7) {
                    p.answer = word.substr(7);
                } else if (word == "oneline") {
                    oneLine = true;
                } else if (word.starts_with("prefill=") && word.size() > 8) {
                    p.prefill = word.substr(8);
                } else if (word == "+shortcut") {
                    sceneId = SceneId::Shortcut;
                } else if (word == "+dialog") {
                    sceneId = SceneId::Dialog;
                } else if (word == "+menubar") {
                    sceneId = SceneId::Bar;
                } else {
                    src.fail(e, "\"" + word + "\" is no place of the screenshots nor a step option");
                }
            }
            const Scene& sc = scene(sceneId);
            p.menuTitles = !sc.menuBar;
            if (sc.piece) p.step.image1 = ImageSlot{sc.pieceX * kTwipsPerPixel, sc.pieceY * kTwipsPerPixel, sc.piece};
            if (sc.menuBar) {
                p.step.menuBar = Rect{kMenuBarOrigin.x * kTwipsPerPixel, kMenuBarOrigin.y * kTwipsPerPixel, 0, 0};
            }
            if (p.spot && (typedCode(p.step.code) || !p.answer.empty())) {
                p.step.box = twips(p.spot->at);
                if (!p.answer.empty()) p.step.answer = textNumber(p.answer);
                if (!p.prefill.empty()) p.step.prefill = textNumber(p.prefill);
            } else if (p.spot) {
                p.step.hotSpot = twips(p.spot->at);
            }
            if (oneLine) {
                if (!p.step.hotSpot) src.fail(e, "\"oneline\" takes a hot spot: \"" + parts[i] + "\"");
                p.step.hotSpot->height = 0;
            }
            if (pictureCode(p.step.code)) {
                // The layer dialog, moved out of its place the way the code will bring it back.
                const Scene& dialog = scene(SceneId::Dialog);
                const PictureMove& move = pictureMove(p.step.code);
                const int dx = move.dx, dy = move.dy;
                p.step.image5 = ImageSlot{(dialog.pieceX + dx) * kTwipsPerPixel, (dialog.pieceY + dy) * kTwipsPerPixel,
                                          dialog.piece};
                // The window takes the drop at or past the target, and the dialog's edge only
                // follows the pointer halfway at each move: a target halfway back takes a drop
                // on the outline of its place, and one anywhere nearer it than its start.
                p.step.snapLeft = (dialog.pieceX + dx / 2) * kTwipsPerPixel;
                p.step.snapTop = (dialog.pieceY + dy / 2) * kTwipsPerPixel;
                // The part of its place the moved dialog leaves bare, where the hot spot frames
                // it for guided help: off the dialog, so a press on the dialog still drags it.
                const auto [w, h] = pictureSize(dialog.piece);
                const Rect place{dialog.pieceX, dialog.pieceY, w, h};
                const Rect bare = dx != 0 ? Rect{dx > 0 ? place.left : place.left + w + dx, place.top, std::abs(dx), h}
                                          : Rect{place.left, dy > 0 ? place.top : place.top + h + dy, w, std::abs(dy)};
                p.step.hotSpot = Rect{bare.left * kTwipsPerPixel, bare.top * kTwipsPerPixel, bare.width * kTwipsPerPixel,
                                      bare.height * kTwipsPerPixel};
            }
            const std::string hint = hintFor(p, menuLines);
            if (hint.empty()) src.fail(e, "no hint for the step \"" + p.step.code + "\"");
            p.step.hintText = textNumber(hint);
            p.step.hintAt = hintPlace(p, hint);
            steps.push_back(std::move(p));
        }
        // The last record shows the window as the task leaves it.
        Parsed end;
        end.step.code = "9999";
        showEffects(steps, end, menuLines);
        steps.push_back(std::move(end));

        const int question = static_cast<int>(unit.questions.size()) + 1;
        const int unitIndex = static_cast<int>(bank.units.size()) - 1;
        if (steps.size() > 99) src.fail(e, "a question has at most 99 steps");
        unit.questions.push_back(questionRecord(unitIndex, question, static_cast<int>(steps.size()), parts[0]));
        try {
            for (const Parsed& p : steps) unit.steps.push_back(stepRecord(p.step));
        } catch (const std::invalid_argument& x) {
            src.fail(e, x.what());
        }
    }
    if (bank.units.size() != module.units.size()) {
        throw SourceError(src.path.string() + ": no questions for unit \"" + module.units[bank.units.size()] + "\"");
    }
    return bank;
}

}  // namespace qz::tools
