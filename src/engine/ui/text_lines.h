#pragma once
// Measuring canvas text and breaking it into lines that fit a width (UiText itself never wraps).
// Widths and sizes are in the text's layout units.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text.h"

namespace yoink {

// The wider of the pen advance and the ink of `layout`'s widest line: some glyphs reach past
// their advance.
float inkWidth(const TextLayout& layout);
// The width `text`'s widest line takes at `fontSize`.
float textWidth(std::string_view text, float fontSize);
// The height one line takes at `fontSize`.
float lineHeight(float fontSize);

// `text` with line breaks added so no line is wider than `width` at `fontSize`: at spaces, or
// between two characters of a script written without them (never before its closing
// punctuation). A word wider than the width stays whole. A line that starts with a bullet
// ("· ") or an indent keeps that indent on the lines it is broken into. Line breaks stay, but
// for one before a line indented as far as the text of the bullet above it: that line was the
// bullet's own, broken for a wider page, and is wrapped with it anew.
std::string wrapText(std::string_view text, float fontSize, float width);

// `text`'s lines in runs of at most `lines` lines each (at least one).
std::vector<std::string> splitIntoRuns(std::string_view text, int lines);

}  // namespace yoink
