#pragma once
// The enemy's pose driver: reads the Animator beside it (the enemy_anim parameters, which it
// declares when it begins) and moves the eleven limb bones by forward kinematics about their
// joints. The bones must be children of this object; a bone's pivot is its joint's anchor (the
// pelvis turns about itself). Nothing moves until the first physics step after begin, so the
// ragdoll's joints are built in the rest pose, and nothing moves once the Animator is disabled
// (the ragdoll has taken over).
#include <array>

#include "enemies/enemy_poses.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace yoink {

// The enemy animator's parameters: Enemy writes them, EnemyPoseDriver reads them.
namespace enemy_anim {
inline constexpr std::string_view kRunSpeed = "RunSpeed";  // stride speed, 1 a run, 0 standing
inline constexpr std::string_view kOffset = "Offset";      // 0..1: where in the stride it begins
inline constexpr std::string_view kShield = "Shield";      // the shield arm is up
inline constexpr std::string_view kGun = "Gun";            // triggers: aim, punch, run, fall
inline constexpr std::string_view kPunch = "Punch";
inline constexpr std::string_view kRunning = "Running";
inline constexpr std::string_view kFalling = "Falling";

using Type = AnimatorParameter::Type;
inline constexpr AnimatorParameter kParameters[] = {
    {kRunSpeed, Type::Float}, {kOffset, Type::Float},    {kShield, Type::Bool},     {kGun, Type::Trigger},
    {kPunch, Type::Trigger},  {kRunning, Type::Trigger}, {kFalling, Type::Trigger},
};
}  // namespace enemy_anim

class EnemyPoseDriver : public Component {
    YOINK_COMPONENT(EnemyPoseDriver)
public:
    enum class State { Run, Punch, Fall };

    Ref<Transform> pelvis, torso, head, upperArmL, lowerArmL, upperArmR, lowerArmR, upperLegL, lowerLegL, upperLegR,
        lowerLegR;
    float strideRate = 1.5f;  // stride cycles per second at kRunSpeed 1
    float blendSpeed = 12;    // per second: how fast a bone closes the gap to its pose

    void fields(FieldList& f) override;

    State state() const { return state_; }
    bool aiming() const { return aiming_; }

protected:
    void onBegin() override;
    void onStep() override { stepped_ = true; }
    void onFrame() override;

private:
    struct Bone {
        Ref<Transform> t;
        Vec3 restPosition{0, 0, 0};
        Quat restRotation{1, 0, 0, 0};
        Vec3 pivot{0, 0, 0};  // rig space, rest pose
    };
    void readTriggers(Animator& a);
    enemy_pose::Pose target(const Animator& a) const;
    void apply();

    Ref<Animator> animator;
    std::array<Bone, enemy_pose::kBones> bones_;
    enemy_pose::Pose current_;
    State state_ = State::Run;
    bool aiming_ = false;
    bool stepped_ = false;
    float phase_ = 0, clock_ = 0, stateTime_ = 0;
};

}  // namespace yoink
