/*
 * Implements the imitation form controls. A Control keeps its rectangle, visibility and z value
 * inside a parent Container, and every visible change goes through changed(), which invalidates
 * the form only once it is loaded. Containers hold the child list and z counter that adopt, zOrder
 * and paintOrder share. Labels and text boxes measure and wrap text through the runtime's host;
 * labels cache the inputs of their last auto-size, and text boxes keep caret, anchor and a
 * one-step undo. Several setters raise VbError 380 for out-of-range values, and timers, the
 * browser and menu arrays call their handlers.
 */
#include "forms/controls.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/runtime.h"
#include "platform/legacy_text.h"
#include "platform/vb_error.h"

namespace forms {

namespace {

// These may stand past the width at a line's end without being measured.
bool hangs(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// The end of the wrapped line that starts at `start` of the hard line text[.., stop): the last
// place the host lets a line end where it fits the width, spaces at its end left to hang out;
// where there is none, as much as fits, at least one character.
std::size_t wrappedLineEnd(Host& host, const Font& font, const std::u32string& text, std::size_t start,
                           std::size_t stop, const std::vector<bool>& breaks, int width) {
    // One character always fits, so even a character wider than the width moves the line on.
    std::size_t fits = start + 1;
    std::size_t best = std::u32string::npos;
    for (std::size_t e = start + 1; e <= stop; ++e) {
        // breaks[e] marks a place the host allows a line to end. For "ab cd" where only "ab "
        // fits, e 3 is accepted as a hanging space and a break, and "ab c" fails, so 3 is
        // returned; lines() then trims the space.
        const bool ok = e == start + 1 || hangs(text[e - 1]) ||
                        host.measureText(font, platform::fromU32(text.substr(start, e - start))).width <= width;
        // The scan stops at the first prefix that does not fit; longer prefixes are never tried.
        if (!ok) break;
        fits = e;
        if (e == stop || breaks[e]) best = e;
    }
    return best != std::u32string::npos ? best : fits;
}

}  // namespace

Color resolveColor(Color c) {
    // A clear high bit means the low 24 bits are the colour; a set bit means the low byte indexes
    // the fixed table below, and unknown indices fall back to the button face value.
    if ((c & 0x80000000u) == 0) return c & 0xFFFFFF;
    switch (c & 0xFF) {
        case 0x00: return rgb(200, 200, 200);  // scroll bars
        case 0x01: return rgb(58, 110, 165);   // desktop
        case 0x05: return rgb(255, 255, 255);  // window background
        case 0x08: return rgb(0, 0, 0);        // window text
        case 0x0F: return rgb(240, 240, 240);  // button face
        case 0x10: return rgb(160, 160, 160);  // button shadow
        case 0x11: return rgb(109, 109, 109);  // grey text
        case 0x12: return rgb(0, 0, 0);        // button text
        case 0x14: return rgb(255, 255, 255);  // highlight
        case 0x0D: return rgb(0, 120, 215);    // selection
        case 0x0E: return rgb(255, 255, 255);  // selected text
        case 0x17: return rgb(0, 0, 0);        // tooltip text
        case 0x18: return rgb(255, 255, 225);  // tooltip background
        default: return rgb(240, 240, 240);
    }
}

void raiseMissingElement(const std::string& name, int index) {
    throw platform::VbError(340, "Control array element '" + std::to_string(index) + "' doesn't exist (" + name + ")");
}

// ---- Control ----

Control::Control(Container* parent, Kind kind, std::string name, int index)
    : parent_(parent), form_(parent ? parent->form_ : nullptr), kind_(kind), name_(std::move(name)), index_(index) {
    // The parent gives the new control the next z, so it is on top of its siblings.
    if (parent_) parent_->adopt(this);
}

Control::~Control() {
    // Leaves the parent's list first, so paintOrder never sees a control being destroyed.
    if (parent_) parent_->release(this);
    // A form's own base part goes last; its controls are gone by then.
    if (kind_ != Kind::Form && form_) form_->rt().controlDestroyed(*this);
}

Runtime& Control::runtime() const { return form().rt(); }

// Windowed kinds paint after every non-windowed sibling, whatever their z values.
bool Control::windowed() const {
    switch (kind_) {
        case Kind::PictureBox: case Kind::Frame: case Kind::TextBox: case Kind::CheckBox:
        case Kind::WebBrowser: case Kind::UserControl: case Kind::Form:
            return true;
        default:
            return false;
    }
}

bool Control::mouseTransparent() const {
    return kind_ == Kind::Shape || kind_ == Kind::Line || kind_ == Kind::Timer;
}

void Control::move(int left, int top, int width, int height) {
    // A negative size raises error 380 (invalid property value).
    if (width < 0 || height < 0) throw platform::VbError(380, "Invalid property value");
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed();
}

void Control::setVisible(bool v) {
    // Setting the same value does nothing: no invalidation and no focus check.
    if (visible_ == v) return;
    visible_ = v;
    changed();
    if (!v) form_->focusMayBeLost(*this);
}

// Unlike setVisible, every call invalidates.
void Control::setEnabled(bool v) {
    enabled_ = v;
    changed();
    if (!v) form_->focusMayBeLost(*this);
}

// Raises error 5 unless the control can take focus, it and each ancestor are visible and enabled,
// and the form is loaded and visible.
void Control::setFocus() {
    Form& f = form();
    if (!canFocus() || !effectivelyVisible() || !effectivelyEnabled() || !f.isLoaded() || !f.visible())
        throw platform::VbError(5, "Invalid procedure call or argument");
    f.setActiveControl(this);
}

bool Control::hasFocus() const { return runtime().focused() == this; }

bool Control::effectivelyVisible() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

bool Control::effectivelyEnabled() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void Control::setMousePointer(int v) {
    if ((v < 0 || v > 15) && v != 99) throw platform::VbError(380, "Invalid property value");
    mousePointer_ = v;
}

// Position 0 takes a fresh counter value above every earlier one. Any other position goes one
// below the lowest sibling, starting from 0, so siblings at 1 to 5 send it to -1 and the next one
// to -2. A control with no parent is left alone.
void Control::zOrder(int position) {
    if (!parent_) return;
    if (position == 0) {
        z_ = parent_->nextZ();
    } else {
        int lowest = 0;
        for (auto* c : parent_->children_) lowest = std::min(lowest, c->z_);
        z_ = lowest - 1;
    }
    changed();
}

// For example, a label at 100, 100 inside a bordered PictureBox at 500, 500 on a form at 15 twips
// per pixel gives 100 + 30 + 500 = 630 on each axis.
Point Control::originInForm() const {
    Point p{0, 0};
    const Control* c = this;
    while (const Container* parent = c->parent_) {
        p.x += c->left_;
        p.y += c->top_;
        // A container's border counts; the form's own frame lies outside its client area.
        if (parent->parent_) {
            Point off = parent->clientOffset();
            p.x += off.x;
            p.y += off.y;
        }
        c = parent;
    }
    return p;
}

void Control::changed() {
    // Before a form is loaded, changes only update state and nothing repaints.
    if (form_ && form_->isLoaded()) form_->rt().invalidate(*form_);
}

// ---- Container ----

Container::Container(Container* parent, Kind kind, std::string name, int index)
    : Control(parent, kind, std::move(name), index) {
    // The font is copied once at construction; later parent font changes do not reach the child.
    if (parent) font_ = parent->font_;
}

Container::~Container() {
    // Unlinks the children so their own destructors do not call release on this container.
    for (auto* c : children_) c->parent_ = nullptr;
}

void Container::adopt(Control* c) {
    c->z_ = nextZ();
    children_.push_back(c);
}

void Container::release(Control* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

int Container::nextZ() { return ++zCounter_; }

std::vector<Control*> Container::paintOrder() const {
    std::vector<Control*> out = children_;
    // The stable sort keeps adoption order for equal z values.
    std::stable_sort(out.begin(), out.end(), [](Control* a, Control* b) {
        if (a->windowed() != b->windowed()) return !a->windowed();
        return a->zValue() < b->zValue();
    });
    return out;
}

// ---- Label ----

Label::Label(Container* parent, std::string name, int index) : Control(parent, Kind::Label, std::move(name), index) {
    if (parent) font_ = parent->font();
}

// Each caption or font setter remeasures, so an auto-size label's size always follows its text.
void Label::setCaption(std::string text) {
    caption_ = std::move(text);
    remeasure();
}
void Label::setFont(Font f) { font_ = std::move(f); remeasure(); }
void Label::setFontSize(double size) {
    if (size <= 0) throw platform::VbError(380, "Invalid property value");
    font_.size = size;
    remeasure();
}
void Label::setFontName(std::string name) { font_.name = std::move(name); remeasure(); }
void Label::setFontBold(bool b) { font_.bold = b; remeasure(); }
void Label::setFontUnderline(bool b) { font_.underline = b; remeasure(); }
void Label::setAutoSize(bool v) { autoSize_ = v; remeasure(); }
void Label::setWordWrap(bool v) { wordWrap_ = v; remeasure(); }

void Label::move(int left, int top, int width, int height) {
    Control::move(left, top, width, height);
    // Only a wrapped auto-size label depends on its width, so its height follows the new width; an
    // unwrapped one keeps the given size until a caption or font change.
    if (autoSize_ && wordWrap_) remeasure();
}

// A single & is dropped as an access-key marker and && shows as one &; for example, "&File &&
// Edit" displays as "File & Edit".
std::string Label::displayText() const {
    std::string out;
    out.reserve(caption_.size());
    for (std::size_t i = 0; i < caption_.size(); ++i) {
        if (caption_[i] == '&') {
            if (i + 1 < caption_.size() && caption_[i + 1] == '&') { out += '&'; ++i; }
            continue;
        }
        out += caption_[i];
    }
    return out;
}

// A line's height is the font's, whatever the text; an empty text asks the host for no
// glyphs, whose first loading for each font and size is the dear part of measuring.
int Label::lineHeight() const {
    return runtime().host().measureText(font_, "").height;
}

std::vector<std::string> Label::lines() const {
    // Hard breaks first (CR LF, lone CR or LF), then wrapping at the label's width.
    std::vector<std::string> hard;
    std::string text = displayText();
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            hard.push_back(cur);
            cur.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += ch;
        }
    }
    // The last piece is always added, so an empty caption gives one empty line and a trailing
    // break gives a final empty line.
    hard.push_back(cur);
    if (!wordWrap_) return hard;

