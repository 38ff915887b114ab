#pragma once
// The bar over an enemy with more than one hit point: it floats just above the enemy's body
// mesh and its fill (overRect's local x scale) shows the share of hit points left. It goes
// when the enemy does or when the hit points run out.
#include "engine/core/component.h"

namespace yoink {

class Enemy;
class Renderer;

class EnemyHealthBar : public Component {
    YOINK_COMPONENT(EnemyHealthBar)
public:
    Ref<Enemy> enemy;
    Ref<Transform> overRect;

    void fields(FieldList& f) override {
        f("enemy", enemy);
        f("overRect", overRect);
    }
    int total() const { return totalHitPoints; }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    Ref<Renderer> targetRenderer;
    int totalHitPoints = 0;
};

}  // namespace yoink
