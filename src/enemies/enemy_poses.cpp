/*
 * Builds poses purely from the arguments: run, punch and fall each fill a fresh Pose from sines of
 * phase or time, and aimArm and shieldArm then overwrite one arm of a pose already built. The
 * overlays replace turns and do not blend, so they must come after the base pose. A bone left
 * unset keeps the identity turn.
 */
#include "enemies/enemy_poses.h"

#include <algorithm>
#include <cmath>

namespace yoink::enemy_pose {

namespace {
constexpr float kTau = 6.2831853f;
Quat rx(float deg) { return angleAxis(deg, vec3::right); }
Quat ry(float deg) { return angleAxis(deg, vec3::up); }
Quat rz(float deg) { return angleAxis(deg, vec3::forward); }
}  // namespace

Pose run(float phase, float amount, float clock) {
    Pose p;
    const float a = std::clamp(amount, 0.0f, 1.0f);
    const float s = std::sin(phase), c = std::cos(phase);
    const float breathe = std::sin(clock * 2.2f);
    // The body bobs twice per stride, once for each leg: at amount 1 the lift runs from -0.075 to
    // 0.015.
    p.lift = {0, a * 0.045f * std::cos(2 * phase) - a * 0.03f, 0};
    p.turn[Pelvis] = ry(a * 8 * s);
    p.turn[Torso] = rx(-a * 14 + (1 - a) * 1.5f * breathe) * ry(-a * 14 * s);
    p.turn[Head] = rx(a * 10);
    auto leg = [&](Bone upper, Bone lower, float sn, float cs) {
        p.turn[upper] = rx(a * 42 * sn);
        // At amount 1 the knee moves between -18 and -80 degrees; max adds the extra bend only
        // while cs is negative.
        p.turn[lower] = rx(-a * (18 + 62 * std::max(0.0f, -cs)));
    };
    // Negating both sine and cosine is a shift of half a cycle, which keeps the legs opposite.
    leg(UpperLegL, LowerLegL, s, c);
    leg(UpperLegR, LowerLegR, -s, -c);
    auto arm = [&](Bone upper, Bone lower, float sn, float side) {
        // The minus sign swings each arm against the leg on its own side; side mirrors the outward
        // spread.
        p.turn[upper] = rx(-a * 48 * sn) * rz(side * (4 + (1 - a) * 2 * breathe));
        p.turn[lower] = rx(15 + a * 70);
    };
    arm(UpperArmL, LowerArmL, s, 1);
    arm(UpperArmR, LowerArmR, -s, -1);
    return p;
}

Pose punch(float t) {
    Pose p;
    // One left-right cycle takes 0.6 s. At t = 0.15, w is 1: the left arm is raised to 90 degrees
    // with its elbow at 5, while the right stays at 55 and 115.
    const float w = std::sin(kTau * t / 0.6f);
    const float eL = std::max(0.0f, w), eR = std::max(0.0f, -w);
    p.lift = {0, -0.06f, 0};
    p.turn[Torso] = rx(-10) * ry(18 * (eR - eL));
    p.turn[Head] = rx(8);
    p.turn[UpperArmL] = rx(55 + 35 * eL) * rz(-12);
    p.turn[LowerArmL] = rx(110 * (1 - eL) + 5);
    p.turn[UpperArmR] = rx(55 + 35 * eR) * rz(12);
    p.turn[LowerArmR] = rx(110 * (1 - eR) + 5);
    p.turn[UpperLegL] = rx(22);
    p.turn[LowerLegL] = rx(-30);
    p.turn[UpperLegR] = rx(-12);
    p.turn[LowerLegR] = rx(-22);
    return p;
}

Pose fall(float t) {
    Pose p;
    const float k = std::sin(t * 9), m = std::sin(t * 7 + 1);
    p.turn[Torso] = rx(12);
    p.turn[Head] = rx(-10 + 6 * m);
    p.turn[UpperArmL] = rz(115 + 18 * k);
    p.turn[LowerArmL] = rx(35 + 20 * m);
    p.turn[UpperArmR] = rz(-115 + 18 * m);
    p.turn[LowerArmR] = rx(35 - 20 * k);
    p.turn[UpperLegL] = rx(35 * k + 10);
    p.turn[LowerLegL] = rx(-45 - 15 * m);
    p.turn[UpperLegR] = rx(-35 * k + 10);
    p.turn[LowerLegR] = rx(-45 + 15 * m);
    return p;
}

void aimArm(Pose& p) {
    p.turn[UpperArmR] = rx(88) * rz(12);
    p.turn[LowerArmR] = rx(4);
}

void shieldArm(Pose& p) {
    // The shield holder on the forearm is turned to face the shield forward in exactly this pose.
    p.turn[UpperArmL] = rx(55) * rz(-25);
    p.turn[LowerArmL] = rx(70);
}

}  // namespace yoink::enemy_pose
