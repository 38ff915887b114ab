/*
 * Runs an object through being held and let go: the outline made in onCreate is switched on by
 * OnGrab and off by OnRelease. Each frame also checks for a fall, and hard contacts ask for a
 * haptic. A shield first frees itself from its carrier, then follows the same path.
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

void Grabbable::onCreate() {
    Outline* o = getComponent<Outline>();
    if (!o) o = &object().addComponent<Outline>();
    outline = Ref<Outline>(*o);
    o->mode = OutlineMode::OutlineAll;
    o->outlineColor = {9.932f, 8.684f, 3.952f, 1};
    o->outlineWidth = 6;
    o->setEnabled(false);
    if (startAsleep)
        if (auto* body = getComponent<Rigidbody>()) body->sleep();
}

void Grabbable::onFrame() {
    float y = transform().position().y;
    // Falling takes two steps: below -2 the object loses its grab tag, and below -20 it is
    // destroyed.
    if (object().compareTag(tags::kCanGrab) && y < -2) object().setTag(std::string(tags::kUntagged));
    if (y < -20) world().destroy(object());
}

void Grabbable::onContact(const Contact& contact) {
    // Called by name, so the text must match the one registered in operations().
    if (glm::length(contact.relativeVelocity) > 10) invoke("smallHaptic", 0.1f);
}

void Grabbable::smallHaptic() {
    if (app::platform() == "Android") return;
    if (GameManager* gm = GameManager::Instance()) gm->Haptic(HapticKind::LightImpact);
}

void Grabbable::OnGrab() {
    isGrabbed = true;
    if (outline) outline->setEnabled(true);
    // Only a fully frozen body is released; partial constraints stay as they were set.
    if (auto* body = getComponent<Rigidbody>(); body && body->constraints() == freeze::kAll)
        body->setConstraints(freeze::kNone);
    grabbedTime = world().time().time();
}

void Grabbable::OnRelease() {
    isGrabbed = false;
    if (outline) outline->setEnabled(false);
}

void Shield::OnGrab() {
    if (auto* body = getComponent<Rigidbody>()) body->setKinematic(false);
    transform().setParent(nullptr, true);
    // The link to the carrier is cut before the base marks the shield as grabbed.
    if (enemy) enemy->LooseShield();
    Grabbable::OnGrab();
}

}  // namespace yoink
