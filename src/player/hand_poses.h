#pragma once
// The hand's pose driver: reads the hand animator's pose bools (hand_anim, declared when it
// begins) each frame and eases the finger and thumb bones toward that pose. Several bools may be
// on at once (the pointer sets some and never clears others): ThumbUp wins over OK, OK over
// Point, Point over Idle; none on is Idle.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace yoink {

// The hand animator's parameters, all bools: GravityGunPointer writes them, HandPoses reads them
// (all but Idle, which is what none on means).
namespace hand_anim {
inline constexpr std::string_view kIdle = "Idle";
inline constexpr std::string_view kPoint = "Point";
inline constexpr std::string_view kOK = "OK";
inline constexpr std::string_view kThumbUp = "ThumbUp";

using Type = AnimatorParameter::Type;
inline constexpr AnimatorParameter kParameters[] = {
    {kIdle, Type::Bool}, {kPoint, Type::Bool}, {kOK, Type::Bool}, {kThumbUp, Type::Bool}};
}  // namespace hand_anim

enum class HandPose { Idle, Point, ThumbUp, OK };

class HandPoses : public Component {
    YOINK_COMPONENT(HandPoses)
public:
    // Bones from the knuckle out (two each; a missing one is skipped). Their local rotations
    // are what the poses set.
    std::vector<Ref<Transform>> thumb, index, middle, ring, pinky;
    float blendSpeed = 12;  // per second: how fast a bone closes the gap to its pose

    void fields(FieldList& f) override {
        f("thumb", thumb);
        f("index", index);
        f("middle", middle);
        f("ring", ring);
        f("pinky", pinky);
        f("blendSpeed", blendSpeed);
    }

    HandPose pose() const { return pose_; }
    // Puts every bone at `p` at once (the rig starts posed, not easing in from its data).
    void snapTo(HandPose p);

protected:
    void onBegin() override;
    void onFrame() override;

private:
    HandPose wanted() const;
    void apply(HandPose p, float t);

    Ref<Animator> animator;
    HandPose pose_ = HandPose::Idle;
};

}  // namespace yoink
