/*
 * Draws the drafting window and everything laid over it as named pictures, and records where its
 * clickable places are. A Look is drawn in layers. First comes a window body cached by its drawing
 * flags, then the command line and status bar drawn fresh on a copy of it. Any dialog outline,
 * opened window, shortcut menu, tooltip and text window go on top. lookPicture gives each distinct
 * Look a stable id and records it, and bankPictures turns every recorded Look, together with the
 * fixed menu, dialog and task pictures, into draw functions. The layout constants are shared by
 * the drawing code and by makeSpots, so moving a button or object moves its clickable place with
 * it.
 */
#include "tools/app_screens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/drafting.h"

namespace qz::tools {

namespace {

// The window's pixel size, used by look pictures, cached bodies and pictureSize's default.
constexpr int kW = 800, kH = 600;
constexpr Rgba kChrome = Rgba::hex(0xf0f0f0);
constexpr Rgba kChromeEdge = Rgba::hex(0xc8ccd2);
constexpr Rgba kTitleTop = Rgba::hex(0x3d5370), kTitleBottom = Rgba::hex(0x2a3b52);
constexpr Rgba kIconInk = Rgba::hex(0x2c3e57);
constexpr Rgba kIconBlue = Rgba::hex(0x2f78c4);
constexpr Rgba kIconRed = Rgba::hex(0xc9382e);
constexpr Rgba kPaper = Rgba::hex(0x1f252d);  // the drawing area, dark as drafting programs have it
constexpr Rgba kBlack = Rgba::hex(0x000000);
constexpr Rgba kMenuText = Rgba::hex(0x1a1a1a);
constexpr Rgba kSelect = Rgba::hex(0xcde4f7), kSelectEdge = Rgba::hex(0x7eb4ea);

// Tool bars: the standard one across the top, drawing down the left, editing down the right.
enum Icon {
    New, Open, Save, Print, Undo, Redo, Pan, Zoom, Layers,
    Line, Polyline, Polygon, Rectangle, Arc, Circle, Spline, Ellipse, Hatch, MText,
    Erase, Copy, Mirror, Offset, Array, Move, Rotate, Scale, Trim, Extend,
};
struct Tool {
    Icon icon;
    const char* name;
};
// The order is the layout, because standardButton places buttons by index. Each name also becomes
// the spot name "tool.<name>" and is the name command() looks up when that button is clicked.
constexpr std::array kStandard{Tool{New, "新建"},   Tool{Open, "打开"},     Tool{Save, "保存"},
                               Tool{Print, "打印"}, Tool{Undo, "放弃"},     Tool{Redo, "重做"},
                               Tool{Pan, "实时平移"}, Tool{Zoom, "实时缩放"}, Tool{Layers, "图层特性管理器"}};
// Drawn top to bottom in the left tool bar, with the index setting each button's y.
constexpr std::array kDraw{Tool{Line, "直线"},   Tool{Polyline, "多段线"}, Tool{Polygon, "正多边形"},
                           Tool{Rectangle, "矩形"}, Tool{Arc, "圆弧"},       Tool{Circle, "圆"},
                           Tool{Spline, "样条曲线"}, Tool{Ellipse, "椭圆"},   Tool{Hatch, "图案填充"},
                           Tool{MText, "多行文字"}};
// Drawn top to bottom in the right tool bar, with the index setting each button's y.
constexpr std::array kModify{Tool{Erase, "删除"},  Tool{Copy, "复制"},   Tool{Mirror, "镜像"}, Tool{Offset, "偏移"},
                             Tool{Array, "阵列"},  Tool{Move, "移动"},   Tool{Rotate, "旋转"}, Tool{Scale, "缩放"},
                             Tool{Trim, "修剪"},   Tool{Extend, "延伸"}};

constexpr int kButton = 24;
// gaps counts the separators already passed. Example: i = 3 (打印) gives gaps 1 and x = 8 + 78 + 8 =
// 94. i = 8 (图层特性管理器) gives gaps 4 and x = 8 + 208 + 32 = 248, ending at 272, inside the 318-pixel
// bar.
PixelRect standardButton(int i) {
    // Separators after save, print, redo and zoom.
    const int gaps = (i > 2) + (i > 3) + (i > 5) + (i > 7);
    return {8 + i * (kButton + 2) + gaps * 8, 47, kButton, kButton};
}
// Buttons step 26 pixels down from y 86, so the tenth draw button starts at 320.
PixelRect drawButton(int i) { return {7, 86 + i * (kButton + 2), kButton, kButton}; }
PixelRect modifyButton(int i) { return {769, 86 + i * (kButton + 2), kButton, kButton}; }
constexpr PixelRect kLayerBar{326, 45, 170, 28};  // the layer tool bar: grip and layer list
constexpr PixelRect kDrawingArea{36, 78, 728, 438};
constexpr PixelRect kCommandLine{0, 536, 800, 44};
constexpr const char* kMenuTitles[] = {"文件(F)", "编辑(E)", "视图(V)", "插入(I)", "格式(O)", "工具(T)",
                                       "绘图(D)", "标注(N)", "修改(M)", "窗口(W)", "帮助(H)"};
struct StatusButton {
    const char* name;
    int x, w;
};
// Each button's index is its bit in Look::statusOn, read by drawMainWindow, startLook and
// statusButtonNames, so reordering changes which button a given bit lights.
constexpr std::array kStatus{StatusButton{"捕捉", 168, 36},   StatusButton{"栅格", 206, 36},
                             StatusButton{"正交", 244, 36},   StatusButton{"极轴", 282, 36},
                             StatusButton{"对象捕捉", 320, 60}, StatusButton{"对象追踪", 382, 60}};
constexpr int kStatusTop = 582;

// Drawing entities, shared by the picture and the places a step points at.
constexpr Point kHoleCentre{262, 236};
// Also sizes the "circle" spot in makeSpots and the circle on the layout sheet, so the picture and
// its click area move together.
constexpr double kHoleRadius = 46;
// The red line's y before it is moved; the "redline" spot is placed around this row.
constexpr double kLineY = 420;

// A closed 48-sided polygon stands in for the ellipse, with radius rx across and ry down.
void ellipse(Canvas& c, Point o, double rx, double ry, Rgba ink, double w) {
    std::vector<Point> pts;
    for (int i = 0; i < 48; ++i) {
        const double a = i * 2 * std::numbers::pi / 48;
        pts.push_back({o.x + rx * std::cos(a), o.y + ry * std::sin(a)});
    }
    c.polyline(pts, ink, w, true);
}

// Only the direction of (dx, dy) counts, since it is divided by its length. The triangle's base
// lies 5 pixels back from the tip and 3 pixels to either side.
void arrowHead(Canvas& c, Point tip, double dx, double dy, Rgba ink) {
    const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;
    c.fillConvex({tip, {tip.x - ux * 5 - uy * 3, tip.y - uy * 5 + ux * 3}, {tip.x - ux * 5 + uy * 3, tip.y - uy * 5 - ux * 3}},
                 ink);
}

void icon(Canvas& c, const Font& font, Icon which, PixelRect r) {
    // at() maps fractions of that box to pixels: at(0.5, 0.5) on a button at (7, 86) is (19, 98).
    const double x = r.x + 4, y = r.y + 4, s = r.w - 8;  // a 16-pixel box
    const auto at = [&](double fx, double fy) { return Point{x + fx * s, y + fy * s}; };
    const double w = 1.3;
    switch (which) {
    case New:
        c.fillConvex({at(0.15, 0), at(0.65, 0), at(0.85, 0.2), at(0.85, 1), at(0.15, 1)}, Rgba::hex(0xffffff));
        c.polyline({at(0.15, 0), at(0.65, 0), at(0.85, 0.2), at(0.85, 1), at(0.15, 1)}, kIconInk, 1, true);
        break;
    case Open:
        c.fillRect(int(x), int(y + s * 0.25), int(s * 0.8), int(s * 0.7), Rgba::hex(0xe9b949));
        c.fillConvex({at(0.15, 0.45), at(1, 0.45), at(0.85, 0.95), at(0, 0.95)}, Rgba::hex(0xf6d26b));
        break;
    case Save:
        c.fillRoundRect(x, y, s, s, 2, Rgba::hex(0x3c6fb0));
        c.fillRect(int(x + s * 0.2), int(y), int(s * 0.6), int(s * 0.35), Rgba::hex(0xffffff));
        c.fillRect(int(x + s * 0.25), int(y + s * 0.6), int(s * 0.5), int(s * 0.4), Rgba::hex(0xd9e4f2));
        break;
    case Print:
        c.fillRect(int(x + s * 0.2), int(y), int(s * 0.6), int(s * 0.4), Rgba::hex(0xffffff));
        c.fillRoundRect(x, y + s * 0.35, s, s * 0.45, 2, Rgba::hex(0x6b7785));
        c.fillRect(int(x + s * 0.2), int(y + s * 0.65), int(s * 0.6), int(s * 0.35), Rgba::hex(0xffffff));
        break;
    case Undo:
    // Undo and redo share the arc; only the arrow's position and direction differ.
    case Redo: {
        const bool back = which == Undo;
        c.arc(at(0.5, 0.6), s * 0.35, 0, 160, kIconBlue, 2);
        const Point end = back ? at(0.17, 0.48) : at(0.85, 0.6);
        arrowHead(c, end, back ? -1 : 0, 1, kIconBlue);
        break;
    }
    // Pan and move share the four-arrow cross; only the ink differs.
    case Pan:
    case Move:
        c.line(at(0.5, 0), at(0.5, 1), which == Pan ? kIconInk : kIconBlue, w);
        c.line(at(0, 0.5), at(1, 0.5), which == Pan ? kIconInk : kIconBlue, w);
        for (const auto& [tx, ty, dx, dy] : std::array<std::array<double, 4>, 4>{
                 {{0.5, 0.0, 0.0, -1.0}, {0.5, 1.0, 0.0, 1.0}, {0.0, 0.5, -1.0, 0.0}, {1.0, 0.5, 1.0, 0.0}}}) {
            arrowHead(c, at(tx, ty), dx, dy, which == Pan ? kIconInk : kIconBlue);
        }
        break;
    case Zoom:
        c.circle(at(0.42, 0.42), s * 0.3, kIconInk, 1.6);
        c.line(at(0.64, 0.64), at(0.98, 0.98), kIconInk, 2.6);
        break;
    case Layers:
        // Drawn from the bottom sheet up, so the top one (i = 0) covers the others.
        for (int i = 2; i >= 0; --i) {
            const double dy = i * 0.2;
            c.fillConvex({at(0.5, 0.15 + dy), at(1, 0.35 + dy), at(0.5, 0.55 + dy), at(0, 0.35 + dy)},
                         i == 0 ? Rgba::hex(0xf2c14e) : i == 1 ? Rgba::hex(0x6fb35a) : Rgba::hex(0x4a90d9));
            c.polyline({at(0.5, 0.15 + dy), at(1, 0.35 + dy), at(0.5, 0.55 + dy), at(0, 0.35 + dy)}, kIconInk, 0.8,
                       true);
        }
        break;
    case Line:
        c.line(at(0.05, 0.95), at(0.95, 0.05), kIconInk, w);
        c.fillRect(int(x - 1), int(y + s - 2), 3, 3, kIconRed);
        c.fillRect(int(x + s - 2), int(y - 1), 3, 3, kIconRed);
        break;
    case Polyline:
        c.polyline({at(0, 0.9), at(0.3, 0.2), at(0.65, 0.75), at(1, 0.1)}, kIconInk, w);
        break;
    case Polygon:
    // Both cases share one block so the hexagon's vector has a scope; the rectangle breaks out
    // early.
    case Rectangle: {
        if (which == Rectangle) {
            c.strokeRoundRect(x, y + s * 0.2, s, s * 0.6, 0, kIconInk, w);
            break;
        }
        std::vector<Point> hex;
        for (int i = 0; i < 6; ++i) hex.push_back({at(0.5, 0.5).x + s * 0.48 * std::cos(i * std::numbers::pi / 3),
                                                   at(0.5, 0.5).y + s * 0.48 * std::sin(i * std::numbers::pi / 3)});
        c.polyline(hex, kIconInk, w, true);
        break;
    }
    case Arc:
        c.arc(at(0.5, 0.85), s * 0.5, 10, 170, kIconInk, w);
        break;
    case Circle:
        c.circle(at(0.5, 0.5), s * 0.45, kIconInk, w);
        c.fillCircle(at(0.5, 0.5), 1.2, kIconRed);
        break;
    case Spline:
        c.polyline({at(0, 0.7), at(0.15, 0.35), at(0.3, 0.25), at(0.45, 0.45), at(0.6, 0.7), at(0.75, 0.7),
                    at(0.9, 0.4), at(1, 0.2)},
                   kIconInk, w);
        break;
    case Ellipse:
        ellipse(c, at(0.5, 0.5), s * 0.5, s * 0.3, kIconInk, w);
        break;
    case Hatch:
        c.strokeRoundRect(x, y, s, s, 0, kIconInk, 1);
        for (int i = 1; i < 5; ++i) c.line(at(0, i * 0.25), at(i * 0.25, 0), kIconInk, 0.8);
        for (int i = 1; i < 4; ++i) c.line(at(i * 0.25, 1), at(1, i * 0.25), kIconInk, 0.8);
        break;
    case MText:
        c.textInBox(font, x, y, s, s, "A", 15, kIconInk);
        break;
    case Erase:
        c.fillConvex({at(0.1, 0.65), at(0.55, 0.15), at(0.9, 0.45), at(0.45, 0.95)}, Rgba::hex(0xf08ca0));
        c.polyline({at(0.1, 0.65), at(0.55, 0.15), at(0.9, 0.45), at(0.45, 0.95)}, kIconInk, 0.9, true);
        break;
    case Copy:
        c.strokeRoundRect(x, y, s * 0.65, s * 0.65, 0, kIconInk, 1);
        c.fillRect(int(x + s * 0.35), int(y + s * 0.35), int(s * 0.65), int(s * 0.65), Rgba::hex(0xffffff));
        c.strokeRoundRect(x + s * 0.35, y + s * 0.35, s * 0.65, s * 0.65, 0, kIconBlue, 1);
        break;
    case Mirror:
        c.fillConvex({at(0, 0.9), at(0.4, 0.9), at(0.4, 0.1)}, Rgba::hex(0x8fb8e3));
        c.polyline({at(0.6, 0.9), at(1, 0.9), at(0.6, 0.1)}, kIconInk, 1, true);
        c.dashedLine(at(0.5, 0), at(0.5, 1), kIconRed, 2, 1.5, 1);
        break;
    case Offset:
        c.arc(at(0.5, 1), s * 0.45, 20, 160, kIconInk, w);
        c.arc(at(0.5, 1), s * 0.8, 25, 155, kIconBlue, w);
        break;
    case Array:
        for (int i = 0; i < 4; ++i)
            c.strokeRoundRect(x + (i % 2) * s * 0.55, y + (i / 2) * s * 0.55, s * 0.42, s * 0.42, 0, kIconInk, 1);
        break;
    case Rotate:
        c.arc(at(0.5, 0.5), s * 0.42, 40, 320, kIconBlue, 1.6);
        arrowHead(c, at(0.82, 0.24), 0.3, -1, kIconBlue);
        break;
    case Scale:
        c.strokeRoundRect(x, y + s * 0.5, s * 0.45, s * 0.5, 0, kIconInk, 1);
        c.strokeRoundRect(x, y, s, s, 0, kIconBlue, 1);
        break;
    case Trim:
        c.line(at(0.5, 0), at(0.5, 1), kIconInk, w);
        c.line(at(0, 0.5), at(0.5, 0.5), kIconInk, w);
        c.dashedLine(at(0.5, 0.5), at(1, 0.5), kIconRed, 2, 1.5, 1);
        break;
    case Extend:
        c.line(at(0.9, 0), at(0.9, 1), kIconInk, w);
        c.line(at(0, 0.5), at(0.45, 0.5), kIconInk, w);
        c.dashedLine(at(0.45, 0.5), at(0.9, 0.5), kIconBlue, 2, 1.5, 1);
        arrowHead(c, at(0.88, 0.5), 1, 0, kIconBlue);
        break;
    }
}

// The button face is drawn first, then the icon in the same rectangle.
void toolButton(Canvas& c, const Font& font, Icon which, PixelRect r) {
    c.fillRoundRect(r.x, r.y, r.w, r.h, 3, Rgba::hex(0xfbfbfb), Rgba::hex(0xe7e9ec));
    c.strokeRoundRect(r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1, 3, Rgba::hex(0xd5d9de), 1);
    icon(c, font, which, r);
}

// The grip's four dots run across the top of a vertical bar and down the left of a horizontal one.
void toolBarFrame(Canvas& c, int x, int y, int w, int h, bool vertical) {
    c.fillRoundRect(x, y, w, h, 3, Rgba::hex(0xf7f7f7), Rgba::hex(0xe8eaed));
    c.strokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, 3, kChromeEdge, 1);
    // The grip.
    for (int i = 0; i < 4; ++i) {
        if (vertical)
            c.fillRect(x + 6 + i * 4, y + 4, 2, 2, Rgba::hex(0xa9b0b9));
        else
            c.fillRect(x + 4, y + 6 + i * 4, 2, 2, Rgba::hex(0xa9b0b9));
    }
}

// Always 20 pixels high, with the drop arrow in the last 16 pixels of w.
void comboBox(Canvas& c, const Font& font, int x, int y, int w, std::string_view text, Rgba swatch) {
    c.fillRect(x, y, w, 20, Rgba::hex(0xffffff));
    c.strokeRoundRect(x + 0.5, y + 0.5, w - 1, 19, 0, Rgba::hex(0xa7b0bb), 1);
    c.fillRect(x + 5, y + 6, 9, 9, swatch);
    c.text(font, x + 19, y + 15, text, 12, kMenuText);
    c.fillRect(x + w - 16, y + 1, 15, 18, Rgba::hex(0xe9ecef));
    c.fillConvex({{x + w - 12.0, y + 8.0}, {x + w - 4.0, y + 8.0}, {x + w - 8.0, y + 13.0}}, kIconInk);
}

// Grips of a selected object: the small filled squares a drafting program puts on it.
void grip(Canvas& c, Point at) {
    // A 7 by 7 square centred on the point.
    c.fillRect(int(at.x) - 3, int(at.y) - 3, 7, 7, Rgba::hex(0x3d7bff));
    c.strokeRoundRect(at.x - 3.5, at.y - 3.5, 7, 7, 0, Rgba::hex(0xdce8ff), 1);
}

// The first layout: the sheet of paper with a viewport onto the plate, drawn smaller.
void drawLayoutSheet(Canvas& c, const Font& font) {
    const auto [ax, ay, aw, ah] = kDrawingArea;
    c.fillRect(ax, ay, aw, ah, Rgba::hex(0x8c939c));
    // The sheet is inset 70 pixels left and right and 30 top and bottom, with a shadow 5 pixels
    // down and to the right.
    const int sx = ax + 70, sy = ay + 30, sw = aw - 140, sh = ah - 60;
    c.fillRect(sx + 5, sy + 5, sw, sh, Rgba::hex(0x5c636b));
    c.fillRect(sx, sy, sw, sh, Rgba::hex(0xffffff));
    c.strokeRoundRect(sx + 14.5, sy + 14.5, sw - 29, sh - 29, 0, Rgba::hex(0x9aa3ad), 1);
    c.strokeRoundRect(sx + 40.5, sy + 40.5, sw - 81, sh - 81, 0, Rgba::hex(0x2c3e57), 1.2);
    const Rgba ink = Rgba::hex(0x1a1a1a);
    // Maps drawing coordinates onto the sheet at 0.8 scale: (90, 140) lands at (sx + 60, sy + 60)
    // = (166, 168), and the bore centre (262, 236) at (303.6, 244.8).
    const auto at = [&](double x, double y) { return Point{sx + 60 + (x - 90) * 0.8, sy + 60 + (y - 140) * 0.8}; };
    c.polyline({at(120, 150), at(392, 150), at(412, 170), at(412, 314), at(392, 334), at(120, 334), at(100, 314),
                at(100, 170)},
               ink, 1.2, true);
    c.circle(at(kHoleCentre.x, kHoleCentre.y), kHoleRadius * 0.8, ink, 1.2);
    c.text(font, sx + sw - 50.0, sy + sh - 52.0, "布局1", 12, ink, Align::Right);
}

void drawDrawing(Canvas& c, const Font& font, const Look& look) {
    // The layout tab shows only the sheet, so the selection, erase and move flags are not drawn on
    // it.
    if (look.layout) {
        drawLayoutSheet(c, font);
        return;
    }
    const auto [ax, ay, aw, ah] = kDrawingArea;
    c.fillRect(ax, ay, aw, ah, kPaper);
    drawGrid(c, ax, ay, aw, ah, 20, 5, Rgba::hex(0x2a323c), Rgba::hex(0x323c48));
    const Rgba white = Rgba::hex(0xe8ecf0), yellow = Rgba::hex(0xf2d25c), red = Rgba::hex(0xf06a5a),
               cyan = Rgba::hex(0x5fd4e8), green = Rgba::hex(0x7fd07a), chosen = Rgba::hex(0x8fb8ff);
    // A base plate with a bore, two fixing holes and chamfered corners.
    c.polyline({{120, 150}, {392, 150}, {412, 170}, {412, 314}, {392, 334}, {120, 334}, {100, 314}, {100, 170}}, white,
               1.4, true);
    // Erasing hides only the bore's outer circle; the inner circle at 0.55 of its radius stays.
    if (!look.circleErased) {
        if (look.circleSelected) {
            // Selected: drawn dashed, with a grip at the centre and at each quadrant.
            for (int i = 0; i < 36; i += 2)
                c.arc(kHoleCentre, kHoleRadius, i * 10.0, i * 10.0 + 10, chosen, 1.6);
            grip(c, kHoleCentre);
            for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}})
                grip(c, {kHoleCentre.x + dx * kHoleRadius, kHoleCentre.y + dy * kHoleRadius});
        } else {
            drawCentredCircle(c, kHoleCentre, kHoleRadius, white, 1.4);
        }
    }
    c.circle(kHoleCentre, kHoleRadius * 0.55, white, 1.2);
    for (const double hx : {140.0, 372.0}) drawCentredCircle(c, {hx, 190}, 9, white, 1.2);
    // Dimensions in green.
    c.line({100, 352}, {412, 352}, green, 1);
    arrowHead(c, {100, 352}, -1, 0, green);
    arrowHead(c, {412, 352}, 1, 0, green);
    c.line({100, 338}, {100, 358}, green, 1);
    c.line({412, 338}, {412, 358}, green, 1);
    c.text(font, 256, 348, "156", 12, green, Align::Center);
    // A guide line, drawn in the red layer; dragged onto the bore it runs through its centre.
    if (!look.lineErased) {
        // Once moved, the line runs from x 92 to 432 at y 236, so its midpoint 262 is the bore's
        // centre. Before that it runs from 90 to 430 at y 420.
        const double ly = look.lineMoved ? kHoleCentre.y : kLineY, lx = look.lineMoved ? kHoleCentre.x - 170 : 90;
        if (look.lineSelected) {
            c.dashedLine({lx, ly}, {lx + 340, ly}, chosen, 8, 4, 1.6);
            for (const double gx : {lx, lx + 170, lx + 340}) grip(c, {gx, ly});
        } else {
            c.line({lx, ly}, {lx + 340, ly}, red, 1.6);
            c.fillRect(int(lx) - 2, int(ly) - 2, 5, 5, red);
            c.fillRect(int(lx) + 338, int(ly) - 2, 5, 5, red);
        }
    }
    // A hexagon nut seen from above and a note.
    std::vector<Point> hex;
    for (int i = 0; i < 6; ++i)
        hex.push_back({590 + 52 * std::cos(i * std::numbers::pi / 3), 200 + 52 * std::sin(i * std::numbers::pi / 3)});
    c.polyline(hex, cyan, 1.4, true);
    c.circle({590, 200}, 26, cyan, 1.4);
    c.arc({590, 200}, 31, 20, 290, cyan, 1);
    c.text(font, 470, 300, "底板  1:1", 14, yellow);
    // The coordinate icon in the lower left corner.
    const Point o{ax + 22.0, ay + ah - 22.0};
    c.line(o, {o.x + 34, o.y}, white, 1.4);
    c.line(o, {o.x, o.y - 34}, white, 1.4);
    c.text(font, o.x + 36, o.y + 4, "X", 11, white);
    c.text(font, o.x - 4, o.y - 38, "Y", 11, white);
    c.strokeRoundRect(o.x - 4, o.y - 4, 8, 8, 0, white, 1);
    // The cross-hair pointer with its pick box, resting in an empty part of the drawing.
    const Point p{660, 320};
    c.line({p.x - 40, p.y}, {p.x + 40, p.y}, white, 1);
    c.line({p.x, p.y - 40}, {p.x, p.y + 40}, white, 1);
    c.strokeRoundRect(p.x - 4, p.y - 4, 8, 8, 0, white, 1);
}

