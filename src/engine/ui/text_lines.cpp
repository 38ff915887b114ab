#include "engine/ui/text_lines.h"

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"

namespace yoink {

namespace {

// The code point starting at byte `i` and its length in bytes (a stray byte counts as one).
std::pair<char32_t, size_t> codePointAt(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (n == 1 || i + n > s.size()) return {b, 1};
    char32_t cp = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return {cp, n};
}

// Scripts written without spaces: a line may break between any two of their characters.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation and small kana that must not start a line.
bool closes(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．！？）」』】〕〉》・：；ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ!?.,:;)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool bullet(char32_t c) { return c == U' ' || c == U'·' || c == U'•'; }

char32_t lastCodePoint(std::string_view s) {
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return codePointAt(s, i).first;
}

// How far the bullet and indent `line` starts with reach: bytes and characters.
std::pair<size_t, size_t> indentOf(std::string_view line) {
    size_t bytes = 0, chars = 0;
    while (bytes < line.size()) {
        auto [cp, n] = codePointAt(line, bytes);
        if (!bullet(cp)) break;
        bytes += n;
        ++chars;
    }
    return {bytes, chars};
}

// The lines of `text` as paragraphs: a line indented as far as the text of the bullet above it
// carries that bullet's paragraph on (its author broke it for a wider page).
std::vector<std::string> paragraphsOf(std::string_view text) {
    std::vector<std::string> out;
    size_t carried = 0;  // the indent a continuation of the last paragraph has
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        const auto [bytes, chars] = indentOf(line);
        const bool continues = !out.empty() && carried > 0 && chars == carried &&
                               line.find_first_not_of(' ') == bytes && bytes < line.size();
        if (continues) {
            std::string& last = out.back();
            const bool tight = !last.empty() &&
                               (breaksAnywhere(lastCodePoint(last)) || breaksAnywhere(codePointAt(line, bytes).first));
            if (!tight) last += ' ';
            last += line.substr(bytes);
        } else {
            out.emplace_back(line);
            carried = line.find_first_not_of(' ') < bytes ? chars : 0;  // a bullet, not a bare indent
        }
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

void wrapLine(std::string_view line, float fontSize, float width, std::string& out) {
    // The bullet and indent the line starts with, as spaces for the lines it continues on.
    const auto [body, indentLength] = indentOf(line);
    const std::string indent(indentLength, ' ');
    std::string current(line.substr(0, body));
    bool hasWord = false;
    std::string spaces, piece;
    bool pieceBreaksAnywhere = false;
    auto place = [&] {
        if (piece.empty()) return;
        std::string candidate = current + spaces + piece;
        if (hasWord && textWidth(candidate, fontSize) > width) {
            out += current;
            out += '\n';
            candidate = indent + piece;
        }
        current = std::move(candidate);
        hasWord = true;
        spaces.clear();
        piece.clear();
    };
    for (size_t i = body; i < line.size();) {
        auto [cp, n] = codePointAt(line, i);
        const std::string_view bytes = line.substr(i, n);
        i += n;
        if (cp == U' ') {
            place();
            spaces += bytes;
            continue;
        }
        const bool anywhere = breaksAnywhere(cp) && !closes(cp);
        // A new piece starts at each character that may begin a line, and at a word after one.
        if (!closes(cp) && (anywhere || pieceBreaksAnywhere)) place();
        piece += bytes;
        if (!closes(cp)) pieceBreaksAnywhere = anywhere;
    }
    place();
    out += current + spaces;
}

}  // namespace

float inkWidth(const TextLayout& layout) {
    if (layout.glyphs.empty()) return layout.size.x;
    float lo = layout.glyphs.front().min.x, hi = layout.glyphs.front().max.x;
    for (const auto& g : layout.glyphs) lo = std::min(lo, g.min.x), hi = std::max(hi, g.max.x);
    return std::max(layout.size.x, hi - lo);
}

float textWidth(std::string_view text, float fontSize) {
    if (text.empty() || fontSize <= 0) return 0;
    const int px = GlyphAtlas::snapSize(fontSize);
    return inkWidth(layoutText(text, px, TextAlignment::Left)) * fontSize / float(px);
}

float lineHeight(float fontSize) {
    const Font* font = defaultFont();
    if (!font || fontSize <= 0) return fontSize;
    const int px = GlyphAtlas::snapSize(fontSize);
    return font->lineHeight(px) * fontSize / float(px);
}

std::string wrapText(std::string_view text, float fontSize, float width) {
    std::string out;
    for (const std::string& paragraph : paragraphsOf(text)) {
        wrapLine(paragraph, fontSize, width, out);
        out += '\n';
    }
    out.pop_back();
    return out;
}

std::vector<std::string> splitIntoRuns(std::string_view text, int lines) {
    lines = std::max(lines, 1);
    std::vector<std::string> runs(1);
    int inRun = 0;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        if (inRun == lines) runs.emplace_back(), inRun = 0;
        if (inRun > 0) runs.back() += '\n';
        runs.back() += text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        ++inRun;
        if (end == std::string_view::npos) return runs;
        start = end + 1;
    }
}

}  // namespace yoink
