#include "player/hand_poses.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace yoink {

namespace {

// Local Euler angles (degrees) per bone: knuckle then tip. +x curls a finger toward the palm;
// the thumb's base also swings about y (toward -x, away from the index) and rolls about z.
struct FingerPose {
    Vec3 base, tip;
};
struct PoseTable {
    FingerPose thumb, index, middle, ring, pinky;
};

constexpr PoseTable kIdle{
    {{8, -38, 0}, {10, 0, 0}}, {{10, -3, 0}, {14, 0, 0}}, {{14, 0, 0}, {18, 0, 0}},
    {{18, 3, 0}, {22, 0, 0}},  {{22, 7, 0}, {26, 0, 0}},
};
constexpr PoseTable kPoint{
    {{35, -12, 0}, {35, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},    {{88, 0, 0}, {100, 0, 0}},
    {{90, 0, 0}, {100, 0, 0}},  {{92, 0, 0}, {100, 0, 0}},
};
constexpr PoseTable kThumbUp{
    {{0, -88, 0}, {-5, 0, 0}}, {{88, 0, 0}, {100, 0, 0}}, {{90, 0, 0}, {100, 0, 0}},
    {{92, 0, 0}, {100, 0, 0}}, {{94, 0, 0}, {100, 0, 0}},
};
// The index tip meets the thumb tip in a ring; the other three stand fanned out.
constexpr PoseTable kOK{
    {{40, -30, 0}, {30, 0, 0}}, {{55, 2, 0}, {70, 0, 0}}, {{4, 2, 0}, {4, 0, 0}},
    {{4, 6, 0}, {4, 0, 0}},     {{4, 12, 0}, {4, 0, 0}},
};

const PoseTable& tableOf(HandPose p) {
    switch (p) {
        case HandPose::Point: return kPoint;
        case HandPose::ThumbUp: return kThumbUp;
        case HandPose::OK: return kOK;
        case HandPose::Idle: break;
    }
    return kIdle;
}

void ease(const std::vector<Ref<Transform>>& bones, const FingerPose& pose, float t) {
    const Vec3 angles[2] = {pose.base, pose.tip};
    for (std::size_t i = 0; i < bones.size() && i < 2; ++i) {
        Transform* b = bones[i].get();
        if (!b) continue;
        Quat goal = eulerToQuat(angles[i]);
        b->setLocalRotation(t >= 1 ? goal : glm::slerp(b->localRotation(), goal, t));
    }
}

}  // namespace

void HandPoses::onBegin() {
    animator = Ref<Animator>(getComponent<Animator>());
    if (animator) animator->declare(hand_anim::kParameters);
    pose_ = wanted();
    snapTo(pose_);
}

HandPose HandPoses::wanted() const {
    const Animator* a = animator.get();
    if (!a) return HandPose::Idle;
    if (a->GetBool(hand_anim::kThumbUp)) return HandPose::ThumbUp;
    if (a->GetBool(hand_anim::kOK)) return HandPose::OK;
    if (a->GetBool(hand_anim::kPoint)) return HandPose::Point;
    return HandPose::Idle;
}

void HandPoses::apply(HandPose p, float t) {
    const PoseTable& table = tableOf(p);
    ease(thumb, table.thumb, t);
    ease(index, table.index, t);
    ease(middle, table.middle, t);
    ease(ring, table.ring, t);
    ease(pinky, table.pinky, t);
}

void HandPoses::snapTo(HandPose p) {
    pose_ = p;
    apply(p, 1);
}

void HandPoses::onFrame() {
    const Animator* a = animator.get();
    // A disabled controller holds the hand as it is.
    if (a && !a->enabled()) return;
    pose_ = wanted();
    const float dt = world().time().deltaTime() * (a ? a->speed : 1.0f);
    // Frame-rate independent approach: the same share of the gap closes per second.
    apply(pose_, 1 - std::exp(-blendSpeed * dt));
}

}  // namespace yoink