    Host& host = runtime().host();
    // At least 1, so a label with no width still moves on one character per line.
    int avail = std::max(width_ - (borderStyle_ ? 2 * host.twipsPerPixelX() : 0), 1);
    std::vector<std::string> out;
    for (const auto& line : hard) {
        std::u32string u = platform::toU32(line);
        if (u.empty()) { out.emplace_back(); continue; }
        const std::vector<bool> breaks = host.lineBreaks(u);
        for (std::size_t start = 0; start < u.size();) {
            const std::size_t end = wrappedLineEnd(host, font_, u, start, u.size(), breaks, avail);
            std::u32string piece = u.substr(start, end - start);
            while (!piece.empty() && piece.back() == U' ' && end < u.size()) piece.pop_back();
            out.push_back(platform::fromU32(piece));
            start = end;
        }
    }
    return out;
}

void Label::remeasure() {
    // The result depends on these alone (and, wrapped, on the width), so a size already taken
    // from them, and not changed since, stands.
    Measured now{caption_, font_, wordWrap_, borderStyle_, width_, height_};
    // Without auto-size or a parent, the size is untouched but the form is still invalidated.
    if (autoSize_ && parent_ && now != measured_) {
        Host& host = runtime().host();
        int lh = lineHeight();
        int border = borderStyle_ ? 2 * host.twipsPerPixelX() : 0;
        auto ls = lines();
        if (wordWrap_) {
            // Wrapping keeps the width and sets only the height; for example, three lines of 240
            // twips with no border give 720.
            height_ = static_cast<int>(ls.size()) * lh + border;
        } else {
            int w = 0;
            for (const auto& l : ls) w = std::max(w, host.measureText(font_, l).width);
            width_ = w + border;
            height_ = static_cast<int>(ls.size()) * lh + border;
        }
        // The key stores the resulting size, so a later call with the same inputs is skipped,
        // while moving to another width reruns it.
        now.width = width_;
        now.height = height_;
        measured_ = std::move(now);
    }
    changed();
}

// ---- Image ----

Image::Image(Container* parent, std::string name, int index) : Control(parent, Kind::Image, std::move(name), index) {}

void Image::setPicture(PicturePtr p) {
    picture_ = std::move(p);
    // An unstretched image takes the picture's size, or 0 by 0 for none; a stretched one keeps its
    // size.
    if (!stretch_) {
        width_ = picture_ ? picture_->widthTwips : 0;
        height_ = picture_ ? picture_->heightTwips : 0;
    }
    changed();
}

// ---- PictureBox, Frame, UserControl ----

PictureBox::PictureBox(Container* parent, std::string name, int index)
    : Container(parent, Kind::PictureBox, std::move(name), index) {
    borderStyle_ = 1;
}

// Two pixels each side when bordered, as twips on each axis.
Point PictureBox::clientOffset() const {
    if (borderStyle_ == 0) return {0, 0};
    Host& h = runtime().host();
    return {2 * h.twipsPerPixelX(), 2 * h.twipsPerPixelY()};
}

void PictureBox::setPicture(PicturePtr p) {
    picture_ = std::move(p);
    fitPicture();
    changed();
}

void PictureBox::setAutoSize(bool v) {
    autoSize_ = v;
    fitPicture();
    changed();
}

// For example, a 1500 by 900 twip picture in a bordered box at 15 twips per pixel gives 1560 by
// 960.
void PictureBox::fitPicture() {
    if (!autoSize_ || !picture_) return;
    Point off = clientOffset();
    width_ = picture_->widthTwips + 2 * off.x;
    height_ = picture_->heightTwips + 2 * off.y;
}

Frame::Frame(Container* parent, std::string name, int index) : Container(parent, Kind::Frame, std::move(name), index) {
    borderStyle_ = 1;
}

UserControl::UserControl(Container* parent, std::string name, int index)
    : Container(parent, Kind::UserControl, std::move(name), index) {}

// ---- TextBox ----

TextBox::TextBox(Container* parent, std::string name, int index) : Control(parent, Kind::TextBox, std::move(name), index) {
    if (parent) font_ = parent->font();
}

void TextBox::setMaxLength(int n) {
    if (n < 0) throw platform::VbError(380, "Invalid property value");
    maxLength_ = n;
}

void TextBox::setText(std::string t) {
    // A programmatic assignment is kept whole; MaxLength limits typing only.
    int n = static_cast<int>(platform::charCount(t));
    text_ = std::move(t);
    // The old selection start is clamped to the new length and the selection collapses there;
    // Change fires even when the text is the same.
    int at = std::min(selStart(), n);
    anchor_ = caret_ = at;
    // The learner's last change is not undone over the program's.
    undo_.reset();
    typing_ = false;
    changed();
    if (Change) Change();
}

// Ends a typing run, so the next typed character starts a new undo point.
void TextBox::select(int anchor, int caret) {
    anchor_ = anchor;
    caret_ = caret;
    typing_ = false;
    changed();
}

void TextBox::setSelStart(int v) {
    if (v < 0) throw platform::VbError(380, "Invalid property value");
    int n = static_cast<int>(platform::charCount(text_));
    int at = std::min(v, n);
    select(at, at);
}

void TextBox::setSelLength(int v) {
    if (v < 0) throw platform::VbError(380, "Invalid property value");
    int n = static_cast<int>(platform::charCount(text_));
    int start = selStart();
    // For example, 5 characters, start 3 and length 10 put the caret at 5.
    select(start, start + std::min(v, n - start));
}

std::string TextBox::selText() const {
    // midChars counts from 1, hence the + 1.
    return platform::midChars(text_, selStart() + 1, selLength());
}

void TextBox::replaceSelection(const std::u32string& with) {
    std::u32string u = platform::toU32(text_);
    // Clamped because the anchor and caret may lie past the text; the caret ends after the
    // inserted text.
    int start = std::min(selStart(), static_cast<int>(u.size()));
    int len = std::min(selLength(), static_cast<int>(u.size()) - start);
    u.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(len), with);
    text_ = platform::fromU32(u);
    anchor_ = caret_ = start + static_cast<int>(with.size());
    changed();
    if (Change) Change();
}

