/*
 * Tests the model of what the simulated window shows. Each case plays a list of actions from
 * startLook through afterAction, one after another, and checks the final Look with its own
 * predicate. A second test checks that lookPicture gives a look an id that stays the same whatever
 * was asked for before, and that this id is among the bank's pictures.
 */
#include "tools/app_effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace qz::tools;

namespace {

// Folds the actions over startLook in order, each taking the Look the previous one left. A case's
// result therefore depends on the whole sequence, not only its last action.
Look after(std::vector<Action> actions) {
    Look l = startLook();
    for (const Action& a : actions) l = afterAction(l, a);
    return l;
}

// The last line is taken as the current prompt; this needs the look to hold at least one line.
const std::string& currentLine(const Look& l) { return l.lines.back(); }
// Matches part of a line, so a check can find a message inside a longer line of text.
bool holds(const Look& l, const std::string& text) {
    for (const std::string& line : l.lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// What the window shows after the questions' actions: each one leaves a mark the next picture
// can show, and a key the demonstration passes over at once still shows in the picture after it.
TEST(AppEffects, EachActionLeavesWhatTheWindowWouldShow) {
    // A case holds its name for failure messages, the actions to play and a predicate on the final
    // Look. The predicate lets each case check only the fields it is about.
    struct Case {
        const char* what;
        std::vector<Action> actions;
        std::function<bool(const Look&)> shows;
    };
    // Cases that compare with startLook() use the Look's equality, so an action that must change
    // nothing is checked against every field at once.
    const Case cases[] = {
        {"a tool starts its command", {{"0001", "tool.直线"}},
         [](const Look& l) { return currentLine(l) == "命令: _line 指定第一点:"; }},
        {"Enter ends it, its prompt kept above", {{"0001", "tool.直线"}, {"8888"}, {"6002"}},
         [](const Look& l) { return currentLine(l) == "命令:" && l.lines[l.lines.size() - 2] == "命令: _line 指定第一点:"; }},
        {"Enter at a prompt that goes on", {{"0001", "tool.修剪"}, {"6002"}},
         [](const Look& l) { return currentLine(l).starts_with("选择要修剪的对象"); }},
        {"a typed letter and Enter run its command", {{"6165"}, {"6102"}},
         [](const Look& l) { return holds(l, "命令: A") && currentLine(l).starts_with("ARC 指定圆弧的起点"); }},
        {"a letter that opens a window", {{"6066"}, {"6002"}}, [](const Look& l) { return l.window == "块定义"; }},
        {"Enter at an empty prompt repeats the last command", {{"6002"}},
         [](const Look& l) { return currentLine(l) == "命令: CIRCLE 指定圆的圆心或 [三点(3P)/两点(2P)/切点、切点、半径(T)]:"; }},
        {"a selected line removed by Delete", {{"0001", "redline"}, {"6046"}},
         [](const Look& l) { return l.lineErased && !l.lineSelected && holds(l, "找到 1 个"); }},
        {"Delete with nothing selected removes nothing", {{"6046"}},
         [](const Look& l) { return !l.lineErased && !l.circleErased && l == startLook(); }},
        {"a double click selects, F2 opens the text window, Esc clears the selection",
         {{"0002", "circle"}, {"6003"}, {"6027"}},
         [](const Look& l) { return l.textWindow && !l.circleSelected && holds(l, "*取消*"); }},
        {"Esc closes a window before it cancels anything", {{"0001", "tool.图层特性管理器"}, {"6027"}},
         [](const Look& l) { return l.window.empty() && !holds(l, "*取消*"); }},
        {"the dialog's OK closes it", {{"0001", "tool.图层特性管理器"}, {"99E3", "dialog.确定"}},
         [](const Look& l) { return l.window.empty() && holds(l, "_layer"); }},
        {"a right click opens the shortcut menu, its first item repeats", {{"0003", "drawing"}, {"0001", "shortcut.重复"}},
         [](const Look& l) { return l.popup.empty() && currentLine(l).starts_with("命令: CIRCLE"); }},
        {"after LINE the shortcut menu repeats LINE", {{"0001", "tool.直线"}, {"8888"}, {"6002"}, {"0003", "drawing"}},
         [](const Look& l) { return l.popup == "drawing" && repeatEntry(l) == "重复LINE(R)"; }},
        {"after a typed ARC it repeats ARC", {{"6165"}, {"6102"}, {"0003", "drawing"}},
         [](const Look& l) { return repeatEntry(l) == "重复ARC(R)"; }},
        {"its entry runs the last command", {{"0001", "tool.直线"}, {"6027"}, {"0003", "drawing"}, {"0001", "shortcut.重复"}},
         [](const Look& l) { return l.popup.empty() && currentLine(l).starts_with("命令: LINE 指定第一点:"); }},
        {"a right click on the layer bar opens its menu", {{"9002", "layerbar"}},
         [](const Look& l) { return l.popup == "layerbar"; }},
        {"a menu item names its command", {{"A520", "", "", "", "图层"}, {"B223", "", "", "", "关于 Planar Draft 2026"}},
         [](const Look& l) { return l.window == "关于 Planar Draft 2026"; }},
        {"a selection window ends on the circle", {{"0040", "circle", "drawing"}},
         [](const Look& l) { return l.circleSelected; }},
        {"the red line dragged onto the circle", {{"0051", "circle", "redline"}},
         [](const Look& l) { return l.lineMoved; }},
        {"the dialog dragged back stays open", {{"8001"}}, [](const Look& l) { return l.window == "图层特性管理器"; }},
        {"a layer renamed in the dialog", {{"0001", "tool.图层特性管理器"}, {"0021", "layer.文字", "", "注释"}},
         [](const Look& l) { return l.window == "图层特性管理器" && l.renamedLayer == "注释" && !holds(l, "注释"); }},
        {"a dimension command measures the circle it picks", {{"A824", "", "", "", "半径"}, {"0001", "circle"}},
         [](const Look& l) { return holds(l, "_dimradius 选择圆弧或圆:") && holds(l, "标注文字 = 23") && !l.circleSelected; }},
        {"a typed dimension command runs", {{"A111", "commandline", "", "dimaligned|dal"}},
         [](const Look& l) { return currentLine(l).starts_with("DIMALIGNED 指定第一个尺寸界线原点"); }},
        {"a status button switches its aid", {{"0001", "status.栅格"}, {"0001", "status.对象捕捉"}},
         [](const Look& l) { return holds(l, "<栅格 开>") && holds(l, "<对象捕捉 关>") && l.statusOn != startLook().statusOn; }},
        {"orthogonal mode switches polar tracking off", {{"0001", "status.正交"}},
         [](const Look& l) {
             // The start look is computed here so the case fails if the 0b1000 bit was already
             // clear before the action. It must be set at the start and clear afterwards.
             const Look start = startLook();
             return holds(l, "<正交 开>") && (l.statusOn & 0b1000) == 0 && (start.statusOn & 0b1000) != 0;
         }},
        {"typed text waits on the command line", {{"0020", "commandline", "", "line"}},
         [](const Look& l) { return currentLine(l) == "命令: line"; }},
        {"a typed name confirmed runs", {{"A111", "commandline", "", "circle|c"}},
         [](const Look& l) { return currentLine(l).starts_with("CIRCLE 指定圆的圆心"); }},
        {"the pointer on a button shows its tip, which a key leaves", {{"0030", "tool.圆"}, {"6020"}},
         [](const Look& l) { return l.tooltip == "tool.圆" && holds(l, "<捕捉 开>"); }},
        {"the layout tab", {{"0001", "tab.布局1"}}, [](const Look& l) { return l.layout; }},
        {"a wait changes nothing", {{"8888"}}, [](const Look& l) { return l == startLook(); }},
    };
    // EXPECT rather than ASSERT, so every failing case is reported, each tagged with its what
    // text.
    for (const Case& c : cases) EXPECT_TRUE(c.shows(after(c.actions))) << c.what;
}

// Each look is its own picture, under an id that is the same whatever was asked for before.
TEST(AppEffects, ALookHasOnePictureWhateverCameFirst) {
    // Two different looks whose ids are compared.
    const Look a = after({{"0001", "tool.直线"}});
    const Look b = after({{"0001", "tool.圆"}});
    // b's id is asked for before a's, so idA shows that the id does not depend on the order of
    // requests.
    const std::string idB = lookPicture(b, true), idA = lookPicture(a, true);
    EXPECT_NE(idA, idB);
    EXPECT_EQ(lookPicture(a, true), idA);
    // The bool picks one of two pictures per look, and the two differ; the start look gives cadw01
    // and cadw02.
    EXPECT_NE(lookPicture(a, false), idA);
    EXPECT_EQ(lookPicture(startLook(), true), "cadw01");
    EXPECT_EQ(lookPicture(startLook(), false), "cadw02");
    // Counts bank pictures whose id is either one; together they must match exactly two.
    int found = 0;
    for (const BankPicture& p : bankPictures()) found += p.id == idA || p.id == idB;
    EXPECT_EQ(found, 2);
}
