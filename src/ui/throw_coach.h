#pragma once
// The first lesson, on level 1 of a profile that has never thrown: the level's enemies wait
// while a finger over the first one shows the gesture (press, drag toward the camera, let go),
// over and over, until the player's first throw frees them and takes the finger away. All of
// them wait: a newcomer watching the finger must not be run down by the second.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

class CanvasGroup;
class Enemy;
class Image;
class RectTransform;

// Where the finger is in its loop: `drag` 0..1 of the way down, `lift` 0 pressed .. 1 up,
// `press` 0..1 the mark under the fingertip, `alpha` 0..1 the whole finger.
struct FingerPose {
    float drag = 0, lift = 1, press = 0, alpha = 0;
};

class ThrowCoach : public Component {
    YOINK_COMPONENT(ThrowCoach)
public:
    Ref<RectTransform> finger;   // its pivot is the fingertip; inactive until the lesson starts
    Ref<Image> pressMark;        // a ring under the fingertip while it presses
    Ref<CanvasGroup> fade;       // the finger's group
    Vec3 aimOffset{0, 0.3f, 0};  // from the enemy's position to the point the finger presses
    float dragLength = 150;      // canvas units, down the screen toward the hand
    float period = 2.4f;         // game seconds of one loop

    void fields(FieldList& f) override;

    // The pose at `u`, the fraction 0..1 of one loop.
    static FingerPose pose(float u);
    // The enemy the finger shows, while the lesson lasts.
    Enemy* waiting() const { return enemy_.get(); }

protected:
    void onEnable() override;
    void onFrame() override;

private:
    void release();
    void place(const FingerPose& p);

    Ref<Enemy> enemy_;
    std::vector<Ref<Enemy>> held_;  // the level's enemies, enemy_ first
    bool started_ = false;
    float loopStart_ = 0;
};

}  // namespace yoink
