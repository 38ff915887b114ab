/*
 * Turns a touch into a button press and lets a menu keep one of its buttons selected.
 * pressButtonUnderTouch casts a ray from the touch and calls OnTouch on the button it hits.
 * OnTouch flips the selection, refreshes the marker and then fires onMouseDown, which is where a
 * menu that subscribed in its onBegin runs OnSelection. The menu therefore has the last word on
 * isSelected and overrides the flip.
 */
#include "ui/simple_button.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "services/sound_manger.h"

namespace yoink {

void pressButtonUnderTouch(World& world, Camera& uiCamera) {
    Input& in = world.input();
    // Acts on the first touch alone and just in its Began phase, so holding a finger down doesn't
    // press again.
    if (in.touchCount() == 0 || in.getTouch(0).phase != TouchPhase::Began) return;
    Vec2 touch = in.getTouch(0).position;
    Ray ray = uiCamera.screenPointToRay({touch.x, touch.y, 0});
    auto hit = physics2d::raycast(world, ray.origin, ray.direction);
    log::info(fmt::format("({:.1f}, {:.1f}) {}", touch.x, touch.y,
                          hit ? hit->collider->object().name() : std::string("no hit")));
    if (!hit) return;
    SceneObject& obj = hit->collider->object();
    log::info("Touched " + obj.name());
    if (auto* button = obj.getComponent<SimpleButton>()) button->OnTouch();
}

void SimpleButton::fields(FieldList& f) {
    f("onMouseDown", onMouseDown);
    f("selectable", selectable);
    f("isSelected", isSelected);
    f("selectedState", selectedState);
    f("value", value);
    f("valueString", valueString);
}

void SimpleButton::operations(OperationList& ops) {
    ops("OnTouch", [this] { OnTouch(); });
    ops("UpdateState", [this] { UpdateState(); });
}

void SimpleButton::onBegin() {
    if (selectable && selectedState) selectedState->object().setActive(isSelected);
}

void SimpleButton::OnTouch() {
    // A press that lies over the UI is dropped before any state changes, so listeners and the
    // click sound are skipped too.
    if (GameManager* gm = GameManager::Instance(); gm && gm->isMousePositionOverUI()) return;
    if (selectable) isSelected = !isSelected;
    UpdateState();
    onMouseDown.invoke();
    if (SoundManger* s = SoundManger::Instance()) s->PlayClick();
}

void SimpleButton::UpdateState() {
    if (selectedState) selectedState->object().setActive(isSelected);
}

void MultiButtonsMenu::fields(FieldList& f) {
    f("value", value);
    f("buttons", buttons);
    f("allowUnselect", allowUnselect);
    f("valueString", valueString);
}

void MultiButtonsMenu::onBegin() {
    for (auto& ref : buttons) {
        SimpleButton* b = ref.get();
        if (!b) continue;
        Ref<SimpleButton> held(*b);
        // The listener checks its reference when it fires, so a button that is gone by then is
        // ignored.
        b->onMouseDown.add(*this, [this, held] {
            if (SimpleButton* button = held.get()) OnSelection(*button);
        });
        if (b->isSelected) value = b->value;
    }
}

void MultiButtonsMenu::OnSelection(SimpleButton& b) {
    log::info(b.object().name() + " (SimpleButton)");
    for (auto& ref : buttons) {
        SimpleButton* other = ref.get();
        // With allowUnselect the touched button keeps the state OnTouch gave it, so a second touch
        // clears it. Without it, the flip to false is undone below and the button stays selected.
        if (!other || (allowUnselect && other == &b)) continue;
        other->isSelected = false;
        other->UpdateState();
    }
    if (!allowUnselect) b.isSelected = true;
    b.UpdateState();
    value = b.value;
    valueString = b.valueString;
}

}  // namespace yoink
