#pragma once
// Base of everything on a canvas that can catch a press. The event system asks each element
// whether a screen point is inside it; by default that is the element's RectTransform
// rectangle (its whole parent when it has none). Elements may answer for themselves (custom
// widgets, test doubles) by overriding hitTest.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace yoink {

class UiElement : public Component {
public:
    // False: the element is drawn but lets presses through.
    bool raycastTarget = true;

    void fields(FieldList& f) override { f("raycastTarget", raycastTarget); }
    // Is the screen point (pixels, origin bottom-left) inside the element? `rect` is the
    // element's rectangle on screen, as the event system's walk of this frame laid it out.
    virtual bool hitTest(Vec2 screen, const UiRect& rect) const { return rect.contains(screen); }
    // The same, with the rectangle laid out now.
    bool containsScreenPoint(Vec2 screen) const;
};

}  // namespace yoink
