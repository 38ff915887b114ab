/*
 * Adds the UI component types to the registry one by one. Graphic and Selectable are abstract and
 * not listed; a new widget type needs its own line here.
 */
#include "engine/ui/register.h"

#include "engine/data/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"

namespace yoink {

void registerUiComponents(ComponentRegistry& r) {
    r.add<Canvas>();
    r.add<CanvasGroup>();
    r.add<RectTransform>();
    r.add<Image>();
    r.add<UiText>();
    r.add<Button>();
    r.add<Toggle>();
    r.add<EventSystem>();
}

}  // namespace yoink