// The window's frame, bars and drawing with its tabs as the look has them: all but the command
// line and the status bar.
void drawWindowBody(Canvas& c, const Font& font, bool menuTitles, const Look& look) {
    // This body may read only menuTitles and the flags in drawingBits, because drawMainWindow
    // reuses one body for every look with the same key. A new look field drawn here has to be
    // added there as well.
    c.fillRect(0, 0, kW, kH, kChrome);
    // Title bar.
    c.verticalGradient(0, 0, kW, 24, kTitleTop, kTitleBottom);
    c.fillRoundRect(5, 4, 16, 16, 3, Rgba::hex(0xe8733a), Rgba::hex(0xb94d1c));
    c.text(font, 13, 17, "P", 12, Rgba::hex(0xffffff), Align::Center);
    c.text(font, 28, 17, "Planar Draft 2026 - [底板.pdw]", 13, Rgba::hex(0xffffff));
    // The three caption buttons sit 28 pixels apart, starting 84 pixels short of the right edge.
    for (int i = 0; i < 3; ++i) {
        const double bx = kW - 84 + i * 28.0;
        const Rgba ink = Rgba::hex(0xffffff);
        if (i == 0) c.line({bx + 8, 15}, {bx + 18, 15}, ink, 1.4);
        if (i == 1) c.strokeRoundRect(bx + 8, 7, 10, 9, 0, ink, 1.2);
        if (i == 2) {
            c.line({bx + 8, 7}, {bx + 18, 17}, ink, 1.4);
            c.line({bx + 18, 7}, {bx + 8, 17}, ink, 1.4);
        }
    }
    // Menu bar.
    c.fillRect(0, 24, kW, 20, Rgba::hex(0xfafafa));
    c.line({0, 43.5}, {double(kW), 43.5}, kChromeEdge, 1);
    if (menuTitles) {
        // Titles are 54 pixels apart. kMenuX below lines up with the seventh, "绘图(D)", under which
        // the draw menu picture drops.
        for (int i = 0; i < 11; ++i) c.text(font, kMenuBarOrigin.x + 6 + i * 54.0, 39, kMenuTitles[i], 12, kMenuText);
    }
    // Standard and layer tool bars.
    toolBarFrame(c, 0, 45, 318, 28, false);
    for (int i = 0; i < int(kStandard.size()); ++i) toolButton(c, font, kStandard[i].icon, standardButton(i));
    toolBarFrame(c, kLayerBar.x, kLayerBar.y, kLayerBar.w, kLayerBar.h, false);
    // The layer list only: the layer dialog's one button is the standard tool bar's.
    comboBox(c, font, kLayerBar.x + 12, 49, kLayerBar.w - 18, "0", Rgba::hex(0xffffff));
    toolBarFrame(c, 504, 45, 290, 28, false);
    comboBox(c, font, 516, 49, 130, "ByLayer", Rgba::hex(0xffffff));
    comboBox(c, font, 652, 49, 136, "Continuous", Rgba::hex(0x1f252d));
    // Drawing and editing tool bars.
    toolBarFrame(c, 3, 76, 32, 12 + int(kDraw.size()) * (kButton + 2), true);
    for (int i = 0; i < int(kDraw.size()); ++i) toolButton(c, font, kDraw[i].icon, drawButton(i));
    toolBarFrame(c, 765, 76, 32, 12 + int(kModify.size()) * (kButton + 2), true);
    for (int i = 0; i < int(kModify.size()); ++i) toolButton(c, font, kModify[i].icon, modifyButton(i));
    drawDrawing(c, font, look);
    // Model and layout tabs.
    c.fillRect(kTabStrip.x, kTabStrip.y, kTabStrip.w, kTabStrip.h, kChrome);
    const char* tabs[] = {"模型", "布局1", "布局2"};
    for (int i = 0; i < 3; ++i) {
        const double tx = 40 + i * 56.0;
        // The front tab is 布局1 when the layout flag is set and 模型 otherwise; 布局2 is never in
        // front.
        const bool front = look.layout ? i == 1 : i == 0;
        c.fillRect(int(tx), 516, 54, 18, front ? Rgba::hex(0xffffff) : Rgba::hex(0xe3e6ea));
        c.strokeRoundRect(tx + 0.5, 515.5, 53, 18, 0, kChromeEdge, 1);
        c.text(font, tx + 27, 530, tabs[i], 12, kMenuText, Align::Center);
    }
}

