// The step: transforms into bodies, Bullet, bodies back into transforms.
#include <cmath>

#include "engine/core/cpu_clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/impl.h"

namespace yoink::physics_detail {

namespace {
Pose compose(const Pose& parent, const Transform& child);
}

Pose worldPose(const Transform& t) {
    const Transform* chain[64];
    int n = 0;
    for (const Transform* x = &t; x && n < 64; x = x->parent()) chain[n++] = x;
    Pose p{chain[n - 1]->localPosition(), chain[n - 1]->localRotation(), chain[n - 1]->localScale(), 0};
    for (int i = n - 2; i >= 0; --i) p = compose(p, *chain[i]);
    return p;
}

namespace {
Pose compose(const Pose& parent, const Transform& child) {
    Pose p = parent;
    p.p += parent.q * (parent.s * child.localPosition());
    p.q = parent.q * child.localRotation();
    p.s *= child.localScale();
    ++p.depth;
    return p;
}

// Puts `t`, whose parent's world pose is `up` (`inv` its inverse rotation), at world (p, q)
// without the matrix inverse Transform::setPosition pays for, and returns the pose
// worldPose(t) will now give, bit for bit.
Pose placeUnder(Transform& t, const Pose& up, Quat inv, Vec3 p, Quat q) {
    Vec3 local = inv * (p - up.p);
    for (int i = 0; i < 3; ++i) local[i] = up.s[i] != 0 ? local[i] / up.s[i] : 0;
    t.setLocalPosition(local);
    t.setLocalRotation(inv * q);
    return compose(up, t);
}
}  // namespace

bool finitePose(const Pose& p) { return isFinite(p.p) && isFinite(p.q) && isFinite(p.s); }

float bulletDamping(float drag, float step) {
    if (!(drag > 0) || !(step > 0)) return 0;
    // Bodies of a kind share their drags: each pair is worked out once, as the power is dear and
    // a spawned ragdoll asks for two per limb.
    struct Known {
        float drag = 0, step = 0, value = 0;
    };
    thread_local Known known[4];
    thread_local unsigned next = 0;
    for (const Known& k : known)
        if (k.drag == drag && k.step == step) return k.value;
    float keep = 1 - drag * step;
    const float value = keep <= 0 ? 1 : std::clamp(1 - std::pow(keep, 1 / step), 0.f, 1.f);
    known[next++ % 4] = {drag, step, value};
    return value;
}

void Impl::step(float dt) {
    if (!(dt > 0)) return;
    flush();
    syncBeforeStep(dt);
    const double t0 = measuring ? threadCpuMicros() : 0;
    dynamics.stepSimulation(dt, 0, dt);
    if (measuring) simulationMicros += threadCpuMicros() - t0;
    writeBack();
    // Before the contact hooks, which may change anything.
    seen = {Transform::latestStamp(), SceneObject::layerClock(), world.structureVersion(), dt};
    reportContacts();
}

void Impl::syncBeforeStep(float dt) {
    // No transform written, no layer set and nothing reparented since the last write-back: every
    // record still matches its object, and the records need not be read at all.
    const Seen now{Transform::latestStamp(), SceneObject::layerClock(), world.structureVersion(), dt};
    const bool untouched = now == seen;
    if (!untouched) syncRecords(dt);
    flush();
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.triggers.empty()) placeFollowers(b);
        if (b.tag.dynamic && b.inWorld && b.body->getActivationState() != ISLAND_SLEEPING)
            b.arrival = b.body->getLinearVelocity();
        else if (untouched) b.arrival.setZero();  // syncRecords sets it otherwise
    }
}