void TextBox::userEdit(const std::u32string& with, bool typing) {
    // A snapshot is taken except while continuing a typing run with no selection, so consecutive
    // typed characters undo together.
    if (!(typing && typing_ && selLength() == 0)) undo_ = Snapshot{text_, anchor_, caret_};
    // Before Change runs: a handler that assigns the text ends the run itself.
    typing_ = typing;
    replaceSelection(with);
}

// In a multi-line box, line breaks become CR LF; otherwise they are dropped, as are other control
// characters. The rest is cut to the room MaxLength leaves once the selection is removed; for
// example, MaxLength 5 with "abcd" and one character selected leaves room for 2.
std::u32string TextBox::accepted(const std::u32string& in) const {
    std::u32string add;
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < in.size() && in[i + 1] == U'\n') ++i;
            if (multiLine_) add += U"\r\n";
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        add += c;
    }
    if (maxLength_ > 0) {
        int have = static_cast<int>(platform::charCount(text_)) - selLength();
        auto room = static_cast<std::size_t>(std::max(0, maxLength_ - have));
        if (add.size() > room) {
            add.resize(room);
            // Half a line break is none.
            if (!add.empty() && add.back() == U'\r') add.pop_back();
        }
    }
    return add;
}

void TextBox::typeText(const std::string& utf8) {
    if (locked_) return;
    std::u32string add = accepted(platform::toU32(utf8));
    if (!add.empty()) userEdit(add, true);
}