// Window bodies already drawn, by drawing state: many looks differ only in their command line.
using Bodies = std::map<std::string, Canvas>;

// The drawing state a window body shows, a '0' or '1' per flag.
std::string drawingBits(const Look& look) {
    // Six flags in a fixed order, so a look with only the circle selected gives "100000".
    std::string bits;
    for (const bool b : {look.circleSelected, look.lineSelected, look.lineErased, look.circleErased, look.lineMoved,
                         look.layout})
        bits += b ? '1' : '0';
    return bits;
}

// The window with its command line, drawing, tabs and status bar as the look has them.
void drawMainWindow(Canvas& c, const Font& font, bool menuTitles, const Look& look, Bodies& bodies) {
    // The key adds "T" or "N" for the menu titles, the only other input the body depends on.
    const std::string key = (menuTitles ? "T" : "N") + drawingBits(look);
    auto body = bodies.find(key);
    // The first look with a key draws the body once, and later looks with the same key copy it.
    if (body == bodies.end()) {
        Canvas drawn(kW, kH);
        drawWindowBody(drawn, font, menuTitles, look);
        body = bodies.emplace(key, std::move(drawn)).first;
    }
    // Copies the cached body into c, so the command line and status bar can be drawn over it
    // without touching the cache.
    c = body->second;
    // Command line: two lines of history and the line being written, with its caret.
    const auto [lx, ly, lw, lh] = kCommandLine;
    c.fillRect(lx, ly, lw, lh, Rgba::hex(0xffffff));
    c.strokeRoundRect(lx + 0.5, ly + 0.5, lw - 1, lh - 1, 0, look.commandFocus ? kIconBlue : kChromeEdge,
                      look.commandFocus ? 2 : 1);
    const std::size_t n = look.lines.size();
    // Shows the last three lines on rows 0 to 2, with fewer lines sitting at the bottom. Two lines
    // start at row 1; five lines start at index 2 on row 0. The last line always lands on row 2.
    for (std::size_t i = n > 3 ? n - 3 : 0, row = 3 - std::min<std::size_t>(n, 3); i < n; ++i, ++row) {
        const bool current = i + 1 == n;
        const double end = 6 + c.text(font, 6, ly + 13 + 14 * double(row), look.lines[i], 12,
                                      current ? kBlack : Rgba::hex(0x505050));
        // The caret follows the width of the current line's text, at the height of the bottom row.
        if (current) c.line({end + 3, ly + 31.0}, {end + 3, ly + 42.0}, kBlack, 1);
    }
    // Status bar: the pointer's coordinates and the drafting aids.
    c.fillRect(0, 580, kW, 20, kChrome);
    c.line({0, 580.5}, {double(kW), 580.5}, kChromeEdge, 1);
    c.text(font, 8, 595, "1215.4021, 867.2093, 0.0000", 12, kMenuText);
    for (const StatusButton& b : kStatus) {
        // Bit i of statusOn lights the i-th button, where i is the button's position in kStatus.
        const bool on = look.statusOn >> (&b - kStatus.data()) & 1;
        c.fillRect(b.x, kStatusTop, b.w, 16, on ? Rgba::hex(0xdbe8f6) : Rgba::hex(0xf4f4f4));
        c.strokeRoundRect(b.x + 0.5, kStatusTop + 0.5, b.w - 1, 15, 0, on ? kSelectEdge : kChromeEdge, 1);
        c.text(font, b.x + b.w / 2.0, kStatusTop + 13, b.name, 11, kMenuText, Align::Center);
    }
}

