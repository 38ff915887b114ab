/*
 * Watches play for the things a new player has not met yet and explains each with one toast.
 * onBegin keeps the table rows the profile has not learned; onFrame, while the game is in its
 * playing state, takes the first kept row whose thing is in play, drops it, marks it learned and
 * shows its tip. The wait after each tip keeps two toasts apart.
 */
#include "ui/first_sight_tips.h"

#include "enemies/bullet.h"
#include "enemies/enemy.h"
#include "enemies/enemy_health_bar.h"
#include "enemies/enemy_spawner.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/progress.h"
#include "player/power_ups.h"
#include "services/native_ad_manger.h"
#include "services/tips.h"

namespace yoink {

namespace {

bool anyShield(const World& w) {
    for (Enemy* e : w.findObjectsOfType<Enemy>())
        if (e->isAlive && e->tearableShield()) return true;
    return false;
}

bool anySpawner(const World& w) {
    for (EnemySpawner* s : w.findObjectsOfType<EnemySpawner>())
        if (s->enabled()) return true;
    return false;
}

// Each tip with the test for the thing it speaks of being in play now.
struct FirstSight {
    const Tip& tip;
    bool (*inPlay)(const World&);
};
// Row order is priority: with a bullet and a bomb both in play, the bullet tip comes first.
// unseen_ holds indexes into this table.
const FirstSight kFirstSights[] = {
    {kTipBullets, [](const World& w) { return w.findObjectOfType<Bullet>() != nullptr; }},
    {kTipShields, anyShield},
    {kTipBrute, [](const World& w) { return w.findObjectOfType<EnemyHealthBar>() != nullptr; }},
    {kTipSpawner, anySpawner},
    {kTipBomb, [](const World& w) { return w.findObjectOfType<PlayerItemBomb>() != nullptr; }},
};
}  // namespace

void FirstSightTips::fields(FieldList& f) {
    f("spacing", spacing);
    f("place", place);
    f("hint", hint);
}

void FirstSightTips::onBegin() {
    for (std::size_t i = 0; i < std::size(kFirstSights); ++i)
        if (!Progress::learned(kFirstSights[i].tip.id)) unseen_.push_back(i);
}

void FirstSightTips::onFrame() {
    if (unseen_.empty()) return;
    GameManager* gm = GameManager::Instance();
    NativeAdManger* ads = NativeAdManger::Instance();
    if (!gm || !ads || gm->currentState() != GameState::Playing) return;
    if (hint && hint->activeInHierarchy()) return;
    const float now = world().time().time();
    if (now < nextTipTime_) return;
    for (auto it = unseen_.begin(); it != unseen_.end(); ++it) {
        const FirstSight& sight = kFirstSights[*it];
        if (!sight.inPlay(world())) continue;
        // The erase invalidates the iterator, hence the return below; sight refers to the constant
        // table, so it stays valid.
        unseen_.erase(it);
        Progress::markLearned(sight.tip.id);
        ads->PopTip(sight.tip, place.get());
        // With spacing 2.5, a tip at 10.0 holds the next back until 12.5.
        nextTipTime_ = now + spacing;
        return;
    }
}

}  // namespace yoink
