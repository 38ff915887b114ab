#include "engine/ui/event_system.h"

#include "engine/core/world.h"

namespace yoink {

EventSystem* EventSystem::current(World& world) {
    for (EventSystem* e : world.findObjectsOfType<EventSystem>())
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

std::vector<UiElement*> EventSystem::raycastAll(Vec2 screen) const {
    std::vector<UiElement*> hits;
    for (UiElement* e : world().findObjectsOfType<UiElement>())
        if (e->raycastTarget && e->isActiveAndEnabled() && e->containsScreenPoint(screen)) hits.push_back(e);
    return hits;
}

}  // namespace yoink
