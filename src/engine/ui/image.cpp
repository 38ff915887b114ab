/*
 * Builds the shape's triangles in output pixels, then appends the part the fill keeps to the given
 * mesh.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace yoink {

void Image::fields(FieldList& f) {
    Graphic::fields(f);
    f("shape", shape);
    f("cornerRadius", cornerRadius);
    f("shine", shine);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillClockwise", fillClockwise);
    f("fillAmount", fillAmount);
}

void Image::paint(ShapeMesh& out, const UiPaint& p) const {
    const Color c = paintColor(p.alpha);
    const FillSpec fill{fillMethod, fillOrigin, fillClockwise, fillAmount};
    // Without a fill method fillAmount is ignored, so 0 hides the image only when a method is set.
    if (c.a <= 0 || (fillMethod != FillMethod::None && fillAmount <= 0)) return;
    const Vec2 size = p.rect.size();
    if (size.x <= 0 || size.y <= 0) return;
    Color top = lerpColor(c, {1, 1, 1, c.a}, std::clamp(shine, 0.0f, 1.0f));
    UiShapeBuilder b(p.pixel);
    // The smaller axis scale converts the radius, so corners stay circular under uneven scaling.
    buildImageShape(b, shape, p.rect, cornerRadius * std::min(p.unitScale.x, p.unitScale.y),
                    {c, top, p.rect.min.y, p.rect.max.y});
    emitClipped(b.triangles(), fillRegions(p.rect, fill), out);
}

}  // namespace yoink
