/*
 * Grabbable keeps one outline for two uses, restyling it whenever a hold or a hover switches it
 * on, with isGrabbed deciding which of them owns it. OnGrab and OnRelease bracket a hold, while
 * the frame and contact callbacks handle falling and hard knocks. Shield adds its detachment from
 * the carrier before the common grab work.
 */
#include "player/grabbable.h"

#include "engine/app/application.h"
#include "engine/core/contact.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/outline.h"
#include "game/game_manager.h"
#include "game/tags_layers.h"

namespace yoink {

namespace {
// Held: thick and golden. Hovered: thin and white, so the two never read as one.
void styleOutline(Outline& o, bool held) {
    o.outlineColor = held ? Color{9.932f, 8.684f, 3.952f, 1} : Color{1, 1, 1, 0.9f};
    o.outlineWidth = held ? 6.0f : 3.0f;
}
}  // namespace

void Grabbable::onCreate() {
    Outline* o = getComponent<Outline>();
    if (!o) o = &object().addComponent<Outline>();
    outline = Ref<Outline>(*o);
    o->mode = OutlineMode::OutlineAll;
    styleOutline(*o, true);
    o->setEnabled(false);
    if (startAsleep)
        if (auto* body = getComponent<Rigidbody>()) body->sleep();
}

// Falling has two stages: at y = -5 the object has lost its tag, so the hand's ray no longer takes
// it, yet it still exists; below -20 it is destroyed.
void Grabbable::onFrame() {
    float y = transform().position().y;
    if (object().compareTag(tags::kCanGrab) && y < -2) object().setTag(std::string(tags::kUntagged));
    if (y < -20) world().destroy(object());
}

void Grabbable::onContact(const Contact& contact) {
    // The string must match the name registered in operations().
    if (glm::length(contact.relativeVelocity) > 10) invoke("smallHaptic", 0.1f);
}

void Grabbable::smallHaptic() {
    if (app::platform() == "Android") return;
    if (GameManager* gm = GameManager::Instance()) gm->Haptic(HapticKind::LightImpact);
}

void Grabbable::OnGrab() {
    isGrabbed = true;
    if (outline) {
        styleOutline(*outline, true);
        outline->setEnabled(true);
    }
    // Just a fully frozen body is freed; partial constraints survive the grab.
    if (auto* body = getComponent<Rigidbody>(); body && body->constraints() == freeze::kAll)
        body->setConstraints(freeze::kNone);
    grabbedTime = world().time().time();
}

void Grabbable::OnRelease() {
    isGrabbed = false;
    if (outline) outline->setEnabled(false);
}

void Grabbable::Hover(bool on) {
    // Without the isGrabbed test, a hover ending during a hold would switch off the held outline.
    if (!outline || isGrabbed) return;
    if (on) styleOutline(*outline, false);
    outline->setEnabled(on);
}

void Shield::OnGrab() {
    if (auto* body = getComponent<Rigidbody>()) body->setKinematic(false);
    transform().setParent(nullptr, true);
    if (enemy) enemy->LooseShield();
    Grabbable::OnGrab();
}

}  // namespace yoink