void menuFrame(Canvas& c) {
    c.fillRect(0, 0, c.width(), c.height(), Rgba::hex(0xf8f8f8));
    // The grey strip 26 pixels wide on the left is where menu icons sit.
    c.fillRect(0, 0, 26, c.height(), Rgba::hex(0xeceef1));
    c.strokeRoundRect(0.5, 0.5, c.width() - 1, c.height() - 1, 0, Rgba::hex(0x9aa3ad), 1);
}

constexpr int kItemHeight = 20;
constexpr const char* kDrawMenu[] = {"直线(L)",  "射线(R)",   "构造线(T)", "-",         "多段线(P)", "正多边形(Y)",
                                     "矩形(G)",  "-",         "圆弧(A)  ▶", "圆(C)  ▶", "圆环(D)",   "样条曲线(S)",
                                     "椭圆(E)  ▶", "-",       "图案填充(H)...", "文字(X)  ▶"};
// The index of "圆弧(A)  ▶", which is highlighted in the draw menu picture and used to place the
// "menu.圆弧" spot.
constexpr int kArcItem = 8;

// Separators ("-") are 7 pixels tall and items 20, below a top margin of 3. For kDrawMenu, item 8
// starts at 3 + 3×20 + 7 + 3×20 + 7 = 137. The sum over all 16 entries is 284, and the pictures
// add 3 pixels below that.
constexpr int menuItemTop(const char* const* items, int index) {
    int y = 3;
    for (int i = 0; i < index; ++i) y += items[i][0] == '-' ? 7 : kItemHeight;
    return y;
}

