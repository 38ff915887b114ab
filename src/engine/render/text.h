#pragma once
// Text, UTF-8 in, one font for Chinese and Latin. `WorldText` lives in the world, in its object's
// xy plane facing -z like the vector shapes; `ScreenText` sits on the screen in pixels, drawn
// over every camera. A line break is "\n". Without a font both draw nothing.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/drawable.h"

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

}  // namespace yoink
