/*
 * Works out how one step of a question changes the drafting window's Look, so that the next
 * picture shows its effect. afterAction sorts each Action by its step code into key presses, typed
 * text, menu choices, drags, selections and clicks. It hands each one to small helpers that edit
 * the Look's command-line lines, object flags, open window and popup. The command line is a list
 * of lines whose last one is being written, and "命令:" alone on that line means no command is under
 * way. Most helpers test this before choosing to append to that line or start a new one. Every
 * command comes from one table, found by the name on a button, a menu item or a typed alias.
 */
#include "tools/app_effects.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace qz::tools {

namespace {

// The idle prompt: when the last line is exactly this text, no command is under way.
constexpr std::string_view kIdle = "命令:";

// A command as the window runs it: the name it echoes, its first prompt or the window it opens,
// and the prompt that Enter at its first prompt leads to (none: Enter ends it).
struct Command {
    const char* tool;   // its button, menu item or typed alias ("" for none)
    const char* echo;   // "_line"
    const char* prompt;
    const char* window;
    const char* afterEnter;
};
constexpr const char* kCirclePrompt = "指定圆的圆心或 [三点(3P)/两点(2P)/切点、切点、半径(T)]:";
constexpr const char* kDimLinePrompt = "指定第一个尺寸界线原点或 <选择对象>:";
constexpr const char* kDimRadiusPrompt = "选择圆弧或圆:";
// Looked up by tool name, and the first match wins. Button and menu names match the tool names the
// window draws, so a click on the spot "tool.X" starts entry X. Typed aliases are stored in
// capitals because enter() capitalises what was typed before looking it up. An entry with a window
// and no prompt opens that window and leaves the command line idle.
constexpr std::array kCommands{
    Command{"直线", "_line", "指定第一点:", nullptr, nullptr},
    Command{"多段线", "_pline", "指定起点:", nullptr, nullptr},
    Command{"正多边形", "_polygon", "输入边的数目 <4>:", nullptr, nullptr},
    Command{"矩形", "_rectang", "指定第一个角点或 [倒角(C)/标高(E)/圆角(F)/厚度(T)/宽度(W)]:", nullptr, nullptr},
    Command{"圆弧", "_arc", "指定圆弧的起点或 [圆心(C)]:", nullptr, nullptr},
    Command{"三点", "_arc", "指定圆弧的起点或 [圆心(C)]:", nullptr, nullptr},
    Command{"圆", "_circle", kCirclePrompt, nullptr, nullptr},
    Command{"圆心、半径", "_circle", kCirclePrompt, nullptr, nullptr},
    Command{"样条曲线", "_spline", "指定第一个点或 [对象(O)]:", nullptr, nullptr},
    Command{"椭圆", "_ellipse", "指定椭圆的轴端点或 [圆弧(A)/中心点(C)]:", nullptr, nullptr},
    Command{"图案填充", "_bhatch", nullptr, "图案填充和渐变色", nullptr},
    Command{"多行文字", "_mtext", "指定第一角点:", nullptr, nullptr},
    Command{"删除", "_erase", "选择对象:", nullptr, nullptr},
    Command{"复制", "_copy", "选择对象:", nullptr, nullptr},
    Command{"镜像", "_mirror", "选择对象:", nullptr, nullptr},
    Command{"偏移", "_offset", "指定偏移距离或 [通过(T)/删除(E)/图层(L)] <通过>:", nullptr,
            "选择要偏移的对象，或 [退出(E)/放弃(U)] <退出>:"},
    Command{"阵列", "_array", nullptr, "阵列", nullptr},
    Command{"移动", "_move", "选择对象:", nullptr, nullptr},
    Command{"旋转", "_rotate", "选择对象:", nullptr, nullptr},
    Command{"缩放", "_scale", "选择对象:", nullptr, nullptr},
    Command{"修剪", "_trim", "选择剪切边... 选择对象或 <全部选择>:", nullptr,
            "选择要修剪的对象，或按住 Shift 键选择要延伸的对象，或 [栏选(F)/窗交(C)/删除(R)/放弃(U)]:"},
    Command{"延伸", "_extend", "选择边界的边... 选择对象或 <全部选择>:", nullptr,
            "选择要延伸的对象，或按住 Shift 键选择要修剪的对象，或 [栏选(F)/窗交(C)/放弃(U)]:"},
    Command{"新建", "_new", nullptr, "选择样板", nullptr},
    Command{"打开", "_open", nullptr, "选择文件", nullptr},
    Command{"打印", "_plot", nullptr, "打印 - 模型", nullptr},
    Command{"实时平移", "'_pan", "按 Esc 或 Enter 键退出，或单击右键显示快捷菜单。", nullptr, nullptr},
    Command{"实时缩放", "'_zoom", "按 Esc 或 Enter 键退出，或单击右键显示快捷菜单。", nullptr, nullptr},
    Command{"图层特性管理器", "_layer", nullptr, "图层特性管理器", nullptr},
    Command{"图层", "_layer", nullptr, "图层特性管理器", nullptr},
    Command{"复制(剪贴板)", "_copyclip", "选择对象:", nullptr, nullptr},
    Command{"锁定图层", "_laylck", "选择要锁定的图层上的对象:", nullptr, nullptr},
    Command{"选项", "_options", nullptr, "选项", nullptr},
    Command{"关于 Planar Draft 2026", "_about", nullptr, "关于 Planar Draft 2026", nullptr},
    Command{"三维动态观察", "'_3dorbit", "按 Esc 或 Enter 键退出，或者单击鼠标右键显示快捷菜单。", nullptr, nullptr},
    Command{"线性", "_dimlinear", kDimLinePrompt, nullptr, nullptr},
    Command{"对齐", "_dimaligned", kDimLinePrompt, nullptr, nullptr},
    Command{"半径", "_dimradius", kDimRadiusPrompt, nullptr, nullptr},
    Command{"文字样式", "_style", nullptr, "文字样式", nullptr},
    Command{"表格样式", "_tablestyle", nullptr, "表格样式", nullptr},
    Command{"线型", "_linetype", nullptr, "线型管理器", nullptr},
    Command{"块", "_insert", nullptr, "插入", nullptr},
    Command{"页面设置管理器", "_pagesetup", nullptr, "页面设置管理器", nullptr},
    Command{"打印预览", "_preview", nullptr, "打印预览", nullptr},
    // Typed names and aliases: the window echoes them in capitals.
    Command{"LINE", "LINE", "指定第一点:", nullptr, nullptr},
    Command{"L", "LINE", "指定第一点:", nullptr, nullptr},
    Command{"CIRCLE", "CIRCLE", kCirclePrompt, nullptr, nullptr},
    Command{"C", "CIRCLE", kCirclePrompt, nullptr, nullptr},
    Command{"A", "ARC", "指定圆弧的起点或 [圆心(C)]:", nullptr, nullptr},
    Command{"T", "MTEXT", "指定第一角点:", nullptr, nullptr},
    Command{"D", "DIMSTYLE", nullptr, "标注样式管理器", nullptr},
    Command{"B", "BLOCK", nullptr, "块定义", nullptr},
    Command{"I", "INSERT", nullptr, "插入", nullptr},
    Command{"W", "WBLOCK", nullptr, "写块", nullptr},
    Command{"DIMLINEAR", "DIMLINEAR", kDimLinePrompt, nullptr, nullptr},
    Command{"DLI", "DIMLINEAR", kDimLinePrompt, nullptr, nullptr},
    Command{"DIMALIGNED", "DIMALIGNED", kDimLinePrompt, nullptr, nullptr},
    Command{"DAL", "DIMALIGNED", kDimLinePrompt, nullptr, nullptr},
    Command{"DIMRADIUS", "DIMRADIUS", kDimRadiusPrompt, nullptr, nullptr},
    Command{"DRA", "DIMRADIUS", kDimRadiusPrompt, nullptr, nullptr},
    Command{"ATTDEF", "ATTDEF", nullptr, "属性定义", nullptr},
    Command{"ATT", "ATTDEF", nullptr, "属性定义", nullptr},
    Command{"BOX", "BOX", "指定第一个角点或 [中心(C)]:", nullptr, nullptr},
    Command{"EXTRUDE", "EXTRUDE", "选择要拉伸的对象或 [模式(MO)]:", nullptr, nullptr},
    Command{"EXT", "EXTRUDE", "选择要拉伸的对象或 [模式(MO)]:", nullptr, nullptr},
};

// Linear search by exact byte match on tool; it returns null when nothing matches, and callers
// treat that as an unknown name.
const Command* command(std::string_view name) {
    for (const Command& c : kCommands)
        if (name == c.tool) return &c;
    return nullptr;
}

// Capitalises byte by byte. The unsigned char cast keeps bytes of Chinese text from going
// negative, and under the default C locale those bytes pass through unchanged.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Both helpers read lines.back(), so a Look's lines must never be empty.
std::string& current(Look& l) { return l.lines.back(); }
bool idle(const Look& l) { return l.lines.back() == kIdle; }

// A line the window writes as the answer to what was done: on the waiting "命令:" line, or
// after the line being written.
void write(Look& l, const std::string& text) {
    if (idle(l)) current(l) += " " + text;
    else l.lines.push_back(text);
}

// Appending the idle prompt is what makes idle() true again, and every finished command ends with
// it.
void endLine(Look& l) { l.lines.emplace_back(kIdle); }

// A command started from a button, a menu or a typed name: a command under way is cancelled.
void start(Look& l, const Command& c, bool typed = false) {
    // A button or menu cancels a command under way with " *取消*" and a fresh idle line. A typed
    // name does not, because enter() only calls this from a line that holds "命令:" and a name.
    if (!idle(l) && !typed) {
        current(l) += " *取消*";
        endLine(l);
    }
    const std::string echo = c.echo;
    // A typed name keeps "命令: L" as history and puts "LINE 指定第一点:" on a new line. A button appends
    // to the idle line instead, as "命令: _line 指定第一点:".
    if (typed) l.lines.push_back(c.prompt ? echo + " " + c.prompt : echo);
    else current(l) += " " + (c.prompt ? echo + " " + c.prompt : echo);
    // A command that opens a window finishes on the command line at once, so the line stays idle
    // while the window is shown.
    if (c.window) {
        l.window = c.window;
        endLine(l);
    }
    // Drops the leading quote and underscores: "'_pan" becomes "pan", then "PAN", which is the
    // form Enter on an idle line repeats.
    const std::string plain = echo.substr(echo.find_first_not_of("'_"));
    l.lastCommand = c.prompt ? upper(plain) + " " + c.prompt : upper(plain);
}

// Finds the prompt the current line ends on. Several entries share a prompt such as "选择对象:", and
// the first of them is returned. Only the three entries with afterEnter use prompts no other entry
// has, so this choice does not change what Enter does.
const Command* waitingFor(const Look& l) {
    for (const Command& c : kCommands)
        if (c.prompt && l.lines.back().ends_with(c.prompt)) return &c;
    return nullptr;
}

// Enter works in layers: it closes a shortcut menu first, then an open window, and only then acts
// on the command line, so a popup or a window takes the key first.
void enter(Look& l) {
    if (!l.popup.empty()) {
        l.popup.clear();
        return;
    }
    if (!l.window.empty()) {  // Enter takes the window's default button
        l.window.clear();
        return;
    }
    // On "命令:" the last command is appended with its prompt, e.g. "命令: CIRCLE 指定圆的圆心或 ...".
    if (idle(l)) {  // repeats the last command
        current(l) += " " + l.lastCommand;
        return;
    }
    const std::string line = current(l);
    const Command* waiting = waitingFor(l);
    // A button appends its command to the idle line, so that line also starts with "命令:". The
    // waiting test keeps such a line from being read as a typed name. Only a line longer than
    // "命令:" plus one space, as typeText leaves "命令: L", holds a name.
    if (!waiting && line.starts_with(kIdle) && line.size() > kIdle.size() + 1) {
        // A name typed after "命令:" runs.
        const std::string typed = upper(line.substr(kIdle.size() + 1));
        if (const Command* c = command(typed)) start(l, *c, true);
        else {
            l.lines.push_back("未知命令“" + typed + "”。按 F1 查看帮助。");
            endLine(l);
        }
        return;
    }
    // Offset, trim and extend move on to their second prompt; any other prompt ends the command
    // with a new idle line.
    if (waiting && waiting->afterEnter) l.lines.emplace_back(waiting->afterEnter);
    else endLine(l);
}

// Esc closes things in the same order as Enter. With nothing open it clears both selections and
// cancels, even on an idle line, which gives "命令: *取消*".
void escape(Look& l) {
    if (!l.popup.empty()) {
        l.popup.clear();
        return;
    }
    if (!l.window.empty()) {
        l.window.clear();
        return;
    }
    l.circleSelected = l.lineSelected = false;
    current(l) += " *取消*";
    endLine(l);
}

void typeText(Look& l, const std::string& text) {
    std::string& line = current(l);
    line += line.ends_with(":") ? " " + text : text;
}

// What a switch reports: after the prompt it interrupts, or on "命令:" as a line of its own.
void report(Look& l, const std::string& said) {
    // wasIdle is read before appending, because the appended text makes the line differ from
    // "命令:". On an idle line the report sits on that line and a fresh idle line follows. Inside a
    // command it trails the prompt and the command goes on.
    const bool wasIdle = idle(l);
    current(l) += " " + said;
    if (wasIdle) endLine(l);
}

// A drafting aid switched by its status-bar button or its key: the command line says which way.
void toggle(Look& l, const std::string& name) {
    // Bit i of statusOn is the i-th status button in the order statusButtonNames() gives. A name
    // not in that list changes nothing and is reported as on.
    const std::vector<std::string> names = statusButtonNames();
    const auto at = std::find(names.begin(), names.end(), name);
    bool on = true;
    if (at != names.end()) {
        const unsigned bit = 1u << (at - names.begin());
        l.statusOn ^= bit;
        on = (l.statusOn & bit) != 0;
        // Orthogonal mode and polar tracking exclude each other.
        const auto other = std::find(names.begin(), names.end(), name == "正交" ? "极轴" : name == "极轴" ? "正交" : "");
        if (on && other != names.end()) l.statusOn &= ~(1u << (other - names.begin()));
    }
    report(l, "<" + name + (on ? " 开>" : " 关>"));
}

void erase(Look& l) {
    // found is 0, 1 or 2. With nothing selected nothing is written, as when Delete is pressed on
    // an empty selection.
    const int found = (l.circleSelected ? 1 : 0) + (l.lineSelected ? 1 : 0);
    if (found == 0) return;
    if (l.circleSelected) l.circleErased = true;
    if (l.lineSelected) l.lineErased = true;
    l.circleSelected = l.lineSelected = false;
    write(l, "_.erase 找到 " + std::to_string(found) + " 个");
    endLine(l);
}

// Only the two drawn objects can be selected, and other places are ignored. Selecting adds to the
// selection and does not replace it.
void select(Look& l, const std::string& place) {
    if (place == "circle") l.circleSelected = true;
    if (place == "redline") l.lineSelected = true;
}

// The shortcut menu's first entry: the last command again, whatever it was.
void repeatLast(Look& l) {
    // Closes the menu and ends any command under way without a cancel mark, then appends
    // lastCommand to the idle line.
    l.popup.clear();
    if (!idle(l)) endLine(l);
    current(l) += " " + l.lastCommand;
}

// A click with the left button on a place.
void leftClick(Look& l, const std::string& place) {
    // substr(5) drops the "tool." prefix, as substr(7) below drops "status.".
    if (place.starts_with("tool.")) {
        const std::string tool = place.substr(5);
        // With a selection the erase button erases at once. Without one it falls through and
        // starts the erase command with its "选择对象:" prompt.
        if (tool == "删除" && (l.circleSelected || l.lineSelected)) return erase(l);
        if (tool == "保存") {
            write(l, "_qsave");
            return endLine(l);
        }
        // Undo and redo are always reported against CIRCLE, the command the start look ends on.
        if (tool == "放弃" || tool == "重做") {
            if (!idle(l)) endLine(l);
            current(l) += tool == "放弃" ? " _u CIRCLE" : " _redo CIRCLE";
            return endLine(l);
        }
        if (const Command* c = command(tool)) start(l, *c);
        return;
    }
    if (place.starts_with("status.")) return toggle(l, place.substr(7));
    // Applies only while the radius dimension asks for an arc or circle, and the measured text is
    // always the fixed "23".
    if (place == "circle" && l.lines.back().ends_with(kDimRadiusPrompt)) {
        // The radius dimension measures the circle it picks, and asks where its line goes.
        l.lines.emplace_back("标注文字 = 23");
        l.lines.emplace_back("指定尺寸线位置或 [多行文字(M)/文字(T)/角度(A)]:");
        return;
    }
    if (place == "circle" || place == "redline") return select(l, place);
    // A click on the drawing area starts a selection window only when no command is under way.
    if (place == "drawing" && idle(l)) current(l) += " 指定对角点或 [栏选(F)/圈围(WP)/圈交(CP)]:";
    if (place == "commandline") l.commandFocus = true;
    if (place == "tab.布局1") l.layout = true;
    if (place == "dialog.确定") l.window.clear();
    if (place == "shortcut.重复") repeatLast(l);
}

void rightClick(Look& l, const std::string& place) {
    if (place == "drawing") l.popup = "drawing";
    if (place == "layerbar") l.popup = "layerbar";
    if (place == "circle" || place == "redline") select(l, place);
}

// kk is the key number and shift the modifier digit, both split out of the step code by
// afterAction. The numbered cases are handled first. Numbers 65 to 90 are the capital letters A to
// Z as char values.
void key(Look& l, int shift, int kk) {
    switch (kk) {
    case 2:
    case 32: return enter(l);
    case 27: return escape(l);
    case 3: l.textWindow = !l.textWindow; return;
    case 15: return report(l, "<三维对象捕捉 开>");
    case 20: return toggle(l, "捕捉");
    case 46: return erase(l);
    case 91: return typeText(l, "/");
    case 99: return typeText(l, ".");
    default: break;
    }
    if (kk >= 65 && kk <= 90) {
        const std::string letter(1, static_cast<char>(kk));
        // With bit 2 of shift set, P starts the print command and S saves. Other letters do
        // nothing and are not typed.
        if (shift & 2) {
            if (letter == "P") start(l, *command("打印"));
            if (letter == "S") {
                write(l, "_qsave");
                endLine(l);
            }
            return;
        }
        typeText(l, letter);
    }
}

// Also true for an empty string, as all_of is on an empty range.
bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The Look is taken by value and returned changed, so the caller's copy stays as it was. Codes are
// tested in order, and the first matching branch returns.
Look afterAction(Look l, const Action& a) {
    const std::string& code = a.code;
    // These two codes leave the look as it is, tooltip included.
    if (code == "8888" || code == "9999") return l;
    // Key codes begin with '6' and are all digits. Every other step hides a tooltip that is
    // showing.
    const bool keyCode = code[0] == '6' && allDigits(code);
    if (!keyCode) l.tooltip.clear();
    // Hovering shows a tooltip only over tool buttons; over anything else the tooltip just cleared
    // stays hidden.
    if (code == "0030") {
        if (a.place.starts_with("tool.")) l.tooltip = a.place;
        return l;
    }
    if (keyCode) {
        const int n = std::stoi(code);
        // Example: "6232" gives n = 6232, shift digit 2 and key 32, which enter() handles.
        key(l, n % 1000 / 100, n % 100);
        return l;
    }
    // Only the first of the alternatives separated by "|" is used; with no "|" the whole answer
    // is.
    const std::string first = a.answer.substr(0, a.answer.find('|'));
    // Typing over the 文字 layer's name renames it in the layer dialog and leaves the command line
    // alone.
    if (code == "0021" && a.place == "layer.文字") {
        l.renamedLayer = first;
        return l;
    }
    // Typed text goes onto an idle line, or onto a line of its own when a prompt is waiting.
    if (code == "0020" || code == "0021") {
        if (idle(l)) current(l) += " " + first;
        else l.lines.push_back(first);
        return l;
    }
    if (!a.menuItem.empty() || code == "A111") {
        // A choice in a menu, or a name typed and confirmed in the command line.
        l.popup.clear();
        if (code == "A111") {
            typeText(l, first);
            enter(l);
        } else if (a.menuItem.starts_with("重复")) {
            repeatLast(l);
        } else if (a.menuItem == "CIRCLE") {
            if (!idle(l)) endLine(l);
            current(l) += " CIRCLE " + std::string(kCirclePrompt);
        } else if (const Command* c = command(a.menuItem == "复制" && code[0] == '3' ? "复制(剪贴板)" : a.menuItem)) {
            start(l, *c);
        } else {
            write(l, a.menuItem);
        }
        return l;
    }
    // A selection window selects whatever it ends on, and only the circle or the red line counts.
    if (code.starts_with("004")) {
        // A selection window: what it ends on is selected.
        select(l, a.place);
        return l;
    }
    // Dragging the red line onto the circle moves the line through the bore's centre. Every drag
    // clears the line's selection.
    if (code.starts_with("005")) {
        if (a.from == "redline" && a.place == "circle") l.lineMoved = true;
        l.lineSelected = false;
        return l;
    }
    if (code.starts_with("800")) {
        l.window = "图层特性管理器";
        return l;
    }
    if (code == "2000") {
        enter(l);
        return l;
    }
    // Mouse steps: "0003" is the right button. Other all-digit codes beginning with '9' carry the
    // button in their last two digits, so "9004" gives 4. Everything else is a left click.
    int button = 1;
    if (code == "0003") button = 2;
    else if (code[0] == '9' && allDigits(code)) button = std::stoi(code) % 100;
    // Button 4 on the drawing starts 3D orbit; button 4 anywhere else falls through to a left
    // click.
    if (button == 2) rightClick(l, a.place);
    else if (button == 4 && a.place == "drawing") start(l, *command("三维动态观察"));
    else leftClick(l, a.place);
    return l;
}

}  // namespace qz::tools