// selected = -1 highlights nothing. "  ▶" marks a submenu: it is cut from the text and drawn as a
// small triangle at the right.
void drawMenuPiece(Canvas& c, const char* const* items, int count, int selected, const Font& font) {
    menuFrame(c);
    for (int i = 0; i < count; ++i) {
        const int y = menuItemTop(items, i);
        if (items[i][0] == '-') {
            c.line({30, y + 3.5}, {c.width() - 4.0, y + 3.5}, Rgba::hex(0xd0d4d9), 1);
            continue;
        }
        if (i == selected) {
            c.fillRoundRect(3, y, c.width() - 6, kItemHeight, 2, kSelect);
            c.strokeRoundRect(3.5, y + 0.5, c.width() - 7, kItemHeight - 1, 2, kSelectEdge, 1);
        }
        std::string text = items[i];
        const auto arrow = text.find("  ▶");
        if (arrow != std::string::npos) {
            text.erase(arrow);
            c.fillConvex({{c.width() - 12.0, y + 6.0}, {c.width() - 8.0, y + 10.0}, {c.width() - 12.0, y + 14.0}},
                         kMenuText);
        }
        c.text(font, 32, y + 15, text, 12, kMenuText);
    }
}

void drawDrawMenu(Canvas& c, const Font& font) {
    drawMenuPiece(c, kDrawMenu, int(std::size(kDrawMenu)), kArcItem, font);
    // Icons go on items 0, kArcItem and 9, which are the line, arc and circle entries.
    icon(c, font, Line, {3, menuItemTop(kDrawMenu, 0) - 2, 24, 24});
    icon(c, font, Arc, {3, menuItemTop(kDrawMenu, kArcItem) - 2, 24, 24});
    icon(c, font, Circle, {3, menuItemTop(kDrawMenu, 9) - 2, 24, 24});
}

constexpr const char* kShortcutMenu[] = {"重复CIRCLE(R)", "最近的输入  ▶", "-",        "剪切(T)", "复制(C)",
                                         "粘贴(P)",       "-",             "放弃(U)",  "平移(A)", "缩放(Z)",
                                         "-",             "快速选择(Q)...", "选项(O)..."};

// The piece that a step over the open menu lays on the window: it repeats the command the
// questions start after.
void drawShortcutMenu(Canvas& c, const Font& font) {
    // Always the fixed entries, with "重复CIRCLE(R)" highlighted.
    drawMenuPiece(c, kShortcutMenu, int(std::size(kShortcutMenu)), 0, font);
}
// As a look leaves it: its first entry repeats the look's last command.
void drawShortcutMenuOf(Canvas& c, const Font& font, const std::string& repeat) {
    // The pointers are copied so the table stays unchanged. items[0] then points into repeat,
    // which lives past the drawing call. An empty repeat keeps the fixed "重复CIRCLE(R)".
    std::array<const char*, std::size(kShortcutMenu)> items;
    std::copy(std::begin(kShortcutMenu), std::end(kShortcutMenu), items.begin());
    if (!repeat.empty()) items[0] = repeat.c_str();
    drawMenuPiece(c, items.data(), int(items.size()), 0, font);
}

// The layer dialog, 320 x 200, with its back button where the step records put it.
constexpr int kDialogX = 120, kDialogY = 100;
// The dialog-relative position (170, 172) plus the dialog origin, which is (290, 272) in the
// window. drawLayerDialogFace subtracts the origin again to draw the button on the dialog's own
// canvas. The 取消 button beside it has no spot.
constexpr PixelRect kDialogOk{170 + kDialogX, 172 + kDialogY, 64, 19};

void dialogButton(Canvas& c, const Font& font, int x, int y, int w, int h, std::string_view text, bool primary) {
    c.fillRoundRect(x, y, w, h, 3, Rgba::hex(0xfdfdfd), Rgba::hex(0xe4e7eb));
    c.strokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, 3, primary ? kSelectEdge : Rgba::hex(0xa7b0bb), primary ? 1.6 : 1);
    c.textInBox(font, x, y, w, h, text, 12, kMenuText);
}

// With the back button that a step of the layer dialog offers, or as a command opens it.
void drawLayerDialogFace(Canvas& c, const Font& font, bool back, const std::string& renamed = {}) {
    const int w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, kChrome);
    c.verticalGradient(0, 0, w, 22, kTitleTop, kTitleBottom);
    c.text(font, 8, 16, "图层特性管理器", 13, Rgba::hex(0xffffff));
    c.line({w - 16.0, 7}, {w - 8.0, 15}, Rgba::hex(0xffffff), 1.3);
    c.line({w - 8.0, 7}, {w - 16.0, 15}, Rgba::hex(0xffffff), 1.3);
    c.strokeRoundRect(0.5, 0.5, w - 1, h - 1, 0, Rgba::hex(0x56657a), 1);
    // The layer list.
    c.fillRect(10, 32, w - 20, 128, Rgba::hex(0xffffff));
    c.strokeRoundRect(10.5, 32.5, w - 21, 127, 0, Rgba::hex(0xa7b0bb), 1);
    c.fillRect(11, 33, w - 22, 18, Rgba::hex(0xeceef1));
    const char* heads[] = {"状态", "名称", "开", "冻结", "锁定", "颜色", "线型"};
    const int cols[] = {16, 52, 120, 146, 180, 214, 252};
    for (int i = 0; i < 7; ++i) c.text(font, cols[i], 47, heads[i], 11, kMenuText);
    struct Layer {
        const char* name;
        Rgba colour;
        const char* colourName;
        const char* type;
    };
    const Layer layers[] = {{"0", Rgba::hex(0xffffff), "白", "Continuous"},
                            {"轮廓线", Rgba::hex(0xffffff), "白", "Continuous"},
                            {"中心线", Rgba::hex(0xf06a5a), "红", "CENTER"},
                            {"尺寸", Rgba::hex(0x7fd07a), "绿", "Continuous"},
                            {"文字", Rgba::hex(0xf2d25c), "黄", "Continuous"}};
    // Rows are 21 pixels apart from y 53, and row 1 (轮廓线) is drawn selected. A renamed layer
    // replaces only row 4's name, the 文字 row that the "layer.文字" spot covers.
    for (int i = 0; i < 5; ++i) {
        const int y = 53 + i * 21;
        if (i == 1) c.fillRect(11, y, w - 22, 20, kSelect);
        c.fillRect(cols[0] + 4, y + 6, 8, 8, i == 1 ? Rgba::hex(0x3c9a3c) : Rgba::hex(0xb8c0c8));
        c.text(font, cols[1], y + 15, i == 4 && !renamed.empty() ? renamed.c_str() : layers[i].name, 12, kMenuText);
        c.fillCircle({cols[2] + 6.0, y + 10.0}, 4, Rgba::hex(0xf2c14e));
        c.fillCircle({cols[3] + 8.0, y + 10.0}, 4, Rgba::hex(0x9fc5e8));
        c.strokeRoundRect(cols[4] + 4, y + 6, 8, 8, 1, kIconInk, 1);
        c.fillRect(cols[5], y + 5, 9, 9, layers[i].colour);
        c.strokeRoundRect(cols[5] + 0.5, y + 5.5, 8, 8, 0, kIconInk, 0.8);
        c.text(font, cols[5] + 12, y + 15, layers[i].colourName, 11, kMenuText);
        c.text(font, cols[6], y + 15, layers[i].type, 11, kMenuText);
    }
    // back adds the "< 上一步" button at kDialogBack, which is also a window position turned into
    // dialog coordinates.
    if (back)
        dialogButton(c, font, kDialogBack.x - kDialogX, kDialogBack.y - kDialogY, kDialogBack.w, kDialogBack.h,
                     "< 上一步", false);
    dialogButton(c, font, kDialogOk.x - kDialogX, kDialogOk.y - kDialogY, kDialogOk.w, kDialogOk.h, "确定", true);
    dialogButton(c, font, 244, 172, 64, 19, "取消", false);
}
// The fixed cadp02 picture: the dialog with its back button.
void drawLayerDialog(Canvas& c, const Font& font) { drawLayerDialogFace(c, font, true); }

