// Steps the reference scene (bench/physics) on plain Bullet, to record the profile the build can
// optimise Bullet with (cmake/bullet.cmake, YOINK_BULLET_PGO). Only which paths run, and how
// often, matters here: the joint frames and damping are simpler than the bench's, and the results
// are never looked at.
#include <cstdio>
#include <memory>

#include "bullet_world.h"

namespace {

btVector3 bt(yoink::Vec3 v) { return {v.x, v.y, v.z}; }

void pile(int ragdolls) {
    bench::BulletWorld w;
    w.body(w.shape(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50))), 0,
           btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    for (int r = 0; r < ragdolls; ++r) {
        const btVector3 at = bt(bench::ragdollPlace(r, 0));
        btRigidBody* limbs[11];
        for (int i = 0; i < 11; ++i) {
            const bench::Limb& l = bench::kLimbs[i];
            const btQuaternion roll(btVector3(0, 0, 1), l.rollDegrees * SIMD_RADS_PER_DEG);
            limbs[i] = w.body(w.shape(std::make_unique<btCapsuleShape>(l.radius, l.cylinder)), 1,
                              btTransform(roll, at + bt(l.offset)));
            limbs[i]->setDamping(bench::kLinearDamping, bench::kAngularDamping);
        }
        // Each joint's frame at its anchor with x along its axis.
        for (const bench::Link& k : bench::kLinks) {
            btRigidBody &a = *limbs[k.limb], &b = *limbs[k.parent];
            const btTransform frame(shortestArcQuat(btVector3(1, 0, 0), bt(k.axis)), at + bt(k.anchor));
            w.join(k, a, b, a.getWorldTransform().inverse() * frame, b.getWorldTransform().inverse() * frame);
        }
    }
    btCollisionShape* box = w.shape(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
    box->setMargin(0.04f);
    for (int i = 0; i < bench::kBoxes; ++i)
        w.body(box, 1, btTransform(btQuaternion::getIdentity(), bt(bench::boxPlace(i))));
    for (int s = 0; s < bench::kSteps; ++s) w.step();
}

}  // namespace

int main() {
    // The bench's two sizes: a pile that settles and a crowded one.
    for (int ragdolls : {50, 200}) pile(ragdolls);
    std::puts("yoink_bullet_training: done");
    return 0;
}
