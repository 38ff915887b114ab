/*
 * Turns a string into glyph triangles inside its object's rectangle. Painting lays the text out at
 * an atlas size, scales that layout to output pixels, lays it out again if it must shrink, then
 * emits shadow before glyphs. The fit test and naturalWidth both count ink that reaches past the
 * advance.
 */
#include "engine/ui/ui_text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/glyph_atlas.h"
#include "engine/ui/text_lines.h"

namespace yoink {

namespace {
// Values must match the order of TextVerticalAlignment.
constexpr EnumName kVertical[] = {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}};
}  // namespace

std::span<const EnumName> fieldEnumNames(TextVerticalAlignment) { return kVertical; }

void UiText::fields(FieldList& f) {
    Graphic::fields(f);
    f("text", text);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("verticalAlignment", verticalAlignment);
    f("shrinkToFit", shrinkToFit);
    f("shadowColor", shadowColor);
    f("shadowOffset", shadowOffset);
    f("outlineColor", outline.color);
    f("outlineWidth", outline.width);
}

float UiText::naturalWidth() const { return textWidth(text, fontSize); }

void UiText::paint(ShapeMesh& out, const UiPaint& p) const {
    const Color c = paintColor(p.alpha);
    if (text.empty() || fontSize <= 0 || c.a <= 0) return;
    // Glyphs are made near the size they cover, so they stay sharp at any canvas scale.
    float em = fontSize * p.unitScale.y;
    int px = GlyphAtlas::snapSize(em);
    TextLayout layout = layoutText(text, px, alignment);
    float k = em / float(px);
    // A pixel of slack each side: filtered glyph edges spill a little.
    const float width = p.rect.size().x - 2 * p.pixel;
    // Ink 400 wide in a width of 300 scales em by 0.75; the new em may snap to another px, so
    // layout and k are redone.
    if (shrinkToFit && width > 0 && inkWidth(layout) * k > width) {
        em *= width / (inkWidth(layout) * k);
        px = GlyphAtlas::snapSize(em);
        layout = layoutText(text, px, alignment);
        k = em / float(px);
    }
    if (layout.glyphs.empty()) return;
    const UiRect& r = p.rect;
    // The layout is centred vertically on its origin, so Top and Bottom move in by half its
    // height.
    const float half = layout.size.y * k * 0.5f;
    Vec2 origin{alignment == TextAlignment::Left    ? r.min.x
                : alignment == TextAlignment::Right ? r.max.x
                                                    : r.center().x,
                verticalAlignment == TextVerticalAlignment::Top      ? r.max.y - half
                : verticalAlignment == TextVerticalAlignment::Bottom ? r.min.y + half
                                                                     : r.center().y};
    origin = glm::round(origin);
    auto glyphs = [&](Vec2 at, Color color, const TextOutline& line) {
        auto v = [&](float x, float y) { return Vec3(at.x + x * k, at.y + y * k, 0); };
        // Canvas units to layout units: width 2 at scale 1.5 and k 0.5 gives 6. Shrinking the text
        // therefore leaves the outline's drawn width unchanged.
        emitGlyphs(out, layout, v, color, line, line.width * p.unitScale.y / k);
    };
    if (shadowColor.a > 0) {
        Color s = shadowColor;
        // The shadow fades with the text.
        s.a *= c.a;
        glyphs(origin + glm::round(shadowOffset * p.unitScale), s, {});
    }
    glyphs(origin, c, outline);
}

}  // namespace yoink
