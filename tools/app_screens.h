// Screenshots of the drafting program the bank teaches, "Planar Draft": its main window and the
// pieces laid over it (a drop-down menu, a dialog, a shortcut menu), with the places a step can
// point at. Everything is in pixels of the 800 x 600 window; a step record takes 15 twips to one.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/canvas.h"
#include "tools/steps.h"

namespace qz::tools {

struct PixelRect {
    int x, y, w, h;
};

// What the window shows for a step: the main window as the actions so far left it, at most one
// piece over it, and whether the simulated menu bar writes its own titles (the background then
// leaves them out).
enum class SceneId { Main, Menu, Dialog, Shortcut, Bar };
struct Scene {
    const char* piece;  // nullptr: none
    int pieceX, pieceY;
    bool menuBar;
};
const Scene& scene(SceneId id);

// What the main window shows beyond its fixed parts, as the actions of a question leave it.
struct Look {
    std::vector<std::string> lines;  // the command line's history; the last one is the line being written
    std::string lastCommand;         // what Enter at an empty prompt repeats: its prompt
    bool circleSelected = false, lineSelected = false, lineErased = false, circleErased = false, lineMoved = false;
    unsigned statusOn = 0;     // one bit per status-bar button, in the bar's order
    bool layout = false;       // the 布局1 tab in front
    bool commandFocus = false;  // the command line takes the keys
    std::string tooltip;       // the tool button the pointer rests on: its spot name
    std::string popup;         // a shortcut menu open: "drawing" or "layerbar"
    std::string window;        // a window open over the drawing: its title
    bool dialogPlace = false;  // the outline of the layer dialog's place, which it was dragged from
    std::string renamedLayer;  // the new name the layer dialog's 文字 layer was given, "" for none
    bool textWindow = false;   // the command history's text window, over everything
    bool operator==(const Look&) const = default;
};
// The window as a question starts: "命令:" waiting, nothing selected, 极轴 and 对象捕捉 on.
Look startLook();
// The first entry of the drawing's shortcut menu as the look shows it: the last command again,
// "重复LINE(R)"; empty when no command ran.
std::string repeatEntry(const Look& look);
// The status-bar buttons' names, in the bar's order.
std::vector<std::string> statusButtonNames();
// The six-character id of the background showing the look, with the menu titles or without
// them; from then on bankPictures() draws it as well. The window at the start is "cadw01",
// "cadw02" without titles.
std::string lookPicture(const Look& look, bool menuTitles);
// Where the menu bar's titles start when the window writes them.
inline constexpr PixelRect kMenuBarOrigin{6, 28, 0, 0};
// The row of the 模型 and 布局 tabs under the drawing area, which no hint may cover.
inline constexpr PixelRect kTabStrip{0, 516, 800, 20};
// The back button drawn in the dialog piece, in window pixels.
inline constexpr PixelRect kDialogBack{132, 272, 73, 19};

struct Spot {
    std::string name;   // as the question source names it
    std::string label;  // as a hint names it: "“直线”按钮"
    PixelRect at;
    SceneId scene;
};
std::span<const Spot> spots();
const Spot* findSpot(std::string_view name);

// What no hint may cover: the tab strip, the tool bars and the status bar's buttons, in twips.
std::vector<NamedPlace> placesToKeepClear();

struct BankPicture {
    std::string id;  // six characters
    int width, height;
    std::function<void(Canvas&, const Font&)> draw;
    std::string menuRepeats = {};  // the command its drawing shortcut menu repeats, "" for no menu
    std::string lastCommand = {};  // the last command of the window it shows, "" for unknown
};
// The fixed pictures and every look a question asked for so far.
std::vector<BankPicture> bankPictures();
// A bank picture's width and height in pixels; a look's picture fills the window.
std::pair<int, int> pictureSize(const std::string& id);

}  // namespace qz::tools
