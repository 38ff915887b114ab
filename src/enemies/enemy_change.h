#pragma once
// Changes the running speed of the enemy on the same object once `delay` seconds of play have
// passed (counted from its first playing frame), then switches itself off.
#include "engine/core/component.h"

namespace yoink {

class Enemy;

class EnemyChange : public Component {
    YOINK_COMPONENT(EnemyChange)
public:
    float delay = 5;
    float runSpeed = 1;

    void fields(FieldList& f) override {
        f("delay", delay);
        f("runSpeed", runSpeed);
    }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    Ref<Enemy> enemy;
    float startTime = -1;
};

}  // namespace yoink
