#include "level/level.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_manager.h"
#include "game/tags_layers.h"
#include "level/level_foe.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"

namespace yoink {

void Level::fields(FieldList& f) {
    f("LevelName", LevelName);
    f("totalEnemies", totalEnemies);
    f("killedEnemies", killedEnemies);
    f("aliveEnemiesLastCount", aliveEnemiesLastCount);
    f("nextExtraCountTime", nextExtraCountTime);
    f("coinsValue", coinsValue);
    f("theme", theme);
}

void Level::operations(OperationList& ops) {
    ops("CountAllEnemiesDeadOrAlive", [this] { CountAllEnemiesDeadOrAlive(); });
}

void Level::countKill() {
    ++killedEnemies;
    log::info(fmt::format("[Level] {} / {} Enemies killed.", killedEnemies, totalEnemies));
    // The kill that wins the level plays out slowly.
    if (killedEnemies == totalEnemies)
        if (GameManager* gm = GameManager::Instance()) gm->ShortSlowMo();
}

// The win screen comes up the frame after the last kill, so the slow motion a player sees is the
// one that starts when the last enemy is thrown: its flight plays out slowly.
void Level::watchThrows() {
    GameManager* gm = GameManager::Instance();
    GravityGunPointer* pointer = gm && gm->player ? gm->player->gravityGun.get() : nullptr;
    if (!pointer) return;
    watchingThrows_ = true;
    pointer->OnThrow.add(*this, [this, pointer] {
        if (SceneObject* o = pointer->thrown.get()) thrown(*o);
    });
}

void Level::thrown(SceneObject& o) {
    if (killedEnemies + 1 != totalEnemies || !o.isDescendantOf(object())) return;
    for (LevelFoe* foe : o.getComponents<LevelFoe>())
        if (foe->foeAlive()) {
            if (GameManager* gm = GameManager::Instance()) gm->ShortSlowMo();
            return;
        }
}

void Level::onCreate() {
    for (LevelFoe* foe : object().getComponentsInChildren<LevelFoe>()) {
        foe->foeDied().add(*this, [this] { countKill(); });
        totalEnemies += std::max(foe->foeCount(), 0);  // a negative count would win the level early
    }
    // Replaces any value the field held before, so the reward starts at 150.
    coinsValue = 150;
    log::info(fmt::format("LEVEL LOADED WITH {} ENEMIES AND COINVALUE {}", totalEnemies, coinsValue));
    // The first recount comes once 5 seconds have passed, later ones 3 seconds apart: a level
    // created at 10 recounts just after 15, then just after 18.
    nextExtraCountTime = world().time().time() + 5;
    CountAllEnemiesDeadOrAlive();
}

int Level::CountAllEnemiesDeadOrAlive() {
    // From the world's live list of foes rather than a walk of the whole level tree: this runs
    // every few seconds in play, and only the count matters, not the order.
    int alive = 0;
    if (!object().activeInHierarchy()) return aliveEnemiesLastCount = 0;
    for (LevelFoe* foe : world().findObjectsOfType<LevelFoe>()) {
        // LevelFoe is not itself a Component, so this cast is the way to its object; a foe that is
        // no Component is left out.
        const auto* c = dynamic_cast<const Component*>(foe);
        // The world's list also holds foes outside this level, hence the descendant test.
        if (c && c->object().isDescendantOf(object()) && foe->foeAlive()) ++alive;
    }
    aliveEnemiesLastCount = alive;
    return alive;
}

void Level::setGroundColor(Color color) {
    log::warn("[LUNA] GROUND COLOR MATERIAL CHANGE WITHOUT CACHE, DO NOT DO THIS ON THE APP STORE VERSION!");
    for (SceneObject* o : world().findAllWithTag(tags::kGround))
        if (auto* r = o->getComponent<Renderer>()) r->setColor(color);
}

void Level::setEnemyColor(Color color) {
    log::warn("[LUNA] ENEMY COLOR MATERIAL CHANGE WITHOUT CACHE, DO NOT DO THIS ON THE APP STORE VERSION!");
    // Spawners return no body and are passed over.
    for (LevelFoe* foe : object().getComponentsInChildren<LevelFoe>())
        if (SceneObject* body = foe->foeBody())
            if (auto* r = body->getComponentInChildren<SkinnedMeshRenderer>()) r->setColor(color);
}

void Level::onFrame() {
    if (!watchingThrows_) watchThrows();
    float now = world().time().time();
    if (now <= nextExtraCountTime) return;
    if (CountAllEnemiesDeadOrAlive() == 0) killedEnemies = totalEnemies;
    nextExtraCountTime = now + 3;
}

}  // namespace yoink
