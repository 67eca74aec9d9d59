// Where wrapped text may break a line, by the rules Chinese text is set with.
#pragma once

#include <string>
#include <vector>

namespace forms {

// Punctuation no line may start with (it closes what precedes it) or end with (it opens what
// follows).
bool closesText(char32_t c);
bool opensText(char32_t c);

// One entry per character and one for the end: breaks[i] is true when a wrapped line may start
// at character i (0 < i < size). Lines break after spaces, between ideographs and beside them,
// never inside a run of Latin letters and digits, and never before closing or after opening
// punctuation.
std::vector<bool> chineseLineBreaks(const std::u32string& text);

// Takes away the breaks that would start a line with closing punctuation or end one with
// opening punctuation, whoever found them.
void keepPunctuationAttached(const std::u32string& text, std::vector<bool>& breaks);

}  // namespace forms
