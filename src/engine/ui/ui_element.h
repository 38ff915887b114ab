#pragma once
// Base of everything on a canvas that can catch a press. The event system asks each element
// whether a screen point is inside it; by default that is the element's RectTransform
// rectangle (its whole parent when it has none). Elements outside every canvas may answer
// for themselves (custom widgets, test doubles).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

class UiElement : public Component {
public:
    // False: the element is drawn but lets presses through.
    bool raycastTarget = true;

    void fields(FieldList& f) override { f("raycastTarget", raycastTarget); }
    // Is the screen point (pixels, origin bottom-left) inside the element?
    virtual bool containsScreenPoint(Vec2 screen) const;
};

}  // namespace yoink
