#pragma once
// Presses of the primary pointer on 3D colliders: each frame a press began, the main camera's
// ray picks a collider and its body object's components get onPointerDown.
#include "engine/core/world.h"

namespace yoink {

class PointerPressDispatch final : public Subsystem {
public:
    void run(Phase phase, World& world) override;
};

}  // namespace yoink
