/*
 * Tests a point against a rectangle computed on the spot, without the pressed squash.
 */
#include "engine/ui/ui_element.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace yoink {

bool UiElement::containsScreenPoint(Vec2 screen) const { return hitTest(screen, uiFrameOf(object()).screenRect()); }

}  // namespace yoink
