/*
 * Two camera components, one that turns towards a movable look target and one that trails an
 * object. Both record their starting positions in onBegin, so the targets should be set before it
 * runs.
 */
#pragma once
// Camera feel: a lean toward the finger while playing, and a smoothed follow.
#include "engine/core/component.h"

namespace yoink {

class SlightlyLookCamera : public Component {
    YOINK_COMPONENT(SlightlyLookCamera)
public:
    Ref<Transform> Target;
    Vec2 LookAroundFactor{0.5f, 0.5f};
    // Fractions of half the screen, measured from its centre: 0.5 on a 1080 pixel width is 270
    // pixels either way.
    Vec2 ScreenDeadZonePercent{0.5f, 0.5f};
    float SlerpSpeed = 1.2f;
    void fields(FieldList& f) override {
        f("Target", Target);
        f("LookAroundFactor", LookAroundFactor);
        f("ScreenDeadZonePercent", ScreenDeadZonePercent);
        f("SlerpSpeed", SlerpSpeed);
    }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    Vec3 startPosTarget{0, 0, 0};
};

class SimpleCameraFollow : public Component {
    YOINK_COMPONENT(SimpleCameraFollow)
public:
    Ref<Transform> target;
    float smooth = 0.3f;
    bool lockY = false;
    void fields(FieldList& f) override {
        f("target", target);
        f("smooth", smooth);
        f("lockY", lockY);
    }

protected:
    void onBegin() override;
    void onLateFrame() override;

private:
    Vec3 startOffset{0, 0, 0};
    // Carried by smoothDamp from one frame to the next; clearing it midway would break the smooth
    // motion.
    Vec3 velocity{0, 0, 0};
    Vec3 startPos{0, 0, 0};
};

}  // namespace yoink
