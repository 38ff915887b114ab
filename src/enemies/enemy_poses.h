#pragma once
// The enemy's procedural poses: for each of the eleven bones a rotation about its joint, in
// the rig's space (the enemy faces -z, its left is +x; a positive turn about x swings a
// hanging limb forward), plus a lift of the whole body.
#include <array>

#include "engine/core/math.h"

namespace yoink::enemy_pose {

enum Bone {
    Pelvis,
    Torso,
    Head,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    UpperLegL,
    LowerLegL,
    UpperLegR,
    LowerLegR,
    kBones
};

// Each bone's parent in the chain (-1 for the pelvis).
inline constexpr std::array<int, kBones> kParent{-1,        Pelvis, Torso,     Torso,  UpperArmL, Torso,
                                                 UpperArmR, Pelvis, UpperLegL, Pelvis, UpperLegR};

struct Pose {
    std::array<Quat, kBones> turn;  // about the bone's joint, relative to its parent
    Vec3 lift{0, 0, 0};             // of the pelvis, in rig space
    Pose() { turn.fill(identityQuat()); }
};

// Standing (amount 0) to running flat out (amount 1); `phase` in radians runs the stride,
// `clock` in seconds the idle sway.
Pose run(float phase, float amount, float clock);
// Alternating jabs; `t` seconds since the punching began.
Pose punch(float t);
// Flailing in the air; `t` seconds since the fall began.
Pose fall(float t);
// Right arm held out forward, for the gun.
void aimArm(Pose& pose);
// Left arm bent across the chest, for the shield.
void shieldArm(Pose& pose);

}  // namespace yoink::enemy_pose
