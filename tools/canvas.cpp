/*
 * Draws anti-aliased shapes and text into an RGBA pixel buffer and writes the result out as a PNG.
 * Most shapes go through paint, which samples a coverage function at the centre of each pixel in a
 * bounding box clipped to the canvas. paint then hands each covered pixel to blend, which
 * composites the colour over the stored pixel with straight-alpha source-over. Strokes measure
 * coverage as distance to their outline, and fills as signed distance to their edge, so every edge
 * fades over about one pixel. Font wraps stb_truetype over font bytes it keeps for its own
 * lifetime. text places glyphs with the same kerning and advances that Font::advance sums, so
 * aligned text lands where it was measured.
 */
#include "tools/canvas.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "platform/legacy_text.h"
#include "platform/textfile.h"
#include "platform/vb_error.h"
#include "tools/legacy_files.h"

namespace qz::tools {

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Rounds to the nearest byte and saturates instead of wrapping: 255.6 gives 255 and -3 gives 0.
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

double distToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is where p projects onto ab, as a fraction of the segment. Clamping it to 0..1 makes
    // points past either end measure to that endpoint, and a zero-length segment measures to a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = clamp01(t);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Coverage of a pixel by a band of the given width around a distance-0 curve. Bands thinner
// than a pixel are drawn a pixel wide and faded, which keeps hairlines smooth.
double bandCoverage(double dist, double width) {
    const double w = std::max(width, 1.0);
    // Two worked cases. With width 2, coverage is 1.5 - dist: full up to dist 0.5, half at dist
    // 1.0 and gone at 1.5. With width 0.5, the band is treated as 1 wide and scaled by 0.5, so the
    // centre pixel gets 0.5.
    return clamp01(w / 2 + 0.5 - dist) * std::min(width, 1.0);
}

// Signed distance to a rounded rectangle (negative inside).
double roundRectDistance(Point p, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side, so the corners can never overlap.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    const double qx = std::abs(p.x - (x + w / 2)) - (w / 2 - r);
    const double qy = std::abs(p.y - (y + h / 2)) - (h / 2 - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // qx and qy are how far p lies beyond a box shrunk by r. Outside that box the distance is
    // Euclidean; inside it is the larger (less negative) axis distance. For a 10 x 10 box at 0,0
    // with r 0, the point (5,5) gives -5.
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

double normDegrees(double a) {
    // fmod keeps the sign of its argument, so -90 stays -90 and is then lifted to 270.
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

}  // namespace

Rgba mix(Rgba from, Rgba to, double t) {
    t = clamp01(t);
    // The channels are widened to int before subtracting, so a falling channel works. From 0 to
    // 255 at t 0.5 gives 127.5, which rounds to 128.
    auto m = [t](std::uint8_t a, std::uint8_t b) { return toByte(a + (b - a) * t); };
    return {m(from.r, to.r), m(from.g, to.g), m(from.b, to.b), m(from.a, to.a)};
}

// ---- Font ------------------------------------------------------------------------------

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};

    double scale(double size) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size)); }
};

Font::Font(const std::filesystem::path& file, int faceIndex) : impl_(std::make_unique<Impl>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the font " + file.string());
    // Info points into this buffer, and both live in the same Impl, so the bytes stay valid as
    // long as the Font does.
    impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // faceIndex picks a face inside a font collection; a negative offset means there is no such
    // face.
    const int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), faceIndex);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        throw std::runtime_error("no usable face " + std::to_string(faceIndex) + " in the font " + file.string());
    }
}

Font::~Font() = default;

double Font::ascent(double size) const {
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &gap);
    return a * impl_->scale(size);
}

double Font::descent(double size) const {
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &gap);
    // stb reports the descent as a negative number; the sign is flipped so the result is the
    // positive depth below the baseline.
    return -d * impl_->scale(size);
}

// Sums each code point's advance width plus the kerning with the code point before it. The first
// character gets no kerning, which matches text() exactly.
double Font::advance(std::string_view utf8, double size) const {
    const double scale = impl_->scale(size);
    double x = 0;
    int prev = 0;
    for (const char32_t ch : platform::toU32(utf8)) {
        const auto cp = static_cast<int>(ch);
        if (prev) x += scale * stbtt_GetCodepointKernAdvance(&impl_->info, prev, cp);
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, cp, &adv, &lsb);
        x += scale * adv;
        prev = cp;
    }
    return x;
}

// ---- Canvas ----------------------------------------------------------------------------

