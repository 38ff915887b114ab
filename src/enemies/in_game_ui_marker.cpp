/*
 * Follows the target each frame and switches its whole object on and off around a warning. Warn()
 * schedules resetWarn(), which restores the colour; toggleBlink() reschedules itself.
 */
#include "enemies/in_game_ui_marker.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/shapes.h"

namespace yoink {

void InGameUIMarker::fields(FieldList& f) {
    f("offset", offset);
    f("target", target);
    f("blinkRate", blinkRate);
}

void InGameUIMarker::operations(OperationList& ops) {
    ops("Warn", [this] { Warn(); });
    ops("resetWarn", [this] { resetWarn(); });
    ops("toggleBlink", [this] { toggleBlink(); });
}

void InGameUIMarker::onCreate() {
    shapeGroup = Ref<ShapeGroup>(getComponent<ShapeGroup>());
    // Saved at creation, before any blink can change it, so resetWarn has a colour to return to.
    if (shapeGroup) startColor = shapeGroup->color;
}

void InGameUIMarker::onFrame() {
    if (target) transform().setPosition(target->position() + offset);
}

void InGameUIMarker::Warn() {
    object().setActive(true);
    invoke("resetWarn", kWarnSeconds);
}

void InGameUIMarker::resetWarn() {
    if (shapeGroup) {
        shapeGroup->setEnabled(false);
        shapeGroup->color = startColor;
    }
    object().setActive(false);
}

void InGameUIMarker::toggleBlink() {
    log::info("blink?");
    // isOn flips after the colour is chosen: the first call gives alpha 1, the second 0.
    if (shapeGroup) shapeGroup->color = Color{1, 1, 1, isOn ? 0.0f : 1.0f};
    isOn = !isOn;
    // Blinking ends by itself once the object is switched off.
    if (object().activeSelf()) invoke("toggleBlink", blinkRate);
}

}  // namespace yoink
