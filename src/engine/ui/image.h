#pragma once
// A flat image: a panel (square or rounded corners), a circle or a procedural icon, in one
// colour with an optional shine (the top lighter than the bottom), filled partly by a fill
// amount. Presses are caught on the whole rectangle, whatever the shape or the fill.
#include "engine/ui/graphic.h"
#include "engine/ui/icons.h"
#include "engine/ui/ui_fill.h"

namespace yoink {

class Image final : public Graphic {
    YOINK_COMPONENT(Image)
public:
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 24;  // Rounded, canvas units
    float shine = 0;          // 0..1: how far the top edge goes towards white
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;  // see FillSpec
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1; 0 draws nothing

    void fields(FieldList& f) override;
    void paint(ShapeMesh& out, const UiPaint& p) const override;
};

}  // namespace yoink
