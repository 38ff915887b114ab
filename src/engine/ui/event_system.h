#pragma once
// The UI event system: answers "which UI elements are under this screen point". UI widgets
// derive from UiElement and say where they are on screen; the event system asks them.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

class World;

class UiElement : public Component {
public:
    // False: the element is drawn but lets presses through.
    bool raycastTarget = true;
    // Is the screen point (pixels, origin bottom-left) inside the element?
    virtual bool containsScreenPoint(Vec2 screen) const = 0;
};

class EventSystem final : public Component {
    YOINK_COMPONENT(EventSystem)
public:
    // The enabled event system of the loaded scenes, or null.
    static EventSystem* current(World& world);
    // Every raycast-target element under the point, on active objects, enabled.
    std::vector<UiElement*> raycastAll(Vec2 screen) const;
    bool isPointerOver(Vec2 screen) const { return !raycastAll(screen).empty(); }
};

}  // namespace yoink