// A task picture: the drawing tool-bar's circle button, enlarged and ringed, beside what it draws.
void drawCircleTask(Canvas& c, const Font& font) {
    const int w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, Rgba::hex(0xffffff));
    c.fillRoundRect(20, 30, 60, 60, 6, kChrome);
    c.strokeRoundRect(20.5, 30.5, 59, 59, 6, Rgba::hex(0x56657a), 1);
    c.circle({50, 60}, 18, kMenuText, 2);
    c.circle({50, 60}, 36, Rgba::hex(0xe03c31), 3);
    c.line({92, 60}, {128, 60}, Rgba::hex(0xe03c31), 2);
    c.circle({170, 60}, 34, Rgba::hex(0x2f6fb5), 2);
    c.text(font, 30, h - 6.0, "“圆”按钮", 12, kMenuText);
}

// kMenuX is 6 × 54 pixels past the first menu title, under the seventh title.
constexpr int kMenuX = kMenuBarOrigin.x + 6 * 54, kMenuY = 44;
constexpr int kShortcutX = 300, kShortcutY = 250;

// scene() indexes this array by a SceneId's numeric value, so the order must follow that
// enumeration. The named pictures sit at the same origins drawLook uses for the draw menu, the
// layer dialog and the shortcut menu.
constexpr std::array kScenes{
    Scene{nullptr, 0, 0, false},
    Scene{"cadp01", kMenuX, kMenuY, true},
    Scene{"cadp02", kDialogX, kDialogY, false},
    Scene{"cadp03", kShortcutX, kShortcutY, false},
    Scene{nullptr, 0, 0, true},
};

// A piece drawn on a canvas of its own, then laid over the window.
void overlay(Canvas& c, const Font& font, int x, int y, int w, int h, void (*draw)(Canvas&, const Font&)) {
    // The piece gets its own w by h canvas, so the draw function works from (0, 0) wherever the
    // piece is laid.
    Canvas piece(w, h);
    draw(piece, font);
    c.draw(piece, x, y);
}

// The layer tool bar's shortcut menu, as the menu file has it.
constexpr const char* kLayerBarMenu[] = {"图层特性管理器(L)...", "-", "锁定图层(K)", "解锁图层(U)", "冻结图层(F)",
                                         "解冻图层(T)"};
void drawLayerBarMenu(Canvas& c, const Font& font) {
    drawMenuPiece(c, kLayerBarMenu, int(std::size(kLayerBarMenu)), -1, font);
}

// What a window opened by a command holds, in a few rows, and its buttons.
struct WindowFace {
    const char* title;
    std::vector<const char*> rows;
    const char* ok;
};
// Built on the first call. Titles must match the window names commands put in Look::window. The
// layer manager is missing because drawLook draws it separately.
const std::vector<WindowFace>& windowFaces() {
    static const std::vector<WindowFace> faces{
        {"选择样板", {"查找范围:  Template", "acadiso.dwt", "底板样板.dwt", "GB_A3.dwt"}, "打开"},
        {"选择文件", {"查找范围:  图纸", "底板.pdw", "支架.pdw", "轴套.pdw"}, "打开"},
        {"打印 - 模型", {"打印机/绘图仪:  无", "图纸尺寸:  A4 (297 x 210 毫米)", "打印范围:  显示", "打印比例:  布满图纸"}, "确定"},
        {"图案填充和渐变色", {"类型:  预定义", "图案:  ANSI31", "角度:  0", "比例:  1"}, "确定"},
        {"阵列", {"矩形阵列", "行数:  4      列数:  4", "行偏移:  1", "列偏移:  1"}, "确定"},
        {"关于 Planar Draft 2026", {"Planar Draft 2026", "版本 1.0", "教学用模拟界面"}, "确定"},
        {"选项", {"文件  显示  打开和保存  打印和发布", "系统  用户系统配置  绘图  选择集", "十字光标大小:  5",
                  "自动保存间隔:  10 分钟"}, "确定"},
        {"块定义", {"名称:", "基点:  拾取点", "对象:  选择对象", "块单位:  毫米"}, "确定"},
        {"插入", {"名称:", "插入点:  在屏幕上指定", "比例:  统一比例 1", "旋转角度:  0"}, "确定"},
        {"写块", {"源:  整个图形", "目标:  新块.pdw", "插入单位:  毫米"}, "确定"},
        {"标注样式管理器", {"当前标注样式:  ISO-25", "样式:  ISO-25", "预览:  ISO-25"}, "关闭"},
        {"文字样式", {"当前文字样式:  Standard", "字体名:  仿宋", "高度:  3.5", "宽度因子:  0.7"}, "应用"},
        {"表格样式", {"当前表格样式:  Standard", "样式:  Standard", "单元样式:  数据  表头  标题"}, "关闭"},
        {"线型管理器", {"线型过滤器:  显示所有线型", "ByLayer", "CENTER", "Continuous  ——— Solid line"}, "确定"},
        {"属性定义", {"标记:", "提示:", "默认:", "插入点:  在屏幕上指定"}, "确定"},
        {"页面设置管理器", {"当前布局:  模型", "页面设置:  *模型*", "打印设备:  无", "图纸尺寸:  A4"}, "关闭"},
        {"打印预览", {"底板.pdw  -  A4  横向", "打印比例:  布满图纸", "按 Esc 或 Enter 键退出"}, "关闭"},
    };
    return faces;
}

// A window opened by a command, in the middle of the drawing: title bar, its rows, two buttons.
void drawWindow(Canvas& c, const Font& font, const std::string& title) {
    const WindowFace* face = nullptr;
    for (const WindowFace& f : windowFaces())
        if (title == f.title) face = &f;
    // A title not in the table throws logic_error instead of drawing an empty window.
    if (!face) throw std::logic_error("no window \"" + title + "\" to draw");
    // A fixed 400 by 230 box. Rows are 28 pixels apart from y + 56, so the white panel, 148 pixels
    // tall, has room for five rows.
    const int x = 200, y = 130, w = 400, h = 230;
    c.fillRect(x + 4, y + 4, w, h, Rgba::hex(0x000000, 60));
    c.fillRect(x, y, w, h, kChrome);
    c.verticalGradient(x, y, w, 22, kTitleTop, kTitleBottom);
    c.text(font, x + 8, y + 16, face->title, 13, Rgba::hex(0xffffff));
    c.line({x + w - 16.0, y + 7.0}, {x + w - 8.0, y + 15.0}, Rgba::hex(0xffffff), 1.3);
    c.line({x + w - 8.0, y + 7.0}, {x + w - 16.0, y + 15.0}, Rgba::hex(0xffffff), 1.3);
    c.strokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, 0, Rgba::hex(0x56657a), 1);
    c.fillRect(x + 12, y + 34, w - 24, 148, Rgba::hex(0xffffff));
    c.strokeRoundRect(x + 12.5, y + 34.5, w - 25, 147, 0, Rgba::hex(0xa7b0bb), 1);
    for (std::size_t i = 0; i < face->rows.size(); ++i)
        c.text(font, x + 24, y + 56 + 28 * double(i), face->rows[i], 12, kMenuText);
    dialogButton(c, font, x + w - 160, y + h - 34, 68, 22, face->ok, true);
    dialogButton(c, font, x + w - 84, y + h - 34, 68, 22, "取消", false);
}

