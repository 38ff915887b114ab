#include "enemies/enemy_health_bar.h"

#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace yoink {

void EnemyHealthBar::onBegin() {
    if (!enemy) return;
    targetRenderer = enemy->characterMesh;
    totalHitPoints = enemy->hitPoints;
}

void EnemyHealthBar::onFrame() {
    if (!enemy) {
        world().destroy(object());
        return;
    }
    float above = targetRenderer ? glm::length(targetRenderer->bounds().extents()) : 1.0f;
    transform().setPosition(enemy->transform().position() + vec3::up * above);
    // A bar made for an enemy that began with no hit points shows empty rather than dividing by 0.
    float share = totalHitPoints > 0 ? float(enemy->hitPoints) / float(totalHitPoints) : 0.0f;
    if (overRect) overRect->setLocalScale({share, 1, 1});
    if (enemy->hitPoints <= 0) world().destroy(object());
}

}  // namespace yoink
