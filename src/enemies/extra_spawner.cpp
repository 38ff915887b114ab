/*
 * Polls on a timer: onBegin sets the first check one checkRate ahead, and onFrame counts, makes at
 * most one object and sets the next check.
 */
#include "enemies/extra_spawner.h"

#include "engine/core/world.h"
#include "game/tags_layers.h"

namespace yoink {

void ExtraSpawner::onBegin() { nextCheck = world().time().time() + checkRate; }

void ExtraSpawner::onFrame() {
    const float now = world().time().time();
    if (now <= nextCheck) return;
    const int grabbable = static_cast<int>(world().findAllWithTag(tags::kCanGrab).size());
    if (grabbable <= minGrabbable && !toSpawnTemplates.empty()) {
        Random& r = world().random();
        // The empty test above guarantees a valid index exists; the draw relies on range leaving
        // out its upper bound.
        const Ref<SceneObject>& pick = toSpawnTemplates[std::size_t(r.range(0, int(toSpawnTemplates.size())))];
        if (pick) {
            SceneObject& o = world().instantiate(*pick);
            // A small sideways scatter keeps successive drops from landing on exactly the same
            // spot.
            o.transform().setPosition(transform().position() + Vec3{r.range(-0.1f, 0.1f), 0, r.range(-0.1f, 0.1f)});
        }
    }
    nextCheck = now + checkRate;
}

}  // namespace yoink
