#pragma once
// The game's font: FreeType over the CJK font of fonts-wqy-microhei, found through
// fontconfig, so Chinese and Latin texts share one face. CPU only; the glyph atlas and the
// text components build on it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

// Code points of UTF-8 text; each malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

struct GlyphBitmap {
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;  // pen to the bitmap's left edge / top edge, pixels
    float advance = 0;               // pen movement, pixels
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
    bool hasGlyph(char32_t codePoint) const;
    // Rasterises one glyph at `pixelSize` (the em height). False when FreeType fails.
    bool render(char32_t codePoint, int pixelSize, GlyphBitmap& out);
    // Baseline to top of the tallest glyphs, and baseline-to-baseline distance, in pixels.
    float ascender(int pixelSize) const;
    float lineHeight(int pixelSize) const;

private:
    Font() = default;
    struct Face;
    std::unique_ptr<Face> face_;
    std::string path_;
};

// The font every text uses, opened on first call; null after one error line when no font
// can be found (texts then draw nothing).
Font* defaultFont();

}  // namespace yoink