Canvas::Canvas(int width, int height, Rgba background)
    : width_(width),
      height_(height),
      px_(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), background) {
    // The vector is sized with max(…,0) because members are built before this check runs, so a
    // negative size never reaches the vector.
    if (width <= 0 || height <= 0) throw std::invalid_argument("canvas size must be positive");
}

Rgba Canvas::pixel(int x, int y) const {
    // A read outside the canvas returns transparent black instead of touching the buffer.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Canvas::blend(int x, int y, Rgba c, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // sa is the source alpha scaled by coverage, and da is the share of the destination alpha the
    // source leaves showing. Since sa > 0, oa is never zero. Example: 50% red over opaque white
    // gives sa 0.5, da 0.5, oa 1, so green is 127.5, which rounds to 128.
    const double sa = c.a / 255.0 * clamp01(coverage);
    if (sa <= 0) return;
    Rgba& d = px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    const double da = d.a / 255.0 * (1 - sa);
    const double oa = sa + da;
    auto ch = [&](std::uint8_t s, std::uint8_t t) { return toByte((s * sa + t * da) / oa); };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), toByte(oa * 255)};
}

template <class Coverage>
void Canvas::paint(double x0, double y0, double x1, double y1, Rgba c, Coverage coverage) {
    // The box is widened to whole pixels and clipped to the canvas. Each pixel is sampled at its
    // centre, and pixels with zero coverage are skipped.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            const double cov = coverage(Point{x + 0.5, y + 0.5});
            if (cov > 0) blend(x, y, c, cov);
        }
    }
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    // The rectangle is clipped to the canvas and blended at full coverage without anti-aliasing; a
    // non-positive w or h draws nothing.
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) blend(xx, yy, c);
}

void Canvas::verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int yy = 0; yy < h; ++yy) {
        // Row yy gets t = yy/(h-1), so the first row is exactly top and the last exactly bottom; a
        // single row gets top.
        const Rgba c = mix(top, bottom, h > 1 ? yy / static_cast<double>(h - 1) : 0);
        fillRect(x, y + yy, w, 1, c);
    }
}

void Canvas::horizontalGradient(int x, int y, int w, int h, Rgba left, Rgba right) {
    for (int xx = 0; xx < w; ++xx) {
        const Rgba c = mix(left, right, w > 1 ? xx / static_cast<double>(w - 1) : 0);
        fillRect(x + xx, y, 1, h, c);
    }
}

void Canvas::radialGradient(int x, int y, int w, int h, Point centre, double radius, Rgba inner, Rgba outer) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) {
            const double d = std::hypot(xx + 0.5 - centre.x, yy + 0.5 - centre.y);
            // Once d passes the radius, mix clamps to outer; a radius of 0 or less paints the
            // whole area outer.
            blend(xx, yy, mix(inner, outer, radius > 0 ? d / radius : 1));
        }
    }
}

void Canvas::line(Point a, Point b, Rgba c, double width) {
    // The margin of half the width plus one pixel keeps the anti-aliased fringe inside the painted
    // box.
    const double m = std::max(width, 1.0) / 2 + 1;
    paint(std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m, std::max(a.y, b.y) + m, c,
          [&](Point p) { return bandCoverage(distToSegment(p, a, b), width); });
}

void Canvas::dashedLine(Point a, Point b, Rgba c, double dash, double gap, double width) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len <= 0 || dash <= 0) return;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    // Dashes start every dash + gap along the segment, and the last one is cut at the end point. A
    // negative gap counts as 0. A zero-length segment or a non-positive dash draws nothing.
    for (double s = 0; s < len; s += dash + std::max(gap, 0.0)) {
        const double e = std::min(s + dash, len);
        line({a.x + ux * s, a.y + uy * s}, {a.x + ux * e, a.y + uy * e}, c, width);
    }
}

void Canvas::circle(Point o, double r, Rgba c, double width) {
    const double m = r + std::max(width, 1.0) / 2 + 1;
    paint(o.x - m, o.y - m, o.x + m, o.y + m, c,
          [&](Point p) { return bandCoverage(std::abs(std::hypot(p.x - o.x, p.y - o.y) - r), width); });
}

void Canvas::fillCircle(Point o, double r, Rgba c) {
    // Coverage is full up to r - 0.5 and fades to nothing at r + 0.5.
    paint(o.x - r - 1, o.y - r - 1, o.x + r + 1, o.y + r + 1, c,
          [&](Point p) { return clamp01(r + 0.5 - std::hypot(p.x - o.x, p.y - o.y)); });
}

