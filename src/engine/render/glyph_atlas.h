#pragma once
// One 8-bit coverage texture, on the CPU, holding every glyph drawn so far at the few pixel
// sizes texts snap to. Glyphs are added on first use; the renderer uploads the rows that
// changed. When the atlas fills up it is emptied at the start of the next frame.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"

namespace yoink {

struct AtlasGlyph {
    Vec2 uv0{0, 0}, uv1{0, 0};  // top-left and bottom-right corners in the atlas
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;
    float advance = 0;
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;

    // The process-wide atlas over defaultFont().
    static GlyphAtlas& shared();

    // The pixel size glyphs are made at for text wanted at `pixels` (a few fixed steps).
    static int snapSize(float pixels);
    // The glyph, made on first use; null when the font lacks it entirely or the atlas is full.
    const AtlasGlyph* glyph(Font& font, char32_t codePoint, int pixelSize);

    // Empties the atlas if it filled up; the renderer calls it once per frame.
    void beginFrame();

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Bumped on every change; rows [dirtyTop, dirtyBottom) changed since the last upload,
    // which only `lastUploader` has seen (any other renderer must take the whole atlas).
    std::uint64_t revision() const { return revision_; }
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    const void* lastUploader() const { return lastUploader_; }
    void markUploaded(const void* by) {
        dirtyTop_ = kSize, dirtyBottom_ = 0;
        lastUploader_ = by;
    }

private:
    GlyphAtlas();
    void reset();

    std::vector<std::uint8_t> pixels_;
    std::map<std::pair<char32_t, int>, AtlasGlyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    std::uint64_t revision_ = 1;
    int dirtyTop_ = 0, dirtyBottom_ = kSize;
    const void* lastUploader_ = nullptr;
};

}  // namespace yoink
