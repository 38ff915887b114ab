/*
 * Finds the shape beside each gradient component at creation and passes it the two colours;
 * without a shape, SetColors does nothing.
 */
#include "level/backgrounds.h"

#include "engine/render/shapes.h"

namespace yoink {

void BackgroundGradientPoly::onCreate() { quad = Ref<RegularPolygon>(getComponent<RegularPolygon>()); }

void BackgroundGradientPoly::SetColors(Color top, Color bottom) {
    if (!quad) return;
    // The start and end colours belong to a gradient fill.
    quad->fill = FillType::LinearGradient;
    quad->fillColorStart = bottom;
    quad->fillColorEnd = top;
}

void BackgroundGradientQuad::onCreate() { quad = Ref<Quad>(getComponent<Quad>()); }

void BackgroundGradientQuad::SetColors(Color top, Color bottom) {
    if (!quad) return;
    quad->setTopColor(bottom);
    quad->setBottomColor(top);
}

}  // namespace yoink
