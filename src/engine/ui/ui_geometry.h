#pragma once
// Flat shapes for UI graphics, built as coloured triangles in output pixels. Curved and
// slanted edges get a one-pixel fringe fading to transparent (cheap anti-aliasing on a
// target with no multisampling); axis-aligned rectangles stay sharp.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace yoink {

// A vertical colour ramp: `bottom` at y0, `top` at y1.
struct UiPaintColor {
    Color bottom, top;
    float y0 = 0, y1 = 1;
    static UiPaintColor flat(Color c) { return {c, c}; }
    Color at(Vec2 p) const;
    // Both ends multiplied by `k` (an icon's own palette under the image's colour).
    UiPaintColor times(Color k) const;
};

struct UiVertex {
    Vec2 p;
    Color c;
};

class UiShapeBuilder {
public:
    // `feather`: fringe width in output pixels.
    explicit UiShapeBuilder(float feather) : feather_(feather) {}

    // The colour of the shapes that follow.
    void setColor(const UiPaintColor& c) { color_ = c; }
    void rect(UiRect r);
    void roundedRect(UiRect r, float radius);
    void disc(Vec2 centre, float radius);
    // An outline every point of which `centre` can see in a straight line (convex shapes,
    // stars, arrows), either winding.
    void polygon(std::vector<Vec2> outline, Vec2 centre);
    // A ring segment from `from` to `to` radians (counter-clockwise from +x).
    void arcBand(Vec2 centre, float innerRadius, float outerRadius, float from, float to);
    // A thick segment with round ends.
    void stroke(Vec2 a, Vec2 b, float width);

    // Three vertices per triangle, in the order the shapes were added (later ones on top).
    const std::vector<UiVertex>& triangles() const { return tris_; }

private:
    void tri(Vec2 a, Vec2 b, Vec2 c);
    void fringeQuad(Vec2 a, Vec2 b, Vec2 aOut, Vec2 bOut);

    float feather_;
    UiPaintColor color_{UiPaintColor::flat({1, 1, 1, 1})};
    std::vector<UiVertex> tris_;
};

// Arc steps for a curve of `radius` pixels over `span` radians, fine enough to look round.
int uiArcSteps(float radius, float span);

}  // namespace yoink
