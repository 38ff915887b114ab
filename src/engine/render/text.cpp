/*
 * Turns UTF-8 strings into textured glyph quads. layoutText splits and measures the lines and
 * places their glyphs in pixels around (0, 0); the two tessellate methods pick a pixel size, call
 * it, then give emitGlyphs a mapping from layout pixels to the world or the screen. ScreenText
 * also enters and leaves the scene's list as it is enabled and disabled.
 */
#include "engine/render/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/render_scene.h"

namespace yoink {

namespace {
// The numbers are TextAlignment's values, so reordering the enum means changing them here too.
constexpr EnumName kAlignNames[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
}

std::span<const EnumName> fieldEnumNames(TextAlignment) { return kAlignNames; }

TextLayout layoutText(std::string_view utf8, int px, TextAlignment alignment) {
    TextLayout out;
    out.pixelSize = px;
    Font* font = defaultFont();
    // No font or no text gives no glyphs and a zero size, with pixelSize already set.
    if (!font || utf8.empty()) return out;
    GlyphAtlas& atlas = GlyphAtlas::shared();
    const std::u32string cps = decodeUtf8(utf8);
    const float lineHeight = font->lineHeight(px), ascender = font->ascender(px);
    // Split into lines first: alignment needs each line's width.
    std::vector<std::u32string> lines(1);
    // Dropping \r makes \r\n one break. A trailing \n leaves an empty last line that still adds
    // height.
    for (char32_t c : cps)
        if (c == U'\n') lines.emplace_back();
        else if (c != U'\r') lines.back().push_back(c);
    out.size.y = lineHeight * float(lines.size());
    // Puts the top of the first line at size.y / 2: two lines of height 40 with ascender 30 get
    // baselines 10 and -30.
    float baseline = out.size.y * 0.5f - ascender;
    for (const auto& line : lines) {
        float width = 0;
        for (char32_t c : line)
            if (const AtlasGlyph* g = atlas.glyph(*font, c, px)) width += g->advance;
        out.size.x = std::max(out.size.x, width);
        float pen = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Center ? -width * 0.5f : -width;
        for (char32_t c : line) {
            const AtlasGlyph* g = atlas.glyph(*font, c, px);
            if (!g) continue;
            if (g->width > 0 && g->height > 0) {
                // Only the drawn position is rounded; pen keeps its fraction, so rounding errors
                // do not add up along a line.
                Vec2 topLeft{std::round(pen) + float(g->bearingX), baseline + float(g->bearingY)};
                out.glyphs.push_back({{topLeft.x, topLeft.y - float(g->height)},
                                      {topLeft.x + float(g->width), topLeft.y},
                                      {g->uv0.x, g->uv1.y},
                                      {g->uv1.x, g->uv0.y}});
            }
            pen += g->advance;
        }
        baseline -= lineHeight;
    }
    return out;
}

// ---- WorldText ------------------------------------------------------------------------

void WorldText::fields(FieldList& f) {
    f("text", text);
    f("fontSize", fontSize);
    f("color", color);
    f("alignment", alignment);
    f("maxWidth", maxWidth);
    f("outlineColor", outline.color);
    f("outlineWidth", outline.width);
    Drawable::fields(f);
}

void WorldText::tessellate(ShapeMesh& out, const CameraView& camera) const {
    if (text.empty() || fontSize <= 0) return;
    const Mat4 m = transform().localToWorld();
    const float em = drawnSize();
    // Make the glyphs at about the size they cover on screen, so they stay sharp.
    Vec3 pos = transform().position();
    float scale = glm::length(Vec3(m[1]));
    float worldEm = em * scale;
    // Pixels per world unit: 1080 pixels of height at orthographicSize 5 give 108, so an em of 0.5
    // asks for 54 before snapping. The 0.01 floor avoids dividing by zero when the text is at the
    // camera.
    float perUnit = camera.projection == Projection::Orthographic
                        ? camera.pixelRect.w / (2 * camera.orthographicSize)
                        : camera.pixelRect.w / (2 * std::tan(camera.fieldOfView * kDegToRad * 0.5f) *
                                                std::max(glm::length(pos - camera.position), 0.01f));
    int px = GlyphAtlas::snapSize(worldEm * perUnit);
    TextLayout layout = layoutText(text, px, alignment);
    // Cancels the snapped size, so px changes sharpness and not extent. It takes em, not worldEm,
    // because m already applies the scale.
    const float k = em / float(px);
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x * k, y * k, 0, 1)); };
    emitGlyphs(out, layout, at, color, outline, outline.width * float(px));
}

float WorldText::naturalWidth() const {
    if (text.empty() || fontSize <= 0) return 0;
    constexpr int kPx = 64;  // fine enough that hinting does not move the figure
    return layoutText(text, kPx, alignment).size.x * fontSize / float(kPx);
}

// Shrinks in proportion: fontSize 1, natural width 4 and maxWidth 3 give 0.75. A width of 0 never
// reaches the division.
float WorldText::drawnSize() const {
    if (maxWidth <= 0) return fontSize;
    const float width = naturalWidth();
    return width > maxWidth ? fontSize * maxWidth / width : fontSize;
}

// ---- ScreenText -----------------------------------------------------------------------

void ScreenText::fields(FieldList& f) {
    f("text", text);
    f("fontSize", fontSize);
    f("color", color);
    f("alignment", alignment);
    f("anchor", anchor);
    f("offset", offset);
    f("sortingOrder", sortingOrder);
}

void ScreenText::tessellate(ShapeMesh& out, Vec2 screen, float pixelScale) const {
    if (text.empty() || fontSize <= 0) return;
    int px = GlyphAtlas::snapSize(fontSize * pixelScale);
    TextLayout layout = layoutText(text, px, alignment);
    const float k = fontSize * pixelScale / float(px);
    // Anchor and offset are in unscaled pixels: a 1920x1080 screen, anchor 0.5, offset (0, -100)
    // and pixelScale 2 give (1920, 880).
    Vec2 origin = (screen * anchor + offset) * pixelScale;
    auto at = [&](float x, float y) { return Vec3(std::round(origin.x) + x * k, std::round(origin.y) + y * k, 0); };
    emitGlyphs(out, layout, at, color);
}

void ScreenText::onEnable() { RenderScene::of(world()).screenTexts.add(this); }
void ScreenText::onDisable() { RenderScene::of(world()).screenTexts.remove(this); }

}  // namespace yoink