void Canvas::arc(Point o, double r, double a0, double a1, Rgba c, double width) {
    // Angles are degrees counter-clockwise from +x, with screen y flipped. The span is clamped to
    // 0..360, so a1 ≤ a0 leaves only a round dot at a0.
    const double span = std::clamp(a1 - a0, 0.0, 360.0);
    const double start = normDegrees(a0);
    auto at = [&](double deg) {
        const double t = deg * std::numbers::pi / 180;
        return Point{o.x + r * std::cos(t), o.y - r * std::sin(t)};
    };
    const Point e0 = at(a0), e1 = at(a0 + span);
    const double m = r + std::max(width, 1.0) / 2 + 1;
    paint(o.x - m, o.y - m, o.x + m, o.y + m, c, [&](Point p) {
        const double deg = std::atan2(-(p.y - o.y), p.x - o.x) * 180 / std::numbers::pi;
        double d;
        // The angle test wraps through 0 degrees. For start 350 and span 20, a pixel at 5 degrees
        // gives normDegrees(-345) = 15, which is within the span.
        if (normDegrees(deg - start) <= span) {
            d = std::abs(std::hypot(p.x - o.x, p.y - o.y) - r);
        } else {  // round caps at both ends
            // Outside the arc's angles, the distance is to the nearer endpoint, which rounds off
            // both ends.
            d = std::min(std::hypot(p.x - e0.x, p.y - e0.y), std::hypot(p.x - e1.x, p.y - e1.y));
        }
        return bandCoverage(d, width);
    });
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double radius, Rgba c) {
    paint(x - 1, y - 1, x + w + 1, y + h + 1, c,
          [&](Point p) { return clamp01(0.5 - roundRectDistance(p, x, y, w, h, radius)); });
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double radius, Rgba top, Rgba bottom) {
    // Paints one row at a time, in the colour at that row's centre, t = (row + 0.5 - y)/h. Each
    // row still uses the whole shape's distance, so the corners stay rounded.
    const int iy0 = static_cast<int>(std::floor(y)), iy1 = static_cast<int>(std::ceil(y + h));
    for (int row = iy0; row <= iy1; ++row) {
        const Rgba c = mix(top, bottom, h > 1 ? (row + 0.5 - y) / h : 0);
        paint(x - 1, row, x + w + 1, row, c,
              [&](Point p) { return clamp01(0.5 - roundRectDistance(p, x, y, w, h, radius)); });
    }
}

void Canvas::strokeRoundRect(double x, double y, double w, double h, double radius, Rgba c, double width) {
    // The stroke lies inside the box, so a frame drawn at the picture's edge is not cut off.
    const double i = width / 2;
    paint(x - 1, y - 1, x + w + 1, y + h + 1, c, [&](Point p) {
        // Shrinking the box by i and the radius by i puts the stroke's centre line i inside the
        // edge. For width 2 on a box from 0 to 10, the centre line runs at 1 and 9, and the band
        // covers 0..2.
        const double d = roundRectDistance(p, x + i, y + i, w - 2 * i, h - 2 * i, radius - i);
        return bandCoverage(std::abs(d), width);
    });
}

void Canvas::fillConvex(const std::vector<Point>& pts, Rgba c) {
    if (pts.size() < 3) return;
    double area2 = 0;
    double x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point a = pts[i], b = pts[(i + 1) % pts.size()];
        // area2 is twice the signed area (the shoelace formula). Its sign decides which side of
        // each edge is inside, so either winding fills; zero area draws nothing.
        area2 += a.x * b.y - b.x * a.y;
        x0 = std::min(x0, a.x), y0 = std::min(y0, a.y), x1 = std::max(x1, a.x), y1 = std::max(y1, a.y);
    }
    if (area2 == 0) return;
    const double sign = area2 > 0 ? 1 : -1;
    paint(x0 - 1, y0 - 1, x1 + 1, y1 + 1, c, [&](Point p) {
        double inside = 1e9;  // distance to the nearest edge, positive inside
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            if (len == 0) continue;
            // The cross product divided by the edge length is the signed perpendicular distance
            // from the edge. The minimum over all edges is the depth inside a convex shape, and it
            // is negative outside. Adding 0.5 leaves the edge itself half covered.
            inside = std::min(inside, sign * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len);
        }
        return clamp01(inside + 0.5);
    });
}

void Canvas::fillPolygon(const std::vector<Point>& pts, Rgba c) {
    if (pts.size() < 3) return;
    double x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const Point p : pts)
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    paint(x0 - 1, y0 - 1, x1 + 1, y1 + 1, c, [&](Point p) {
        bool inside = false;
        double dist = 1e9;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point a = pts[i], b = pts[j];
            // This is an even-odd test on a ray going right from p. The division is safe because
            // the edge straddles p.y, so a.y ≠ b.y. Coverage then uses the distance to the nearest
            // edge, so non-convex outlines fill too.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            dist = std::min(dist, distToSegment(p, a, b));
        }
        return clamp01(0.5 + (inside ? dist : -dist));
    });
}

