#pragma once
// Text, UTF-8 in, one font for Chinese and Latin. `WorldText` lives in the world, in its object's
// xy plane facing -z like the vector shapes; `ScreenText` sits on the screen in pixels, drawn
// over every camera. A line break is "\n". Without a font both draw nothing.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/shape_mesh.h"

namespace yoink {

enum class TextAlignment { Left, Center, Right };  // around the object's origin / the anchor
std::span<const EnumName> fieldEnumNames(TextAlignment);

// Glyph quads of laid-out text, in pixels of `pixelSize`, y up, the block's vertical centre
// at 0 and its horizontal position set by the alignment.
struct TextLayout {
    struct Glyph {
        Vec2 min, max;  // bottom-left and top-right corners
        Vec2 uv0, uv1;  // atlas coordinates of those corners
    };
    std::vector<Glyph> glyphs;
    Vec2 size{0, 0};  // width of the widest line, height of all lines
    int pixelSize = 0;
};
TextLayout layoutText(std::string_view utf8, int pixelSize, TextAlignment alignment);

// An outline round the letters, so a text reads on any background: the glyphs drawn eight
// times in `color`, `width` away, under the text itself. Alpha 0: none.
struct TextOutline {
    Color color{0, 0, 0, 0};
    float width = 0;  // WorldText: a fraction of the em; UiText: canvas units
    bool on() const { return color.a > 0 && width > 0; }
};
// The glyph quads of `layout`, each corner mapped by `at(x, y)` (layout pixels), in `color`;
// first its outline when there is one, `outlinePixels` layout pixels wide.
template <class At>
void emitGlyphs(ShapeMesh& out, const TextLayout& layout, At&& at, Color color, const TextOutline& outline = {},
                float outlinePixels = 0);

class WorldText : public Drawable {
    YOINK_COMPONENT(WorldText)
public:
    std::string text;
    float fontSize = 1;  // em height in world units, before the object's scale
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;
    // The widest the text may be, in the object's units before its scale (0: no limit); a
    // longer one is drawn smaller, so a word of any language stays on its button.
    float maxWidth = 0;
    TextOutline outline;

    void fields(FieldList& f) override;
    void tessellate(ShapeMesh& out, const CameraView& camera) const override;
    // The width of the widest line at `fontSize`, in the object's units (before its scale).
    float naturalWidth() const;
    // The em height the text is drawn at: `fontSize`, or less when maxWidth asks for it.
    float drawnSize() const;
};

class ScreenText : public Component {
    YOINK_COMPONENT(ScreenText)
public:
    std::string text;
    float fontSize = 32;  // em height in screen pixels
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;
    Vec2 anchor{0.5f, 0.5f};  // fraction of the screen, from the bottom-left
    Vec2 offset{0, 0};        // pixels from the anchor
    int sortingOrder = 0;

    void fields(FieldList& f) override;
    // Triangles in screen pixels times `pixelScale` (screenshots draw at a multiple).
    void tessellate(ShapeMesh& out, Vec2 screen, float pixelScale) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

template <class At>
void emitGlyphs(ShapeMesh& out, const TextLayout& layout, At&& at, Color color, const TextOutline& outline,
                float outlinePixels) {
    auto glyphs = [&](Vec2 d, Color c) {
        for (const auto& g : layout.glyphs)
            out.texturedQuad(at(g.min.x + d.x, g.min.y + d.y), at(g.max.x + d.x, g.min.y + d.y),
                             at(g.max.x + d.x, g.max.y + d.y), at(g.min.x + d.x, g.max.y + d.y), g.uv0, g.uv1, c);
    };
    if (outline.on() && outlinePixels > 0) {
        Color c = outline.color;
        c.a *= color.a;
        constexpr float kDiagonal = 0.7071f;
        for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}, Vec2{kDiagonal, kDiagonal},
                       Vec2{-kDiagonal, kDiagonal}, Vec2{kDiagonal, -kDiagonal}, Vec2{-kDiagonal, -kDiagonal}})
            glyphs(d * outlinePixels, c);
    }
    glyphs({0, 0}, color);
}

}  // namespace yoink
