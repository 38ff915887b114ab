#pragma once
// The arrow over the first thing to grab in the early levels. It follows its target and goes
// for good once the target is held, dead or gone.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

class Grabbable;
class Collider;
class Enemy;

class TutorialArrow : public Component {
    YOINK_COMPONENT(TutorialArrow)
public:
    Ref<Grabbable> target;
    Ref<Collider> targetCollider;
    Vec3 offset{0, 0, 0};
    Ref<Enemy> enemy;

    void fields(FieldList& f) override;

    // Half the size of the collider's world box along each axis (zero without a collider).
    static Vec3 boundsExtents(const Collider* collider);

protected:
    void onBegin() override;
    void onFrame() override;
};

}  // namespace yoink