bool TextBox::controlChar(int ascii) {
    // ASCII codes of Ctrl+A, C, V, X and Z; the result tells whether the key was taken.
    switch (ascii) {
        case 1: selectAll(); return true;
        case 3: copy(); return true;
        case 22: paste(); return true;
        case 24: cut(); return true;
        case 26: undo(); return true;
        default: return false;
    }
}

void TextBox::selectAll() { select(0, static_cast<int>(platform::charCount(text_))); }

void TextBox::copy() {
    // An empty selection leaves the clipboard as it was.
    if (selLength() > 0) runtime().host().setClipboardText(selText());
}

void TextBox::cut() {
    // A locked box or an empty selection does nothing, so the clipboard keeps its text.
    if (locked_ || selLength() == 0) return;
    copy();
    userEdit(U"", false);
}

void TextBox::paste() {
    if (locked_) return;
    std::u32string add = accepted(platform::toU32(runtime().host().clipboardText()));
    if (!add.empty()) userEdit(add, false);
}

void TextBox::undo() {
    if (locked_ || !undo_) return;
    Snapshot to = std::move(*undo_);
    // The current state becomes the snapshot, so a second undo restores what the first removed.
    undo_ = Snapshot{text_, anchor_, caret_};
    typing_ = false;
    text_ = std::move(to.text);
    anchor_ = to.anchor;
    caret_ = to.caret;
    changed();
    if (Change) Change();
}