// The text window: the command history, larger, over everything.
void drawTextWindow(Canvas& c, const Font& font, const Look& look) {
    const int x = 140, y = 150, w = 520, h = 250;
    c.fillRect(x + 4, y + 4, w, h, Rgba::hex(0x000000, 60));
    c.fillRect(x, y, w, h, kChrome);
    c.verticalGradient(x, y, w, 22, kTitleTop, kTitleBottom);
    c.text(font, x + 8, y + 16, "Planar Draft 文本窗口 - 底板.pdw", 13, Rgba::hex(0xffffff));
    c.strokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, 0, Rgba::hex(0x56657a), 1);
    c.text(font, x + 8, y + 38, "编辑(E)", 12, kMenuText);
    c.fillRect(x + 6, y + 46, w - 12, h - 52, Rgba::hex(0xffffff));
    c.strokeRoundRect(x + 6.5, y + 46.5, w - 13, h - 53, 0, kChromeEdge, 1);
    // Shows up to the last 12 lines, oldest first.
    const std::size_t n = look.lines.size(), shown = std::min<std::size_t>(n, 12);
    for (std::size_t i = 0; i < shown; ++i)
        c.text(font, x + 12, y + 62 + 15 * double(i), look.lines[n - shown + i], 12, kBlack);
}

// The tip a tool button shows while the pointer rests on it: the button's name.
void drawTooltip(Canvas& c, const Font& font, const std::string& spot) {
    const Spot* s = findSpot(spot);
    // An unknown spot draws nothing. The text shown is what follows the first '.', so "tool.直线"
    // shows "直线".
    if (!s) return;
    const std::string name = spot.substr(spot.find('.') + 1);
    const double w = font.advance(name, 12) + 12;
    // Beside a button of the side tool bars, under one of the top ones.
    double x = s->at.x + s->at.w / 2.0, y = s->at.y + s->at.h + 6.0;
    // Example: "tool.直线" at (7, 86, 24, 24) lies left of the drawing, so its tip goes to the right
    // at (37, 88). Right-bar buttons get the tip on their left, and top-bar buttons get it under
    // their centre.
    if (s->at.x < kDrawingArea.x) x = s->at.x + s->at.w + 6.0, y = s->at.y + 2.0;
    else if (s->at.x >= kDrawingArea.x + kDrawingArea.w) x = s->at.x - w - 6.0, y = s->at.y + 2.0;
    // Keeps the tip at least 4 pixels inside the window's right edge.
    x = std::min<double>(x, kW - w - 4);
    c.fillRect(int(x) + 2, int(y) + 2, int(w), 20, Rgba::hex(0x000000, 50));
    c.fillRect(int(x), int(y), int(w), 20, Rgba::hex(0xffffe1));
    c.strokeRoundRect(int(x) + 0.5, int(y) + 0.5, int(w) - 1, 19, 0, Rgba::hex(0x767676), 1);
    c.text(font, int(x) + 6, y + 15, name, 12, kMenuText);
}

// The main window as the look leaves it, and what is open over it.
void drawLook(Canvas& c, const Font& font, bool menuTitles, const Look& look, Bodies& bodies) {
    // Layers in order, each over the last: the body with command line and status bar, the dialog
    // outline, an opened window, a popup, the tooltip, and the text window on top of everything.
    drawMainWindow(c, font, menuTitles, look, bodies);
    if (look.dialogPlace) {
        // Red and dashed, as guided help frames the part of it the dragged dialog leaves bare.
        const Rgba red = Rgba::hex(0xe03c31);
        // The outline traces the 320 by 200 layer dialog's place, half a pixel in from its edge.
        const double x0 = kDialogX + 0.5, y0 = kDialogY + 0.5, x1 = kDialogX + 319.5, y1 = kDialogY + 199.5;
        for (const auto& [a, b] : {std::pair<Point, Point>{{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}},
                                   {{x1, y1}, {x0, y1}}, {{x0, y1}, {x0, y0}}})
            c.dashedLine(a, b, red, 6, 4, 2);
    }
    // The layer manager is drawn as the layer dialog without its back button, showing any renamed
    // layer; other windows come from windowFaces.
    if (look.window == "图层特性管理器") {
        Canvas dialog(320, 200);
        drawLayerDialogFace(dialog, font, false, look.renamedLayer);
        c.draw(dialog, kDialogX, kDialogY);
    } else if (!look.window.empty()) {
        drawWindow(c, font, look.window);
    }
    if (look.popup == "drawing") {
        // The height comes from menuItemTop over all entries plus a 3-pixel margin, as in
        // fixedPictures.
        Canvas menu(150, menuItemTop(kShortcutMenu, int(std::size(kShortcutMenu))) + 3);
        drawShortcutMenuOf(menu, font, repeatEntry(look));
        c.draw(menu, kShortcutX, kShortcutY);
    }
    else if (look.popup == "layerbar")
        overlay(c, font, kLayerBar.x + 40, kLayerBar.y + kLayerBar.h - 4, 150,
                menuItemTop(kLayerBarMenu, int(std::size(kLayerBarMenu))) + 3, drawLayerBarMenu);
    if (!look.tooltip.empty()) drawTooltip(c, font, look.tooltip);
    if (look.textWindow) drawTextWindow(c, font, look);
}

// The menu heights follow their entries through menuItemTop; cadp02 and cadt01 have fixed sizes.
std::vector<BankPicture> fixedPictures() {
    return {
        {"cadp01", 150, menuItemTop(kDrawMenu, int(std::size(kDrawMenu))) + 3, drawDrawMenu},
        {"cadp02", 320, 200, drawLayerDialog},
        {"cadt01", 220, 120, drawCircleTask},
        {"cadp03", 150, menuItemTop(kShortcutMenu, int(std::size(kShortcutMenu))) + 3, drawShortcutMenu, "CIRCLE"},
    };
}

// The looks asked for so far, each under its id; a deque keeps them in place as it grows.
struct LookPicture {
    std::string id;
    Look look;
    bool menuTitles;
};
std::deque<LookPicture>& lookPictures() {
    // Seeded with the start look under cadw01 (menu titles shown) and cadw02 (titles hidden), so
    // those two keep fixed ids. std::deque::push_back leaves references to earlier entries valid.
    static std::deque<LookPicture> table{{"cadw01", startLook(), true}, {"cadw02", startLook(), false}};
    return table;
}

// Where the id comes from the look itself, the same look has the same picture in every run.
std::string lookKey(const Look& l, bool menuTitles) {
    std::string key = menuTitles ? "T" : "N";
    // Each text part ends in '\n', so neighbouring parts cannot run together into the same key.
    for (const std::string& line : l.lines) key += line + '\n';
    key += l.lastCommand + '\n' + l.tooltip + '\n' + l.popup + '\n' + l.window + '\n';
    // Later parts of a look, keyed only when shown: the other looks keep their ids.
    if (l.dialogPlace) key += "outline\n";
    if (!l.renamedLayer.empty()) key += "layer " + l.renamedLayer + '\n';
    key += drawingBits(l);
    for (const bool b : {l.commandFocus, l.textWindow}) key += b ? '1' : '0';
    // statusOn is appended as a decimal number.
    return key + std::to_string(l.statusOn);
}

