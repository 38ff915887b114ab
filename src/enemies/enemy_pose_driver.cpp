/*
 * Turns the animator's parameters into bone positions every frame. Triggers choose a state, the
 * state and its clocks give a wanted pose, and the current pose eases towards it before being
 * written to the bones. Positions are always worked out from the rest pose recorded at begin, so
 * errors do not build up from frame to frame.
 */
#include "enemies/enemy_pose_driver.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/joint.h"

namespace yoink {

using namespace enemy_pose;
using namespace enemy_anim;

namespace {
constexpr float kTau = 6.2831853f;
}

void EnemyPoseDriver::fields(FieldList& f) {
    f("pelvis", pelvis);
    f("torso", torso);
    f("head", head);
    f("upperArmL", upperArmL);
    f("lowerArmL", lowerArmL);
    f("upperArmR", upperArmR);
    f("lowerArmR", lowerArmR);
    f("upperLegL", upperLegL);
    f("lowerLegL", lowerLegL);
    f("upperLegR", upperLegR);
    f("lowerLegR", lowerLegR);
    f("strideRate", strideRate);
    f("blendSpeed", blendSpeed);
}

void EnemyPoseDriver::onBegin() {
    animator = Ref<Animator>(getComponent<Animator>());
    if (animator) animator->declare(enemy_anim::kParameters);
    // Must follow the order of enemy_pose::Bone, because the index also selects the parent and the
    // turn.
    const std::array<Ref<Transform>*, kBones> refs{&pelvis,    &torso,     &head,      &upperArmL,
                                                   &lowerArmL, &upperArmR, &lowerArmR, &upperLegL,
                                                   &lowerLegL, &upperLegR, &lowerLegR};
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        Transform* t = refs[i]->get();
        if (!t) continue;
        // apply() writes rig-space results as local positions, which is right only for direct
        // children.
        if (t->parent() != &transform()) {
            log::errorf("[ENEMY POSE] '{}': bone '{}' is not a child of the rig; it stays still", object().name(),
                        t->object().name());
            continue;
        }
        b.t = Ref<Transform>(*t);
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.pivot = b.restPosition;
        // The anchor is in the bone's own scaled space: rest position (0, 1, 0), y scale 0.4 and
        // anchor (0, 0.5, 0) without rotation give a pivot at height 1.2.
        if (auto* j = t->object().getComponent<Joint>()) b.pivot += b.restRotation * (j->anchor * t->localScale());
    }
}

// Later checks win when several triggers are pending: Falling with Running ends in Run. Aiming is
// a separate flag, so it outlasts a punch or a fall and only Running clears it.
void EnemyPoseDriver::readTriggers(Animator& a) {
    auto enter = [&](State s) {
        state_ = s;
        stateTime_ = 0;
    };
    if (a.ConsumeTrigger(kFalling)) enter(State::Fall);
    if (a.ConsumeTrigger(kPunch)) enter(State::Punch);
    if (a.ConsumeTrigger(kRunning)) {
        enter(State::Run);
        aiming_ = false;
    }
    if (a.ConsumeTrigger(kGun)) aiming_ = true;
}

Pose EnemyPoseDriver::target(const Animator& a) const {
    Pose p;
    switch (state_) {
        case State::Run: p = run(phase_, a.GetFloat(kRunSpeed) * 1.4f, clock_); break;
        case State::Punch: p = punch(stateTime_); break;
        case State::Fall: p = fall(stateTime_); break;
    }
    // A falling enemy flails with both arms, so neither gun nor shield pose is laid over it.
    if (state_ != State::Fall) {
        if (aiming_) aimArm(p);
        if (a.GetBool(kShield)) shieldArm(p);
    }
    return p;
}

void EnemyPoseDriver::onFrame() {
    if (!animator || !animator->enabled() || !stepped_) return;
    Animator& a = *animator;
    const float dt = world().time().deltaTime() * a.speed;
    if (clock_ == 0) phase_ = a.GetFloat(kOffset) * kTau;  // enemies begin out of step
    readTriggers(a);
    clock_ += dt;
    stateTime_ += dt;
    const float speed = std::max(0.0f, a.GetFloat(kRunSpeed));
    // The clamp keeps the stride turning even at speed 0, at 0.3 of the full rate.
    phase_ = std::fmod(phase_ + kTau * strideRate * std::clamp(speed, 0.3f, 2.5f) * dt, kTau);
    const Pose want = target(a);
    // Exponential easing does not depend on frame rate: at blendSpeed 12 and 1/60 s, k is about
    // 0.18, and two half-length frames close the same share of the gap.
    const float k = 1 - std::exp(-blendSpeed * dt);
    for (std::size_t i = 0; i < want.turn.size(); ++i) current_.turn[i] = glm::slerp(current_.turn[i], want.turn[i], k);
    current_.lift += (want.lift - current_.lift) * k;
    apply();
}

// Forward kinematics: each bone's turn is about its pivot, carried by its parent's motion.
void EnemyPoseDriver::apply() {
    std::array<Quat, kBones> q;
    std::array<Vec3, kBones> t;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& b = bones_[i];
        const Quat r = current_.turn[i];
        // The offset that keeps the pivot in place: for pivot (0, 1, 0) and a half turn about x it
        // is (0, 2, 0).
        const Vec3 own = b.pivot - r * b.pivot;  // turn about the pivot
        // Parents come before their children in kParent, so the parent's q and t are already
        // filled in.
        const int parent = kParent[i];
        if (parent < 0) {
            q[i] = r;
            t[i] = own + current_.lift;
        } else {
            const auto pi = std::size_t(parent);
            q[i] = q[pi] * r;
            t[i] = q[pi] * own + t[pi];
        }
        // Skipped only after its motion is stored, since child bones still need it.
        if (!b.t) continue;
        b.t->setLocalPosition(q[i] * b.restPosition + t[i]);
        b.t->setLocalRotation(q[i] * b.restRotation);
    }
}

}  // namespace yoink