// Left and Right with a selection and no Shift collapse it to its start or end; Shift keeps the
// anchor and moves the caret. Home and End go to hard line ends, not wrapped ones, and with Ctrl
// to the text's ends.
void TextBox::editKey(int keyCode, int shift) {
    std::u32string u = platform::toU32(text_);
    int n = static_cast<int>(u.size());
    bool extend = (shift & shiftmask::Shift) != 0;
    bool ctrl = (shift & shiftmask::Ctrl) != 0;
    auto at = [&](int i) { return u[static_cast<std::size_t>(i)]; };
    auto isBreak = [&](int i) { return at(i) == U'\r' || at(i) == U'\n'; };
    // A line break of a multi-line box is one step for the caret, never split in two.
    auto stepBack = [&](int p) { return multiLine_ && p >= 2 && at(p - 1) == U'\n' && at(p - 2) == U'\r' ? 2 : 1; };
    auto stepOn = [&](int p) { return multiLine_ && p + 1 < n && at(p) == U'\r' && at(p + 1) == U'\n' ? 2 : 1; };
    auto lineStart = [&](int p) {
        if (!multiLine_) return 0;
        while (p > 0 && !isBreak(p - 1)) --p;
        return p;
    };
    auto lineEnd = [&](int p) {
        if (!multiLine_) return n;
        while (p < n && !isBreak(p)) ++p;
        return p;
    };
    auto moveCaret = [&](int to) {
        to = std::clamp(to, 0, n);
        select(extend ? anchor_ : to, to);
    };
    int caret = std::clamp(caret_, 0, n);
    bool selection = selLength() > 0;
    switch (keyCode) {
        case vk::LeftArrow: moveCaret(selection && !extend ? selStart() : caret - stepBack(caret)); break;
        case vk::RightArrow: moveCaret(selection && !extend ? selStart() + selLength() : caret + stepOn(caret)); break;
        case vk::Home: moveCaret(ctrl ? 0 : lineStart(caret)); break;
        case vk::End: moveCaret(ctrl ? n : lineEnd(caret)); break;
        // Ctrl+Insert copies, Shift+Insert pastes and Shift+Delete cuts, as on every desktop.
        case vk::Insert:
            if (ctrl && !extend) copy();
            else if (extend && !ctrl) paste();
            break;
        case vk::Delete:
            if (extend && !ctrl) {
                cut();
                break;
            }
            if (locked_) break;
            // With no selection, Delete first selects the next step, so a CR LF goes as one.
            if (!selection && caret < n) select(caret, caret + stepOn(caret));
            if (selLength() > 0) userEdit(U"", false);
            break;
        case vk::Back:
            if (locked_) break;
            if (!selection && caret > 0) select(caret - stepBack(caret), caret);
            if (selLength() > 0) userEdit(U"", false);
            break;
        default: break;
    }
}