void Impl::syncRecords(float dt) {
    // Only transforms whose pose stamp moved since their record last matched them are read:
    // an unmoved one would give the pose the record holds, bit for bit.
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        Rigidbody& rb = *b.component;
        b.arrival.setZero();
        if (!b.inWorld && !b.dirty) continue;  // left out: its pose is read again when it joins
        const std::uint64_t stamp = b.transform->poseStamp();
        if (stamp == b.poseSeen && !b.badPose) {
            if (rb.object().layer() != b.tag.layer) markDirty(b);
        } else {
            Pose now = worldPose(*b.transform);
            if (!finitePose(now)) {
                if (!b.badPose) log::errorf("Rigidbody on '{}': non-finite transform ignored", rb.object().name());
                b.badPose = true;
                continue;
            }
            b.badPose = false;
            if (now.depth != b.pose.depth) unsorted = true;
            b.pose.depth = now.depth;
            if (rb.object().layer() != b.tag.layer || now.s != b.pose.s) {
                markDirty(b);
                b.poseSeen = 0;  // the rebuild reads the pose again
            } else {
                if (!sameSpot(now, b.pose)) placeBody(b, now, rb.isKinematic(), dt);
                b.poseSeen = stamp;
            }
        }
        if (b.dampingStep != dt) markDirty(b);
    }
    for (auto& cp : colliders) {
        if (!cp) continue;  // a gap; the step flushes before this, so there should be none
        ColliderRec& c = *cp;
        SceneObject& obj = c.component->object();
        if (obj.parent() != c.parentSeen) {
            c.resolve = true;
            queued = true;
        }
        if (c.owner || !c.inWorld) continue;
        const std::uint64_t stamp = c.component->transform().poseStamp();
        if (stamp == c.poseSeen) {
            if (obj.layer() != c.tag.layer) markDirty(c);
            continue;
        }
        Pose now = worldPose(c.component->transform());
        if (!finitePose(now)) continue;
        if (now.s != c.pose.s || obj.layer() != c.tag.layer) {
            markDirty(c);
            c.poseSeen = 0;
            continue;
        }
        c.poseSeen = stamp;
        if (sameSpot(now, c.pose)) continue;
        c.pose = now;
        c.object->setWorldTransform(toBt(now.p + now.q * (c.component->center() * now.s), now.q));
        dynamics.updateSingleAabb(c.object.get());
    }
}

void Impl::placeBody(BodyRec& b, const Pose& pose, bool drive, float dt) {
    btRigidBody& body = *b.body;
    btTransform t = bodyFrame(b, pose);
    b.pose = pose;
    if (drive) {
        // Bullet derives the kinematic velocity from this move during the step.
        b.arrival = (t.getOrigin() - body.getWorldTransform().getOrigin()) / dt;
        body.setWorldTransform(t);
    } else {
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        b.pins = t.getOrigin();
        if (!Access::sleepRequested(*b.component)) body.activate(true);
    }
    // The step recomputes the box of every active body; one kept asleep needs its new one now.
    if (b.inWorld && !body.isActive()) dynamics.updateSingleAabb(&body);
}

void Impl::placeFollowers(BodyRec& b) {
    const btTransform& t = b.body->getWorldTransform();
    for (ColliderRec* c : b.triggers) {
        if (!c->inWorld) continue;
        c->object->setWorldTransform(t * c->local);
        dynamics.updateSingleAabb(c->object.get());
    }
}

void Impl::writeBack() {
    // Siblings (a ragdoll's limbs) share a parent: its pose is composed once for a run of them.
    // Within a run it cannot change, as only the siblings themselves are written.
    const Transform* parentSeen = nullptr;
    Pose up;
    Quat inv{1, 0, 0, 0};
    const std::uint64_t structure = world.structureVersion();
    const std::size_t n = writeOrder.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The records, Bullet's bodies and the transforms are far apart in memory: ask for the
        // ones a few bodies ahead while this one is worked on.
        if (i + 8 < n) __builtin_prefetch(writeOrder[i + 8]);
        if (i + 4 < n) {
            const BodyRec& ahead = *writeOrder[i + 4];
            __builtin_prefetch(ahead.body.get());
            __builtin_prefetch(ahead.transform, 1);
        }
        BodyRec& b = *writeOrder[i];
        if (!b.inWorld || !b.tag.dynamic || b.body->getActivationState() == ISLAND_SLEEPING) continue;
        btTransform t = b.body->getWorldTransform();
        if (b.frozen) {
            btVector3 o = t.getOrigin();
            if (b.frozen & freeze::kPositionX) o.setX(b.pins.x());
            if (b.frozen & freeze::kPositionY) o.setY(b.pins.y());
            if (b.frozen & freeze::kPositionZ) o.setZ(b.pins.z());
            if (o != t.getOrigin()) {
                t.setOrigin(o);
                b.body->setWorldTransform(t);
            }
        }
        Quat q = toQuat(t.getRotation());
        Vec3 p = toVec(t.getOrigin()) - q * toVec(b.com);
        if (!isFinite(p) || !isFinite(q)) {
            log::errorf("Rigidbody on '{}': simulation produced a non-finite pose", b.component->object().name());
            continue;
        }
        Transform& xf = *b.transform;
        if (b.parentFor != structure) {
            b.parent = xf.parent();
            b.parentFor = structure;
        }
        if (const Transform* parent = b.parent) {
            if (parent != parentSeen) {
                up = worldPose(*parent);
                inv = glm::inverse(up.q);
                parentSeen = parent;
            }
            b.pose = placeUnder(xf, up, inv, p, q);
        } else {
            xf.setLocalPosition(p);
            xf.setLocalRotation(q);
            b.pose = {xf.localPosition(), xf.localRotation(), xf.localScale(), 0};
        }
        // Just written, so the newest stamp anywhere: the chain's latest too.
        b.poseSeen = xf.stamp();
    }
}

}  // namespace yoink::physics_detail
