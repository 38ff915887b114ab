/*
 * Starts an alpha tween each time the component is enabled; its callbacks hold Refs and do nothing
 * once the image or object is gone.
 */
#include "ui/screen_fade.h"

#include "engine/core/world.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/image.h"

namespace yoink {

void ScreenFade::onEnable() {
    Image* image = getComponent<Image>();
    if (!image) return;
    // Set before the tween starts, so the image already shows `from` during the delay.
    image->color.a = from;
    Ref<Image> ref(*image);
    Ref<SceneObject> obj(object());
    const bool off = deactivateAtEnd;
    tween::value(
        world(), [ref] { return ref ? ref->color.a : 0.0f; },
        [ref](float a) {
            if (ref) ref->color.a = a;
        },
        to, duration, image)
        .delay(delay)
        .unscaled()
        .onComplete([obj, off] {
            if (off && obj) obj->setActive(false);
        });
}

}  // namespace yoink
