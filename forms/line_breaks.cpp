#include "forms/line_breaks.h"

#include <string_view>

namespace forms {

namespace {

bool space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Characters set one by one, each a place to break beside: ideographs, kana, hangul, the CJK
// symbols and the full-width forms.
bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

bool closesText(char32_t c) {
    static constexpr std::u32string_view closing =
        U"，。、；：？！”’）》」』】〉〕〗〙〛］｝｠…‥·・〜～％‰℃!),.:;?]}%";
    return closing.find(c) != std::u32string_view::npos;
}

bool opensText(char32_t c) {
    static constexpr std::u32string_view opening = U"“‘（《「『【〈〔〖〘〚［｛｟([{￥$";
    return opening.find(c) != std::u32string_view::npos;
}

void keepPunctuationAttached(const std::u32string& text, std::vector<bool>& breaks) {
    for (std::size_t i = 1; i < text.size() && i < breaks.size(); ++i)
        if (breaks[i] && (closesText(text[i]) || opensText(text[i - 1]))) breaks[i] = false;
}

std::vector<bool> chineseLineBreaks(const std::u32string& text) {
    std::vector<bool> breaks(text.size() + 1, false);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char32_t before = text[i - 1], at = text[i];
        // Spaces stay at the end of the line they follow.
        if (space(at)) continue;
        breaks[i] = space(before) || wide(before) || wide(at);
    }
    keepPunctuationAttached(text, breaks);
    return breaks;
}

}  // namespace forms