Rect TextBox::textArea() const {
    Host& host = runtime().host();
    int px = borderStyle_ == 1 ? 3 : 1;  // the sunken edge is two pixels
    int mx = px * host.twipsPerPixelX(), my = px * host.twipsPerPixelY();
    // For example, a bordered box at 15 twips per pixel and width 1500 gives left 45 and width
    // 1410.
    return {mx, my, std::max(0, width_ - 2 * mx), std::max(0, height_ - 2 * my)};
}

int TextBox::lineHeight() const { return runtime().host().measureText(font_, "").height; }

// A single-line box is one line holding the whole text. Otherwise each hard line is wrapped, and
// every line's start is its offset in code points within the whole text.
std::vector<TextBox::Line> TextBox::lines() const {
    std::u32string text = platform::toU32(text_);
    std::vector<Line> out;
    if (!multiLine_) {
        out.push_back({0, text});
        return out;
    }
    Host& host = runtime().host();
    int width = textArea().width;
    std::size_t i = 0;
    while (true) {
        std::size_t end = i;
        while (end < text.size() && text[end] != U'\r' && text[end] != U'\n') ++end;
        const std::u32string hard = text.substr(i, end - i);
        const std::vector<bool> breaks = host.lineBreaks(hard);
        std::size_t s = 0;
        // The do-while gives an empty hard line one empty line too.
        do {
            const std::size_t e = s < hard.size() ? wrappedLineEnd(host, font_, hard, s, hard.size(), breaks, width) : s;
            out.push_back({static_cast<int>(i + s), hard.substr(s, e - s)});
            s = e;
        } while (s < hard.size());
        if (end >= text.size()) break;
        // CR LF is skipped as one break.
        i = end + ((text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n') ? 2 : 1);
        // Text ending in a break gets a final empty line where the caret can stand.
        if (i >= text.size()) {
            out.push_back({static_cast<int>(i), {}});
            break;
        }
    }
    return out;
}

int TextBox::advance(const Line& ln, std::size_t k) const {
    k = std::min(k, ln.text.size());
    return k == 0 ? 0 : runtime().host().measureText(font_, platform::fromU32(ln.text.substr(0, k))).width;
}

TextBox::View TextBox::view() const {
    View v;
    v.area = textArea();
    v.lineHeight = std::max(1, lineHeight());
    v.lines = lines();
    // caretLine is the last line starting at or before the caret.
    for (std::size_t i = 0; i < v.lines.size(); ++i)
        if (v.lines[i].start <= caret_) v.caretLine = i;
    std::size_t visible = static_cast<std::size_t>(std::max(1, v.area.height / v.lineHeight));
    v.first = v.caretLine + 1 > visible ? v.caretLine + 1 - visible : 0;
    // The caret is a pixel wide and must fit inside the area too.
    if (!multiLine_)
        v.scrollX = std::max(0, advance(v.lines[0], static_cast<std::size_t>(std::max(0, caret_))) -
                                    (v.area.width - runtime().host().twipsPerPixelX()));
    v.lineX.reserve(v.lines.size());
    for (const Line& ln : v.lines) {
        int x = v.area.left - v.scrollX;
        // Alignment 1 puts the line's end at the area's right and 2 centres it; a single-line box
        // ignores alignment and scrolls horizontally instead.
        if (multiLine_ && (alignment_ == 1 || alignment_ == 2)) {
            int free = v.area.width - advance(ln, ln.text.size());
            x = v.area.left + (alignment_ == 1 ? free : free / 2);
        }
        v.lineX.push_back(x);
    }
    return v;
}

int TextBox::boundaryX(const View& v, std::size_t i, int pos) const {
    const Line& ln = v.lines[i];
    // Positions outside the line clamp to its ends.
    int k = std::clamp(pos - ln.start, 0, static_cast<int>(ln.text.size()));
    return v.lineX[i] + advance(ln, static_cast<std::size_t>(k));
}

TextBox::Spot TextBox::spotAt(Point local) const {
    View v = view();
    // A point above the area counts as the first visible row, and rows past the end clamp to the
    // last line.
    std::size_t row = local.y < v.area.top ? 0 : static_cast<std::size_t>((local.y - v.area.top) / v.lineHeight);
    std::size_t li = std::min(v.first + row, v.lines.size() - 1);
    const Line& ln = v.lines[li];

    // A wrapped line's end is the next line's start, where the caret would show; stop before
    // the break instead.
    std::size_t last = ln.text.size();
    if (li + 1 < v.lines.size() && v.lines[li + 1].start == ln.start + static_cast<int>(last) && last > 0) --last;
    std::size_t best = 0;
    int bestDist = std::abs(local.x - v.lineX[li]);
    for (std::size_t k = 1; k <= last; ++k) {
        int d = std::abs(local.x - boundaryX(v, li, ln.start + static_cast<int>(k)));
        if (d < bestDist) {
            best = k;
            bestDist = d;
        }
    }
    // The character under the point is the one whose cell holds it, clamped to the line.
    int under = -1;
    if (!ln.text.empty()) {
        std::size_t k = best;
        // With boundaries at 0, 100 and 200 for "ab", x 130 picks boundary 1 and stays on "b",
        // while x 80 also picks boundary 1 but steps back to "a".
        if (k > 0 && (k == ln.text.size() || local.x < boundaryX(v, li, ln.start + static_cast<int>(k)))) --k;
        under = ln.start + static_cast<int>(k);
    }
    return {ln.start + static_cast<int>(best), under};
}

void TextBox::placeCaret(Point local, bool extend) {
    int pos = spotAt(local).boundary;
    // Extending keeps the anchor, as for Shift-click.
    select(extend ? anchor_ : pos, pos);
}

namespace {

enum class WordKind { Word, Cjk, Space, Mark };

// Groups characters so a double-click selects a run of one kind.
WordKind wordKind(char32_t c) {
    if (c == U' ' || c == U'\t' || c == 0x3000) return WordKind::Space;
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return WordKind::Word;
    // Latin, Greek and Cyrillic letters, and the full-width letters and digits.
    if ((c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x4FF) ||
        (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
        return WordKind::Word;
    // Han, kana and hangul; the CJK punctuation block between them is not part of a word.
    if ((c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF))
        return WordKind::Cjk;
    return WordKind::Mark;
}

int checkedBorderWidth(int w) {
    // Width 1 to 8192; anything else raises 380.
    if (w < 1 || w > 8192) throw platform::VbError(380, "Invalid property value");
    return w;
}

}  // namespace

// With no character under the point, as on an empty line, only the caret moves. Otherwise a run of
// one kind is selected: in "foo, bar", a point on "bar" selects 5 to 8, and a point on the comma
// selects just it.
void TextBox::selectWordAt(Point local) {
    int at = spotAt(local).character;
    if (at < 0) {
        placeCaret(local, false);
        return;
    }
    std::u32string u = platform::toU32(text_);
    auto i = static_cast<std::size_t>(at);
    WordKind kind = wordKind(u[i]);
    std::size_t from = i, to = i + 1;
    if (kind != WordKind::Mark) {
        while (from > 0 && wordKind(u[from - 1]) == kind) --from;
        while (to < u.size() && wordKind(u[to]) == kind) ++to;
    }
    select(static_cast<int>(from), static_cast<int>(to));
}

// ---- CheckBox, Shape, Line ----

CheckBox::CheckBox(Container* parent, std::string name, int index) : Control(parent, Kind::CheckBox, std::move(name), index) {
    if (parent) font_ = parent->font();
}

void CheckBox::setValue(int v) {
    if (v < 0 || v > 2) throw platform::VbError(380, "Invalid property value");
    // The same value fires no Click; a changed value fires Click even when set by code.
    if (v == value_) return;
    value_ = v;
    changed();
    if (Click) Click();
}

Shape::Shape(Container* parent, std::string name, int index) : Control(parent, Kind::Shape, std::move(name), index) {}

void Shape::setBorderWidth(int w) { assign(borderWidth_, checkedBorderWidth(w)); }

Line::Line(Container* parent, std::string name, int index) : Control(parent, Kind::Line, std::move(name), index) {}

void Line::setBorderWidth(int w) { assign(borderWidth_, checkedBorderWidth(w)); }

void Line::setPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2;
    // The rectangle follows the endpoints; (100, 500) to (300, 200) gives left 100, top 200, width
    // 200 and height 300.
    left_ = std::min(x1, x2);
    top_ = std::min(y1, y2);
    width_ = std::abs(x2 - x1);
    height_ = std::abs(y2 - y1);
    changed();
}

// ---- Timer ----

Timer::Timer(Container* parent, std::string name, int index) : Control(parent, Kind::Timer, std::move(name), index) {
    // Timers start hidden and disabled, and are registered with the runtime only when they belong
    // to a form.
    visible_ = false;
    enabled_ = false;
    if (form_) runtime().timerCreated(*this);
}

Timer::~Timer() = default;

void Timer::rearm() {
    // Both setInterval and setEnabled rearm, so enabling restarts the full interval.
    if (form_) due = runtime().now() + interval_;
}

void Timer::setInterval(int ms) {
    if (ms < 0 || ms > 65535) throw platform::VbError(380, "Invalid property value");
    interval_ = ms;
    rearm();
}

void Timer::setEnabled(bool v) {
    enabled_ = v;
    rearm();
}

// ---- WebBrowser ----

WebBrowser::WebBrowser(Container* parent, std::string name, int index)
    : Control(parent, Kind::WebBrowser, std::move(name), index) {}

void WebBrowser::navigate(const std::string& pathOrUrl) {
    // Only records the request and counts it; NavigateComplete2 fires from navigatedTo.
    location_ = pathOrUrl;
    ++navigations_;
    changed();
}

void WebBrowser::navigatedTo(const std::string& location) {
    location_ = location;
    changed();
    if (NavigateComplete2) NavigateComplete2(location);
}

// ---- Menus ----

bool MenuItem::offered() const {
    // A hidden item is never offered; a visible parent is offered only if some child is offered,
    // checked recursively.
    if (!visible) return false;
    if (items.empty()) return true;
    return std::any_of(items.begin(), items.end(), [](const MenuItem* c) { return c->offered(); });
}

MenuArray::~MenuArray() {
    if (!parent_) return;
    // Removes its items from the parent's list before the owning pointers free them.
    for (auto& [i, p] : items_) std::erase(parent_->items, p.get());
}

// Loading a loaded index returns the existing item unchanged. Click passes the index to the
// array's onClick, captured through this, so the items must not outlive the array that owns them.
MenuItem& MenuArray::load(int index) {
    auto& slot = items_[index];
    if (!slot) {
        slot = std::make_unique<MenuItem>(name_, index);
        slot->Click = [this, index] { if (onClick) onClick(index); };
        if (parent_) placeInParent(index, slot.get());
    }
    return *slot;
}

// items_ is in index order; loading 3 when 1 and 5 are loaded puts it right after 1 in the
// parent's list.
void MenuArray::placeInParent(int index, MenuItem* item) {
    auto& siblings = parent_->items;
    auto at = [&](const MenuItem* m) { return std::find(siblings.begin(), siblings.end(), m); };
    // After the nearest loaded element below; failing that, before the nearest above.
    auto self = items_.find(index);
    if (self != items_.begin()) {
        auto it = at(std::prev(self)->second.get());
        if (it != siblings.end()) {
            siblings.insert(std::next(it), item);
            return;
        }
    }
    if (auto next = std::next(self); next != items_.end()) {
        auto it = at(next->second.get());
        if (it != siblings.end()) {
            siblings.insert(it, item);
            return;
        }
    }
    siblings.push_back(item);
}

void MenuArray::unload(int index) {
    auto it = items_.find(index);
    // Unloading a missing index is ignored.
    if (it == items_.end()) return;
    if (parent_) std::erase(parent_->items, it->second.get());
    items_.erase(it);
}

MenuItem& MenuArray::operator()(int index) {
    auto it = items_.find(index);
    // A missing index raises error 340.
    if (it == items_.end()) raiseMissingElement(name_, index);
    return *it->second;
}

std::vector<MenuItem*> MenuArray::items() const {
    std::vector<MenuItem*> out;
    // Returned in index order.
    for (auto& [i, p] : items_) out.push_back(p.get());
    return out;
}

}  // namespace forms
