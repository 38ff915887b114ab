/*
 * Two launchers share one timing scheme: nextShotTime stays -1 until the first frame of play, is
 * then set ahead of the clock, and each launch moves it on by shootInterval. ObjectShooter gives
 * its copy one impulse and leaves the rest to physics. ObjectShooterPath freezes the copy's body
 * and moves it by a tween until the freeze is cleared.
 */
#include "enemies/object_shooter.h"

#include "enemies/trajectory_simulation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/tweens.h"
#include "game/game_manager.h"

namespace yoink {

namespace {
// No game manager counts as not playing, so the launchers stay idle.
bool playing() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->currentState() == GameState::Playing;
}
}  // namespace

void restartEffect(const Ref<SceneObject>& fx) {
    if (!fx) return;
    fx->setActive(false);
    fx->setActive(true);
}

void ObjectShooter::fields(FieldList& f) {
    f("objectTemplate", objectTemplate);
    f("force", force);
    f("shootInterval", shootInterval);
    f("ShootFX", ShootFX);
}

void ObjectShooter::onBegin() { trajectory = Ref<TrajectorySimulation>(getComponent<TrajectorySimulation>()); }

void ObjectShooter::onFrame() {
    if (!playing()) return;
    const float now = world().time().time();
    // The first wait starts with play, not with loading: if play is first seen at 20 with an
    // interval of 1, the shot comes after 21.
    if (nextShotTime == -1) nextShotTime = now + shootInterval;
    if (now > nextShotTime) Launch();
}

// A call from outside also restarts the interval. The effect plays even when no template is set.
void ObjectShooter::Launch() {
    if (objectTemplate) {
        SceneObject& o = world().instantiate(*objectTemplate, transform().position(), world().random().rotation());
        // A template without a body is placed but not launched.
        if (auto* rb = o.getComponent<Rigidbody>()) rb->addForce(impulse(), ForceMode::Impulse);
    }
    restartEffect(ShootFX);
    nextShotTime = world().time().time() + shootInterval;
}

void ObjectShooterPath::fields(FieldList& f) {
    f("objectTemplate", objectTemplate);
    f("shootInterval", shootInterval);
    f("initialDelay", initialDelay);
    f("maxObjects", maxObjects);
    f("ShootFX", ShootFX);
}

void ObjectShooterPath::onBegin() {
    path = Ref<TweenPath>(getComponent<TweenPath>());
    if (!path) log::errorf("[SHOOTER] '{}' has no TweenPath; it launches nothing", object().name());
}

void ObjectShooterPath::onFrame() {
    if (!playing()) return;
    const float now = world().time().time();
    // Only the first launch uses initialDelay. Even at 0 it comes a frame later, because the test
    // below is strict.
    if (nextShotTime == -1) nextShotTime = now + initialDelay;
    if (now > nextShotTime) launch();
}

void ObjectShooterPath::launch() {
    // maxObjects limits launches in total, not copies still present, since count never goes down.
    if (maxObjects != -1 && count >= maxObjects) return;  // spent; checked again every frame
    if (!path || !objectTemplate) return;
    SceneObject& o = world().instantiate(*objectTemplate, transform().position(), world().random().rotation());
    Ref<Rigidbody> rb(o.getComponent<Rigidbody>());
    // The freeze keeps physics from pulling the copy off the path, and it is also the mark the
    // tween's callback checks to see whether the object was taken.
    if (rb) rb->setConstraints(freeze::kAll);
    PathOptions opts;
    opts.type = SplinePath::Type::CatmullRom;
    opts.subdivisions = 10;
    opts.speedBased = true;  // the path's duration is its speed
    // The callback holds references and tests them before use, as the copy may be destroyed in
    // mid-flight.
    Ref<Transform> moved(o.transform());
    Tween t = tween::path(o.transform(), path->waypoints, path->duration, opts).ease(path->ease);
    // The hand grabbing it clears the freeze: from then on physics and the hand own it.
    t.onUpdate([rb, moved, w = &world()] {
        if (rb && rb->constraints() == freeze::kNone && moved) Tweens::of(*w).kill(*moved);
    });
    restartEffect(ShootFX);
    ++count;
    nextShotTime = world().time().time() + shootInterval;
}

}  // namespace yoink
