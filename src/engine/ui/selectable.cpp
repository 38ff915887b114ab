/*
 * Tracks whether a widget is held and shows it as a tint and a squash. The pointer calls change
 * only the press state and may run onPressed; the look follows in onLateFrame.
 */
#include "engine/ui/selectable.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace yoink {

void Selectable::fields(FieldList& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("pressedScale", pressedScale);
}

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

void Selectable::pointerDown() {
    if (!isInteractable()) return;
    pressed_ = true;
}

void Selectable::pointerUp(bool overThis) {
    // Cleared before onPressed runs, so its listeners already see the widget as released.
    bool wasPressed = pressed_;
    pressed_ = false;
    // Usability is checked again because it may have changed while the widget was held.
    if (wasPressed && overThis && isInteractable() && isActiveAndEnabled()) onPressed();
}

Graphic* Selectable::tinted() const { return targetGraphic ? targetGraphic.get() : getComponent<Graphic>(); }

void Selectable::onDisable() {
    pressed_ = false;
    visualScale_ = 1;
    if (Graphic* g = tinted()) g->setStateTint(normalColor);
}

void Selectable::onLateFrame() {
    const bool usable = isInteractable();
    // Losing usability drops the press for good; regaining it before the release does not produce
    // a click.
    if (!usable) pressed_ = false;
    if (Graphic* g = tinted()) g->setStateTint(!usable ? disabledColor : pressed_ ? pressedColor : normalColor);
    // Real time: the squash also plays while the game is paused.
    const float target = pressed_ ? pressedScale : 1;
    // The exponential makes the easing independent of frame rate: at 1/60 s a frame covers about
    // 39% of the remaining distance.
    const float k = 1 - std::exp(-world().time().unscaledDeltaTime() * 30);
    visualScale_ += (target - visualScale_) * k;
    // Easing alone only approaches the target; landing on exactly 1 lets uiChildFrame skip the
    // squash.
    if (std::abs(visualScale_ - target) < 1e-3f) visualScale_ = target;
}

}  // namespace yoink
