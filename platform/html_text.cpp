#include "platform/html_text.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/legacy_text.h"

namespace platform {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool nameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == ':' || c == '-';
}

// Invalid sequences come back from the round trip as U+FFFD, so the text differs.
bool validUtf8(std::string_view b) { return fromU32(toU32(b)) == b; }
std::string cleanUtf8(std::string_view b) { return fromU32(toU32(b)); }

}  // namespace

std::string declaredCharset(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, 4096);
    static constexpr std::string_view key = "charset";
    for (std::size_t at = 0; at + key.size() <= head.size(); ++at) {
        bool hit = true;
        for (std::size_t k = 0; k < key.size() && hit; ++k) hit = lowerAscii(head[at + k]) == key[k];
        if (!hit) continue;
        std::size_t i = at + key.size();
        while (i < head.size() && space(head[i])) ++i;
        if (i >= head.size() || head[i] != '=') continue;
        ++i;
        while (i < head.size() && space(head[i])) ++i;
        if (i < head.size() && (head[i] == '"' || head[i] == '\'')) ++i;
        while (i < head.size() && space(head[i])) ++i;
        std::string name;
        while (i < head.size() && nameChar(head[i])) name += lowerAscii(head[i++]);
        if (!name.empty()) return name;
    }
    return {};
}

HtmlText decodeHtmlText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {cleanUtf8(bytes.substr(3)), {}};
    const std::string charset = declaredCharset(bytes);
    static constexpr std::string_view chinese[] = {"gb2312", "gbk", "gb18030", "cp936", "x-gbk", "euc-cn"};
    if (std::find(std::begin(chinese), std::end(chinese), charset) != std::end(chinese)) return {decodeAnsi(bytes), {}};
    if (charset == "utf-8" || charset == "utf8") return {cleanUtf8(bytes), {}};
    HtmlText out{validUtf8(bytes) ? std::string(bytes) : decodeAnsi(bytes), charset};
    return out;
}

std::string_view pageHead(std::string_view html, std::size_t maxBytes) {
    if (html.size() <= maxBytes) return html;
    std::size_t cut = html.rfind('<', maxBytes);
    // A long text without tags loses its end, not the whole of itself.
    if (cut == std::string_view::npos || cut < maxBytes / 2) {
        cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(html[cut]) & 0xC0) == 0x80) --cut;
    }
    return html.substr(0, cut);
}

