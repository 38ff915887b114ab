#pragma once
// The game's font: FreeType over the CJK font of fonts-wqy-microhei, found through
// fontconfig, so Chinese, Japanese, Korean and Latin texts share one face. A character that
// face lacks is drawn from the first installed font fontconfig offers for it (fallbacks are
// opened on first need and kept). Metrics are the first face's, so lines keep one height
// whatever they mix. CPU only; the glyph atlas and the text components build on it.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

// Code points of UTF-8 text; each malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

struct GlyphBitmap {
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;       // pen to the bitmap's left edge / top edge, pixels
    float advance = 0;                    // pen movement, pixels
    std::vector<unsigned char> coverage;  // width * height, top row first
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The file fontconfig gives for the game's CJK font, or empty when it has none.
    static std::string findDefaultPath();
    // Null, with the reason in `error`, when the file is missing or not a font.
    static std::unique_ptr<Font> open(const std::string& path, std::string& error);

    const std::string& path() const { return path_; }
    // Whether this face or a fallback draws it. May open a fallback font.
    bool hasGlyph(char32_t codePoint) const;
    // The file that draws `codePoint` (this face's or a fallback's); empty when none does.
    std::string faceFileFor(char32_t codePoint) const;
    // Whether characters this face lacks are looked for in other installed fonts (on by default).
    void setFallbacks(bool on) { fallbacks_ = on; }
    // Rasterises one glyph at `pixelSize` (the em height). False when FreeType fails.
    bool render(char32_t codePoint, int pixelSize, GlyphBitmap& out);
    // Baseline to top of the tallest glyphs, and baseline-to-baseline distance, in pixels.
    float ascender(int pixelSize) const;
    float lineHeight(int pixelSize) const;

private:
    Font() = default;
    struct Face;
    // The face drawing `cp`, opening a fallback if need be; null when no installed font has it.
    Face* faceOf(char32_t cp) const;
    Face* openFallbackFor(char32_t cp) const;

    std::unique_ptr<Face> face_;
    std::string path_;
    bool fallbacks_ = true;
    // Fallbacks by file, in the order they were first needed, and what no font has.
    mutable std::vector<std::unique_ptr<Face>> fallbackFaces_;
    mutable std::map<char32_t, Face*> fallbackOf_;
    mutable std::set<char32_t> nowhere_;
};

// The font every text uses, opened on first call; null after one error line when no font
// can be found (texts then draw nothing).
Font* defaultFont();

}  // namespace yoink
