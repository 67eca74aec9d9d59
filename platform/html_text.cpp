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

bool heading(std::string_view name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// The value of the tag's attribute of that name, as it stands; empty when it has none.
std::string attribute(std::string_view tag, std::string_view wanted) {
    std::size_t i = 1;
    while (i < tag.size() && nameChar(tag[i])) ++i;
    while (i < tag.size()) {
        while (i < tag.size() && (space(tag[i]) || tag[i] == '/')) ++i;
        if (i >= tag.size() || tag[i] == '>') break;
        std::string key;
        while (i < tag.size() && !space(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/')
            key += lowerAscii(tag[i++]);
        while (i < tag.size() && space(tag[i])) ++i;
        std::string value;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && space(tag[i])) ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                const char quote = tag[i++];
                const std::size_t close = tag.find(quote, i);
                const std::size_t stop = close == std::string_view::npos ? tag.size() : close;
                value = tag.substr(i, stop - i);
                i = stop + 1;
            } else {
                while (i < tag.size() && !space(tag[i]) && tag[i] != '>') value += tag[i++];
            }
        }
        if (key == wanted) return value;
    }
    return {};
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
                               int maxPictures, int maxInlineDepth) {
    struct Open {
        std::string name;
        Nest kind;
        bool block;
        bool dropped;
        std::size_t prevSame;  // the next open element of the same name below, plus one; 0 for none
        int cells = 0;
        int rowCells = 0;  // of a dropped table's current row
    };
    std::vector<Open> open;
    // Where the innermost open element of each name and kind stands (plus one for names), so no
    // tag walks a stack as deep as the page.
    std::unordered_map<std::string, std::size_t> innermost;
    std::vector<std::size_t> containers[4];
    std::vector<std::size_t> blocks, keptBlocks, keptLinks;
    int tables = 0;  // open and kept
    int keptInline = 0;
    int keptHeadings = 0;
    int pictures = 0;
    std::string out;
    out.reserve(html.size());
    // A dropped block's line break waits for what follows: a block of the page breaks the line
    // itself, and the end of the page needs none.
    bool lineStart = true;
    bool breakPending = false;
    const auto breakLine = [&] { breakPending = !lineStart; };
    const auto content = [&] {
        if (breakPending) out += "<br>";
        breakPending = false;
        lineStart = false;
    };
    const auto emitTag = [&](std::string_view tag, bool boundary) {
        if (boundary) {
            breakPending = false;
            lineStart = true;
        } else {
            content();
        }
        out.append(tag);
    };
    // The end of an inline element neither breaks a line nor is any content.
    const auto endTag = [&](std::string_view tag, bool block) {
        if (block)
            emitTag(tag, true);
        else
            out.append(tag);
    };
    // What stops being kept no longer counts.
    const auto unkeep = [&](Open& o) {
        o.dropped = true;
        if (!o.block) {
            if (o.name == "a")
                keptLinks.pop_back();
            else
                --keptInline;
            return;
        }
        keptBlocks.pop_back();
        if (o.kind == Nest::Table) --tables;
        if (heading(o.name)) --keptHeadings;
    };
    // Ends a kept element in the page handed on while it stays open in the page read: its own
    // end tag will have nothing left to close.
    const auto endKept = [&](std::size_t at) {
        Open& o = open[at];
        endTag("</" + o.name + ">", o.block);
        unkeep(o);
    };
    // Closes the innermost element where the page leaves it open; a kept one gets its end tag so
    // the view nests the page as we do.
    const auto pop = [&](bool ownEndTag) {
        Open& o = open.back();
        if (!o.dropped) {
            if (!ownEndTag) endTag("</" + o.name + ">", o.block);
            unkeep(o);
        } else if (o.block) {
            breakLine();
        }
        innermost[o.name] = o.prevSame;
        if (o.kind != Nest::None) containers[static_cast<int>(o.kind)].pop_back();
        if (o.block) blocks.pop_back();
        open.pop_back();
    };
    const auto popAbove = [&](std::size_t at) {
        while (open.size() > at + 1) pop(false);
    };
    // An element dropped keeps the place its id names.
    const auto keepAnchor = [&](std::string_view tag) {
        const std::string id = attribute(tag, "id");
        if (id.empty()) return;
        const char quote = id.find('"') == std::string::npos ? '"' : '\'';
        if (id.find(quote) != std::string::npos) return;
        content();
        out += "<a name=";
        out += quote;
        out += id;
        out += quote;
        out += "></a>";
    };
    // The innermost open container of the part's kind, with whatever was opened in it since
    // (the previous cell's, the previous item's) closed; none when a list part stands in a
    // table with no list of its own.
    const auto containerOf = [&](Nest kind) -> Open* {
        const std::vector<std::size_t>& of = containers[static_cast<int>(kind)];
        if (of.empty()) return nullptr;
        const std::vector<std::size_t>& tablesOpen = containers[static_cast<int>(Nest::Table)];
        if (kind != Nest::Table && !tablesOpen.empty() && tablesOpen.back() > of.back()) return nullptr;
        popAbove(of.back());
        return &open.back();
    };
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t lt = html.find('<', i);
        const std::string_view text = html.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i);
        if (std::any_of(text.begin(), text.end(), [](char c) { return !space(c); })) content();
        out.append(text);
        if (lt == std::string_view::npos) break;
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
            content();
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
        if (structural(name)) {
            out.append(tag);
            continue;
        }
        if (voidElement(name)) {
            if (!closing && name == "img" && ++pictures > maxPictures) {
                keepAnchor(tag);
                continue;
            }
            emitTag(tag, name == "hr");
            if (name == "br") lineStart = true;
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
                endKept(open.size() - 1);
                holder->rowCells = 0;
            }
            if (holder && holder->dropped) {
                if (closing) continue;
                // A dropped table's rows still start lines and its cells stay apart.
                if (name == "tr" || name == "li" || name == "dt" || name == "dd") {
                    breakLine();
                    holder->rowCells = 0;
                }
                if (cell && holder->rowCells++ > 0) {
                    content();
                    out += " | ";
                }
                keepAnchor(tag);
                continue;
            }
            emitTag(tag, true);
            continue;
        }
        const Nest kind = nestOf(name);
        const bool block = blockLevel(name);
        if (!closing) {
            // A paragraph ends where a block begins, and a heading where another does; what
            // either holds ends with it.
            if (block && !blocks.empty() &&
                (open[blocks.back()].name == "p" || (heading(name) && heading(open[blocks.back()].name)))) {
                popAbove(blocks.back());
                pop(false);
            }
            // A link ends where another begins, unless a block it holds stands between.
            if (name == "a" && !keptLinks.empty() && (keptBlocks.empty() || keptBlocks.back() < keptLinks.back())) {
                const std::size_t link = keptLinks.back();
                for (std::size_t at = open.size(); at-- > link;)
                    if (!open[at].dropped) endKept(at);
            }
            // Only blocks count towards the depth; a heading past it stays one unless it is in
            // one, and links and anchors stay wherever they stand.
            bool drop;
            if (!block)
                drop = name != "a" && keptInline >= maxInlineDepth;
            else if (heading(name))
                drop = static_cast<int>(keptBlocks.size()) >= maxDepth && keptHeadings > 0;
            else
                drop = static_cast<int>(keptBlocks.size()) >= maxDepth || (kind == Nest::Table && tables >= maxTableDepth);
            const std::size_t at = open.size();
            std::size_t& same = innermost[name];
            open.push_back({name, kind, block, drop, same});
            same = at + 1;
            if (kind != Nest::None) containers[static_cast<int>(kind)].push_back(at);
            if (block) blocks.push_back(at);
            if (drop) {
                if (block) breakLine();
                keepAnchor(tag);
                continue;
            }
            // An inline start is no content of its own: a line a dropped block ends may start after it.
            if (block)
                emitTag(tag, true);
            else
                out.append(tag);
            if (!block) {
                if (name == "a")
                    keptLinks.push_back(at);
                else
                    ++keptInline;
                continue;
            }
            keptBlocks.push_back(at);
            if (kind == Nest::Table) ++tables;
            if (heading(name)) ++keptHeadings;
            continue;
        }
        const std::size_t same = innermost[name];
        if (same == 0) {
            out.append(tag);
            continue;
        }
        // An end tag does not reach out of a table to what holds it.
        const std::vector<std::size_t>& tablesOpen = containers[static_cast<int>(Nest::Table)];
        if (!tablesOpen.empty() && tablesOpen.back() > same - 1) continue;
        popAbove(same - 1);
        if (!open.back().dropped) endTag(tag, block);
        pop(true);
    }
    return out;
}

}  // namespace platform