namespace {

enum class Nest { None, Table, List, Definitions };

Nest nestOf(std::string_view name) {
    if (name == "table") return Nest::Table;
    if (name == "ul" || name == "ol" || name == "menu" || name == "dir") return Nest::List;
    if (name == "dl") return Nest::Definitions;
    return Nest::None;
}

// Tags that belong to the nearest container of that kind.
Nest partOf(std::string_view name) {
    if (name == "tr" || name == "td" || name == "th" || name == "thead" || name == "tbody" || name == "tfoot" ||
        name == "caption" || name == "col" || name == "colgroup")
        return Nest::Table;
    if (name == "li") return Nest::List;
    if (name == "dt" || name == "dd") return Nest::Definitions;
    return Nest::None;
}

// Tags that only mark a page's parts, never nested.
bool structural(std::string_view name) { return name == "html" || name == "head" || name == "body" || name == "!doctype"; }

// Elements that have no content and no end tag.
bool voidElement(std::string_view name) {
    static constexpr std::string_view names[] = {"area", "base",  "basefont", "br",    "embed", "frame",  "hr",
                                                 "img",  "input", "isindex",  "keygen", "link", "meta", "param",
                                                 "source", "track", "wbr"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Elements that start a line of their own.
bool blockLevel(std::string_view name) {
    static constexpr std::string_view names[] = {"address", "blockquote", "center", "div", "dl",  "form", "h1",
                                                 "h2",      "h3",         "h4",     "h5",  "h6",  "ol",   "p",
                                                 "pre",     "table",      "ul",     "menu", "dir"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The end of the tag that starts at `from` ('<'), past its '>'; quoted values may hold '>'.
std::size_t tagEnd(std::string_view html, std::size_t from) {
    char quote = 0;
    for (std::size_t i = from + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            // A quote left open to the end is no quote: the tag ends at its first '>'.
            if (html.find(c, i + 1) == std::string_view::npos) continue;
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return html.size();
}

}  // namespace

std::string flattenDeepNesting(std::string_view html, int maxDepth, int maxTableDepth, int maxTableCells,
                               int maxPictures) {
    struct Open {
        std::string name;
        Nest kind;
        bool dropped;
        int cells = 0;
    };
    std::vector<Open> open;
    // How many of each name and kind are open: a close without its open, or a cell without a
    // table, must not walk a stack as deep as the page.
    std::unordered_map<std::string, int> named;
    int containers[4] = {};
    int tables = 0;  // open and kept
    int pictures = 0;
    std::string out;
    out.reserve(html.size());
    std::size_t lastBreak = std::string::npos;  // where the last line break we put in ends
    const auto lineBreak = [&] {
        if (lastBreak == out.size()) return;
        out += "<br>";
        lastBreak = out.size();
    };
    const auto pop = [&] {
        const Open& o = open.back();
        if (o.kind == Nest::Table && !o.dropped) --tables;
        --containers[static_cast<int>(o.kind)];
        --named[o.name];
        open.pop_back();
    };
    // The innermost open container of the part's kind, with whatever was opened in it since
    // (the previous cell's, the previous item's) closed; none when a list part stands in a
    // table with no list of its own.
    const auto containerOf = [&](Nest kind) -> Open* {
        if (containers[static_cast<int>(kind)] == 0) return nullptr;
        std::size_t at = open.size();
        while (at > 0 && open[at - 1].kind != kind) {
            if (kind != Nest::Table && open[at - 1].kind == Nest::Table) return nullptr;
            --at;
        }
        while (open.size() > at) pop();
        return &open.back();
    };
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) {
            out.append(html.substr(i));
            break;
        }
        out.append(html.substr(i, lt - i));
        if (html.substr(lt, 4) == "<!--") {
            const std::size_t close = html.find("-->", lt + 4);
            const std::size_t end = close == std::string_view::npos ? html.size() : close + 3;
            out.append(html.substr(lt, end - lt));
            i = end;
            continue;
        }
        const bool closing = lt + 1 < html.size() && html[lt + 1] == '/';
        std::size_t n = lt + (closing ? 2 : 1);
        std::string name;
        while (n < html.size() && nameChar(html[n])) name += lowerAscii(html[n++]);
        if (name.empty()) {
            // Not a tag: a lone '<' is text.
            out += '<';
            i = lt + 1;
            continue;
        }
        const std::size_t end = tagEnd(html, lt);
        const std::string_view tag = html.substr(lt, end - lt);
        i = end;
        if (!closing && (name == "script" || name == "style")) {
            // Their text is no markup.
            std::size_t close = lt;
            std::string lowered;
            for (;;) {
                close = html.find("</", close + 1);
                if (close == std::string_view::npos) break;
                lowered.clear();
                for (char c : html.substr(close + 2, name.size())) lowered += lowerAscii(c);
                if (lowered == name) break;
            }
            const std::size_t stop = close == std::string_view::npos ? html.size() : close;
            out.append(tag);
            out.append(html.substr(end, stop - end));
            i = stop;
            continue;
        }
        if (structural(name) || voidElement(name)) {
            if (!closing && name == "img" && ++pictures > maxPictures) continue;
            out.append(tag);
            continue;
        }
        const Nest part = partOf(name);
        if (part != Nest::None) {
            Open* holder = containerOf(part);
            const bool cell = name == "td" || name == "th";
            // A row past the last cell kept would stay empty: it goes with the rest.
            if (holder && !holder->dropped && part == Nest::Table && !closing && (cell || name == "tr") &&
                (cell ? ++holder->cells : holder->cells + 1) > maxTableCells) {
                // The rest of a table too wide or too long to lay out goes on as text after it.
                out += "</table>";
                holder->dropped = true;
                --tables;
            }
            if (holder && holder->dropped) {
                if (!closing && (name == "tr" || name == "li" || name == "dt" || name == "dd")) out += "<br>";
                if (!closing && (name == "td" || name == "th")) out += ' ';
                continue;
            }
            out.append(tag);
            continue;
        }
        const Nest kind = nestOf(name);
        if (!closing) {
            // A paragraph ends where another, or a block, begins.
            if (!open.empty() && open.back().name == "p" && blockLevel(name)) {
                const bool dropped = open.back().dropped;
                pop();
                if (dropped) lineBreak();
            }
            const bool drop = static_cast<int>(open.size()) >= maxDepth || (kind == Nest::Table && tables >= maxTableDepth);
            open.push_back({name, kind, drop});
            ++containers[static_cast<int>(kind)];
            ++named[name];
            if (!drop) {
                out.append(tag);
                if (kind == Nest::Table) ++tables;
            } else if (kind == Nest::None && blockLevel(name)) {
                lineBreak();
            }
            continue;
        }
        if (named[name] == 0) {
            out.append(tag);
            continue;
        }
        while (open.back().name != name) pop();
        const bool dropped = open.back().dropped;
        pop();
        if (!dropped)
            out.append(tag);
        else if (kind == Nest::None && blockLevel(name))
            lineBreak();
    }
    return out;
}

}  // namespace platform
