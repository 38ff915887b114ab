/*
 * Packs glyph bitmaps into one CPU pixel array and remembers where each landed. glyph() looks up
 * the character and size, and on a miss renders it, copies it onto the current shelf and widens
 * the dirty rows. Running out of room only sets full_; the emptying waits for beginFrame(), so
 * coordinates handed out during a frame keep pointing at the right pixels.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>

#include "engine/core/log.h"

namespace yoink {

namespace {
constexpr int kPad = 2;
constexpr int kSteps[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
}  // namespace

GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : pixels_(std::size_t(kSize) * kSize, 0) {}

int GlyphAtlas::snapSize(float pixels) {
    // A step may fall up to 5% short of the wanted size: 21 needs 19.95 and takes 20, while 22
    // needs 20.9 and goes up to 24.
    for (int s : kSteps)
        if (float(s) >= pixels * 0.95f) return s;
    return kSteps[std::size(kSteps) - 1];
}

void GlyphAtlas::reset() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
    ++revision_;
    dirtyTop_ = 0;
    dirtyBottom_ = kSize;
}

void GlyphAtlas::beginFrame() {
    if (!full_) return;
    log::info("[RENDER] glyph atlas full; starting it over");
    reset();
}

const AtlasGlyph* GlyphAtlas::glyph(Font& font, char32_t cp, int px) {
    auto key = std::pair{cp, px};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;
    GlyphBitmap bmp;
    if (!font.render(font.hasGlyph(cp) ? cp : char32_t(0xFFFD), px, bmp)) return nullptr;
    // Shelf packing: left to right, a new shelf when the row is used up.
    if (shelfX_ + bmp.width + kPad > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kPad;
        shelfHeight_ = 0;
    }
    if (shelfY_ + bmp.height + kPad > kSize) {
        full_ = true;
        return nullptr;
    }
    // The first glyph lands at (2, 2). If it is 10 wide, shelfX_ becomes 12 and the next starts at
    // 14, leaving two empty columns between them.
    int x0 = shelfX_ + kPad, y0 = shelfY_ + kPad;
    for (int y = 0; y < bmp.height; ++y)
        std::copy_n(bmp.coverage.begin() + y * bmp.width, bmp.width,
                    pixels_.begin() + std::ptrdiff_t((y0 + y) * kSize + x0));
    shelfX_ += bmp.width + kPad;
    shelfHeight_ = std::max(shelfHeight_, bmp.height);
    dirtyTop_ = std::min(dirtyTop_, y0);
    dirtyBottom_ = std::max(dirtyBottom_, y0 + bmp.height);
    ++revision_;
    AtlasGlyph g;
    g.uv0 = {float(x0) / kSize, float(y0) / kSize};
    g.uv1 = {float(x0 + bmp.width) / kSize, float(y0 + bmp.height) / kSize};
    g.width = bmp.width;
    g.height = bmp.height;
    g.bearingX = bmp.bearingX;
    g.bearingY = bmp.bearingY;
    g.advance = bmp.advance;
    // Map entries do not move when others are added, so the pointer holds until reset().
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace yoink
