/*
 * Keeps an arrow above a grabbable target, at a height taken from the target's collider, and
 * destroys the arrow's own object when it is no longer needed.
 */
#include "ui/tutorial_arrow.h"

#include <glm/glm.hpp>

#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/game_manager.h"
#include "player/grabbable.h"

namespace yoink {

void TutorialArrow::fields(FieldList& f) {
    f("target", target);
    f("offset", offset);
}

// Scales the collider's local half sizes by the absolute world scale, so mirrored objects give
// positive values. A capsule of radius 0.5 and height 2 along y gives {0.5, 1, 0.5} at scale 1.
Vec3 TutorialArrow::boundsExtents(const Collider* c) {
    if (!c) return {0, 0, 0};
    Vec3 s = glm::abs(c->transform().lossyScale());
    if (auto* box = dynamic_cast<const BoxCollider*>(c)) return box->size() * 0.5f * s;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(c))
        return Vec3(sphere->radius()) * glm::max(s.x, glm::max(s.y, s.z));
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
        Vec3 e(capsule->radius());
        e[static_cast<int>(capsule->direction())] = capsule->height() * 0.5f;
        return e * s;
    }
    return {0, 0, 0};
}

void TutorialArrow::onBegin() {
    if (target) {
        Collider* c = target->getComponent<Collider>();
        if (!c) c = target->object().getComponentInChildren<Collider>();
        if (c) targetCollider = Ref<Collider>(*c);
    }
    GameManager* gm = GameManager::Instance();
    // Level indices 0 to 5 keep the arrow.
    if (gm && gm->levelIndex() > 5) {
        log::warn("Tutorial arrow not shown because level index over 5");
        world().destroy(object());
        return;
    }
    if (target)
        if (Enemy* e = target->getComponent<Enemy>()) enemy = Ref<Enemy>(*e);
}

void TutorialArrow::onFrame() {
    if (!target) {
        world().destroy(object());
        return;
    }
    const Vec3 up{0, 1, 0};
    // The length of the half sizes is half the box diagonal: {0.5, 1, 0.5} gives about 1.22, which
    // puts the arrow about 1.87 above the target before offset.
    float lift = glm::length(boundsExtents(targetCollider.get()));
    transform().setPosition(target->transform().position() + up * lift + up * 0.65f + offset);
    if ((enemy && !enemy->isAlive) || target->isGrabbed) world().destroy(object());
}

}  // namespace yoink