void Canvas::draw(const Canvas& src, int x, int y) {
    for (int yy = 0; yy < src.height_; ++yy)
        for (int xx = 0; xx < src.width_; ++xx) blend(x + xx, y + yy, src.pixel(xx, yy));
}

void Canvas::polyline(const std::vector<Point>& pts, Rgba c, double width, bool closed) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) line(pts[i], pts[i + 1], c, width);
    // The closing edge is added only when there are at least three points.
    if (closed && pts.size() > 2) line(pts.back(), pts.front(), c, width);
}

double Canvas::text(const Font& font, double x, double baseline, std::string_view utf8, double size, Rgba c,
                    Align align) {
    const double advance = font.advance(utf8, size);
    // Alignment shifts the start point by the measured width. The width is returned whatever the
    // alignment.
    if (align == Align::Center) x -= advance / 2;
    if (align == Align::Right) x -= advance;

    const stbtt_fontinfo* info = &font.impl_->info;
    const double scale = font.impl_->scale(size);
    const auto fscale = static_cast<float>(scale);
    const double by = std::floor(baseline);
    // The baseline and each pen position are split into a whole pixel plus a fraction. stb renders
    // the fraction as a subpixel shift, so glyph positions are never rounded.
    const auto shiftY = static_cast<float>(baseline - by);
    std::vector<unsigned char> glyph;
    double pen = x;
    int prev = 0;
    for (const char32_t ch : platform::toU32(utf8)) {
        const auto cp = static_cast<int>(ch);
        if (prev) pen += scale * stbtt_GetCodepointKernAdvance(info, prev, cp);
        const double bx = std::floor(pen);
        const auto shiftX = static_cast<float>(pen - bx);
        int gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
        // The box is relative to the origin on the baseline; gy0 is negative for the parts above
        // it.
        stbtt_GetCodepointBitmapBoxSubpixel(info, cp, fscale, fscale, shiftX, shiftY, &gx0, &gy0, &gx1, &gy1);
        const int gw = gx1 - gx0, gh = gy1 - gy0;
        if (gw > 0 && gh > 0) {
            glyph.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
            stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, fscale, fscale, shiftX, shiftY, cp);
            for (int yy = 0; yy < gh; ++yy) {
                for (int xx = 0; xx < gw; ++xx) {
                    const unsigned char v = glyph[static_cast<std::size_t>(yy * gw + xx)];
                    // Each glyph byte is a coverage value from 0 to 255.
                    if (v) blend(static_cast<int>(bx) + gx0 + xx, static_cast<int>(by) + gy0 + yy, c, v / 255.0);
                }
            }
        }
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, cp, &adv, &lsb);
        pen += scale * adv;
        prev = cp;
    }
    return advance;
}

double Canvas::textInBox(const Font& font, double x, double y, double w, double h, std::string_view utf8, double size,
                         Rgba c, Align align) {
    // Centres the span from ascent to descent in the box. With y 0, h 20, ascent 12 and descent 4,
    // the baseline is at 14, so the glyphs run from 2 to 18.
    const double baseline = y + (h + font.ascent(size) - font.descent(size)) / 2;
    const double ax = align == Align::Left ? x : align == Align::Center ? x + w / 2 : x + w;
    return text(font, ax, baseline, utf8, size, c, align);
}

void Canvas::savePng(const std::filesystem::path& file) const {
    // Writes 3-channel RGB when every pixel is fully opaque, otherwise RGBA.
    const bool opaque = std::all_of(px_.begin(), px_.end(), [](Rgba p) { return p.a == 255; });
    const int channels = opaque ? 3 : 4;
    // Packed by index: the bank's many full-window pictures make this loop count.
    std::vector<unsigned char> raw(px_.size() * static_cast<std::size_t>(channels));
    unsigned char* out = raw.data();
    for (const Rgba p : px_) {
        *out++ = p.r;
        *out++ = p.g;
        *out++ = p.b;
        if (!opaque) *out++ = p.a;
    }
    std::string png;
    auto sink = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // The stride is width × channels bytes. The sink adds the encoded bytes to png, which is then
    // written out in one piece.
    if (!stbi_write_png_to_func(sink, &png, width_, height_, channels, raw.data(), width_ * channels)) {
        throw std::runtime_error("cannot encode the picture " + file.string());
    }
    writeOutput(file, png);
}

}  // namespace qz::tools
