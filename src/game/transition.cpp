/*
 * Switches the canvas off at creation and on again at destruction, looking it up by name if the
 * reference is empty.
 */
#include "game/transition.h"

#include "engine/core/world.h"

namespace yoink {

void Transition::onCreate() {
    if (!canvas) canvas = Ref<SceneObject>(world().find("Canvas"));
    if (canvas) canvas->setActive(false);
}

void Transition::onDestroy() {
    if (!canvas) canvas = Ref<SceneObject>(world().find("Canvas"));
    if (canvas) canvas->setActive(true);
}

}  // namespace yoink