// Each spot gets a step name, a label, a window rectangle and its scene. The rectangles reuse the
// same layout functions and constants the drawing code uses.
std::vector<Spot> makeSpots() {
    std::vector<Spot> out;
    const auto add = [&](std::string name, std::string label, PixelRect at, SceneId s) {
        out.push_back({std::move(name), std::move(label), at, s});
    };
    for (int i = 0; i < int(kStandard.size()); ++i)
        add(std::string("tool.") + kStandard[i].name, std::string("“") + kStandard[i].name + "”按钮",
            standardButton(i), SceneId::Main);
    for (int i = 0; i < int(kDraw.size()); ++i)
        add(std::string("tool.") + kDraw[i].name, std::string("“") + kDraw[i].name + "”按钮", drawButton(i),
            SceneId::Main);
    for (int i = 0; i < int(kModify.size()); ++i)
        add(std::string("tool.") + kModify[i].name, std::string("“") + kModify[i].name + "”按钮", modifyButton(i),
            SceneId::Main);
    for (const StatusButton& b : kStatus)
        add(std::string("status.") + b.name, std::string("状态栏上的“") + b.name + "”按钮", {b.x, kStatusTop, b.w, 16},
            SceneId::Main);
    add("layerbar", "“图层”工具栏", kLayerBar, SceneId::Main);
    add("drawing", "绘图区域", kDrawingArea, SceneId::Main);
    // The circle's bounding square, grown by 3 pixels on each side: from (213, 187), 98 pixels
    // square.
    add("circle", "图中的圆", {int(kHoleCentre.x - kHoleRadius) - 3, int(kHoleCentre.y - kHoleRadius) - 3,
                                int(2 * kHoleRadius) + 6, int(2 * kHoleRadius) + 6},
        SceneId::Main);
    // Covers x 88 to 432 around y 420, where the line lies before it is moved.
    add("redline", "红色直线", {88, int(kLineY) - 6, 344, 12}, SceneId::Main);
    // Covers only the left 460 pixels of the command line.
    add("commandline", "命令行", {0, kCommandLine.y, 460, kCommandLine.h}, SceneId::Main);
    // The second tab, at 40 + 56 = 96.
    add("tab.布局1", "“布局1”选项卡", {96, 516, 54, 18}, SceneId::Main);
    // Starts at the arc item's top, 137 pixels below the menu's top.
    add("menu.圆弧", "“圆弧”命令", {kMenuX + 3, kMenuY + menuItemTop(kDrawMenu, kArcItem), 144, kItemHeight},
        SceneId::Menu);
    add("dialog.确定", "“确定”按钮", kDialogOk, SceneId::Dialog);
    // The 文字 layer's name in the list of the dialog a command opened, where it is renamed in place.
    add("layer.文字", "“文字”图层的名称", {kDialogX + 48, kDialogY + 53 + 4 * 21, 64, 20}, SceneId::Main);
    // The first entry of the drawing's shortcut menu, placed where drawLook lays that menu.
    add("shortcut.重复", "“重复CIRCLE”命令",
        {kShortcutX + 3, kShortcutY + menuItemTop(kShortcutMenu, 0), 144, kItemHeight}, SceneId::Shortcut);
    return out;
}

}  // namespace

const Scene& scene(SceneId id) { return kScenes[static_cast<std::size_t>(id)]; }

std::span<const Spot> spots() {
    // Built once on the first call; findSpot returns pointers into this table, which stay valid.
    static const std::vector<Spot> table = makeSpots();
    return table;
}

const Spot* findSpot(std::string_view name) {
    // Linear search that returns the first spot with exactly this name, or null.
    for (const Spot& s : spots())
        if (name == s.name) return &s;
    return nullptr;
}

Look startLook() {
    // The start look: a circle just drawn with radius 23, then an idle line, with CIRCLE as the
    // last command. It sets the bits of 极轴 (index 3) and 对象捕捉 (index 4).
    Look l;
    l.lines = {"命令: _circle 指定圆的圆心或 [三点(3P)/两点(2P)/切点、切点、半径(T)]:", "指定圆的半径或 [直径(D)]: 23",
               "命令:"};
    l.lastCommand = "CIRCLE 指定圆的圆心或 [三点(3P)/两点(2P)/切点、切点、半径(T)]:";
    for (std::size_t i = 0; i < kStatus.size(); ++i)
        if (kStatus[i].name == std::string_view("极轴") || kStatus[i].name == std::string_view("对象捕捉"))
            l.statusOn |= 1u << i;
    return l;
}

std::string repeatEntry(const Look& look) {
    // The command name is the text before the first space, so "CIRCLE 指定..." gives "重复CIRCLE(R)".
    // With no space the whole text is used, and an empty name gives an empty string.
    const std::string name = look.lastCommand.substr(0, look.lastCommand.find(' '));
    return name.empty() ? std::string() : "重复" + name + "(R)";
}

std::vector<std::string> statusButtonNames() {
    std::vector<std::string> names;
    // In kStatus order, so entry i names bit i of statusOn.
    for (const StatusButton& b : kStatus) names.push_back(b.name);
    return names;
}

std::string lookPicture(const Look& look, bool menuTitles) {
    // A look already recorded with the same menu setting keeps its id, the two seeded looks
    // included.
    for (const LookPicture& p : lookPictures())
        if (p.look == look && p.menuTitles == menuTitles) return p.id;
    // A 32-bit FNV-1a hash of the look's key. Its four low base-36 digits, least significant
    // first, follow "cd", giving ids drawn from 36^4 = 1,679,616 values.
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char ch : lookKey(look, menuTitles)) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string id = "cd";
    for (int i = 0; i < 4; ++i, h /= 36) id += digits[h % 36];
    // Two different looks that hash to the same id stop with logic_error, so they never share a
    // picture.
    for (const LookPicture& p : lookPictures())
        if (p.id == id) throw std::logic_error("two looks of the drafting window share the picture id " + id);
    // The recorded look is what bankPictures later draws.
    lookPictures().push_back({id, look, menuTitles});
    return id;
}

std::vector<BankPicture> bankPictures() {
    std::vector<BankPicture> out = fixedPictures();
    // Shared by this list's pictures alone, drawn with the one font they are given.
    auto bodies = std::make_shared<std::map<const Font*, Bodies>>();
    for (const LookPicture& p : lookPictures()) {
        // The last command's name, e.g. "CIRCLE". The first of the two fields that take it is
        // filled only while the drawing's shortcut menu is open.
        const std::string last = p.look.lastCommand.substr(0, p.look.lastCommand.find(' '));
        out.push_back({p.id, kW, kH,
                       [look = p.look, titles = p.menuTitles, bodies](Canvas& c, const Font& font) {
                           // The look is copied into the draw function, so the picture does not
                           // depend on the recorded entry afterwards.
                           drawLook(c, font, titles, look, (*bodies)[&font]);
                       },
                       p.look.popup == "drawing" ? last : std::string(), last});
    }
    return out;
}

std::pair<int, int> pictureSize(const std::string& id) {
    // Any id that is not a fixed picture, look pictures included, is taken as 800 by 600.
    // fixedPictures is rebuilt on each call.
    for (const BankPicture& b : fixedPictures())
        if (b.id == id) return {b.width, b.height};
    return {kW, kH};
}

std::vector<NamedPlace> placesToKeepClear() {
    const auto twips = [](PixelRect r) {
        // Converts a pixel rectangle to twips by scaling every field with kTwipsPerPixel.
        return Rect{r.x * kTwipsPerPixel, r.y * kTwipsPerPixel, r.w * kTwipsPerPixel, r.h * kTwipsPerPixel};
    };
    // The status region spans from the first button's left edge at 168 to the last button's right
    // edge at 382 + 60 = 442, so it is 274 pixels wide.
    const StatusButton& last = kStatus.back();
    return {
        {twips(kTabStrip), "the 模型 and 布局 tabs"},
        {twips({0, 45, kW, 28}), "the tool bars"},
        {twips({3, 76, 32, 12 + int(kDraw.size()) * (kButton + 2)}), "the drawing tool bar"},
        {twips({765, 76, 32, 12 + int(kModify.size()) * (kButton + 2)}), "the editing tool bar"},
        {twips({kStatus[0].x, kStatusTop, last.x + last.w - kStatus[0].x, 16}), "the status bar's buttons"},
    };
}

}  // namespace qz::tools
