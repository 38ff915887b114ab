#pragma once
// Level hazards that launch objects while the game plays. ObjectShooter throws a copy of its
// template up its own y axis every `shootInterval`; ObjectShooterPath sends copies along the
// TweenPath on its object, frozen to it until the hand grabs them (a grab clears the freeze
// and the object leaves the path at the tween's next update).
#include "engine/core/component.h"

namespace yoink {

class TrajectorySimulation;
class TweenPath;

class ObjectShooter : public Component {
    YOINK_COMPONENT(ObjectShooter)
public:
    Ref<SceneObject> objectTemplate;
    float force = 1.5f;
    float shootInterval = 1;
    Ref<SceneObject> ShootFX;

    void fields(FieldList& f) override;
    // Launches one object now.
    void Launch();
    // The impulse a launch gives.
    Vec3 impulse() const { return transform().up() * force; }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    float nextShotTime = -1;
    Ref<TrajectorySimulation> trajectory;
};

class ObjectShooterPath : public Component {
    YOINK_COMPONENT(ObjectShooterPath)
public:
    Ref<SceneObject> objectTemplate;
    float shootInterval = 1;
    float initialDelay = 0;
    int maxObjects = -1;  // -1: no limit
    Ref<SceneObject> ShootFX;

    void fields(FieldList& f) override;
    int launched() const { return count; }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    void launch();

    int count = 0;
    float nextShotTime = -1;
    Ref<TweenPath> path;
};

// Restarts an effect object: off, then on again.
void restartEffect(const Ref<SceneObject>& fx);

}  // namespace yoink
