// Records and the queued changes: owners of colliders, body shapes and flags, joints.
#include <algorithm>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/impl.h"

namespace yoink::physics_detail {

namespace {
// From the back: the records removed most are the newest.
template <class T, class D>
void eraseRecord(std::vector<std::unique_ptr<T, D>>& list, const T& rec) {
    // Stepping the reverse iterator once before base() gives the forward iterator to the same
    // element: in a list of four with the match last, next(rbegin()).base() is index 3. The erase
    // destroys the record, so `rec` dangles afterwards.
    auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == &rec; });
    if (it != list.rend()) list.erase(std::next(it).base());
}

void eraseFrom(std::vector<ColliderRec*>& list, const ColliderRec* c) {
    // Keeps the order of the remaining colliders, which is the child order of the compound shape.
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// The collider's frame in the body's centre-of-mass frame (world units), and its world scale.
btTransform localInBody(const BodyRec& b, const Pose& bodyPose, const Collider& c, Vec3& scale) {
    // A collider on the body's own object reuses the pose already at hand, which spares a second
    // walk up the parents.
    Pose cp = &c.object() == &b.component->object() ? bodyPose : worldPose(c.transform());
    scale = cp.s;
    Quat inv = glm::inverse(bodyPose.q);
    Quat rel = glm::normalize(inv * cp.q);
    // `b.com` must be up to date before this runs. Example without rotation: body at (10,0,0) with
    // com (0,0.5,0), collider object at (12,0,0) with scale 2 and centre (0,0.5,0): (2,0,0) +
    // (0,1,0) - (0,0.5,0) = (2,0.5,0).
    Vec3 origin = inv * (cp.p - bodyPose.p) + rel * (c.center() * cp.s) - toVec(b.com);
    return toBt(origin, rel);
}

// Walked without gathering a list: a spawned ragdoll adds a body per limb, each walking the
// limbs below it.
void markCollidersBelow(const SceneObject& o) {
    // Does not stop at nested bodies. Their colliders are looked up again too, and resolveOwner
    // returns early when the nearest body turns out to be the same.
    for (const auto& c : o.components())
        if (auto* collider = componentAs<Collider>(c.get()))
            if (ColliderRec* cr = Access::rec(*collider)) cr->resolve = true;
    for (const auto& child : o.children()) markCollidersBelow(*child);
}

// The length is squared, so 1e-12 stands for an offset of 1e-6 world units.
bool isIdentity(const btTransform& t) { return t.getOrigin().length2() < 1e-12f && t.getRotation().getAngle() < 1e-6f; }
}  // namespace

// ---- records ------------------------------------------------------------------------------

BodyRec& Impl::addBody(Rigidbody& rb) {
    auto rec = recordPool.make();
    BodyRec& b = *rec;
    b.component = &rb;
    b.transform = &rb.transform();
    b.empty = std::make_unique<btEmptyShape>();
    // Placeholder mass, shape and inertia; rebuildBody and applyFlags set the real ones at the
    // next flush, and only then can the body enter the world. There is no motion state, so poses
    // are copied in and out by this module.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.empty.get(), btVector3(1, 1, 1));
    b.body = bodyPool.make(info);
    b.body->setUserPointer(&b.tag);
    // Velocities set or saved while the component had no record carry over into the new body.
    b.body->setLinearVelocity(toBt(Access::cachedVelocity(rb)));
    b.body->setAngularVelocity(toBt(Access::cachedAngularVelocity(rb)));
    b.tag.body = &b;
    bodies.push_back(std::move(rec));
    writeOrder.push_back(&b);
    unsorted = true;
    jointsQueued = true;
    markDirty(b);
    Access::rec(rb) = &b;
    // Colliders below may now belong to this body instead of a farther one or none.
    markCollidersBelow(rb.object());
    return b;
}

void Impl::removeBody(BodyRec& b) {
    // Saved before the record dies, so that disabling and enabling the component again keeps its
    // motion.
    Access::cachedVelocity(*b.component) = toVec(b.body->getLinearVelocity());
    Access::cachedAngularVelocity(*b.component) = toVec(b.body->getAngularVelocity());
    Access::rec(*b.component) = nullptr;
    // Has to happen while the record is still whole: dropping a constraint runs applyContinuous on
    // both bodies, which reads their shape and component.
    dropConstraintsOf(b);
    release(b);
    // Solids go back to having no owner; the next flush finds a body farther up or makes them
    // static.
    for (ColliderRec* c : b.solids) {
        c->owner = nullptr;
        c->resolve = true;
    }
    for (ColliderRec* c : b.triggers) {
        release(*c);
        c->owner = nullptr;
        c->resolve = true;
    }
    queued = true;
    writeOrder.erase(std::remove(writeOrder.begin(), writeOrder.end(), &b), writeOrder.end());
    // Last, because this destroys `b`.
    eraseRecord(bodies, b);
}

ColliderRec& Impl::addCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    ColliderRec& cr = *rec;
    cr.component = &c;
    // Ids only count up, so a pair keyed by a removed collider cannot be mistaken for a newer one.
    cr.id = nextColliderId++;
    cr.tag.collider = &cr;
    cr.tag.solo = &cr;
    cr.tag.soloId = cr.id;
    colliders.push_back(std::move(rec));
    queued = true;
    Access::rec(c) = &cr;
    return cr;
}

void Impl::removeCollider(ColliderRec& c) {
    Access::rec(*c.component) = nullptr;
    if (BodyRec* b = c.owner) {
        eraseFrom(b->solids, &c);
        eraseFrom(b->triggers, &c);
        // The body's current shape is or contains this one until rebuildBody runs, so it is parked
        // with the body and not freed with the record.
        if (!c.trigger && c.shape) b->retired.push_back(std::move(c.shape));
        markDirty(*b);
    }
    release(c);
    // The slot is emptied, not erased, so removing many colliders does not shift the list each
    // time. flush() closes the gaps, and until then every walk over `colliders` has to expect null
    // entries. `c` is gone after the reset.
    const auto at = std::find_if(colliders.rbegin(), colliders.rend(), [&](auto& p) { return p.get() == &c; });
    if (at == colliders.rend()) return;
    at->reset();
    ++colliderGaps;
}

JointRec& Impl::addJoint(Joint& j) {
    auto rec = std::make_unique<JointRec>();
    rec->component = &j;
    joints.push_back(std::move(rec));
    // Only a record is made here. The constraint follows in buildJoints, once both bodies are in
    // the world.
    jointsQueued = true;
    Access::rec(j) = joints.back().get();
    return *joints.back();
}

void Impl::removeJoint(JointRec& j) {
    Access::rec(*j.component) = nullptr;
    // Bullet holds a raw pointer to the constraint, so it is taken out before the record that owns
    // it is erased.
    dropConstraint(j);
    eraseRecord(joints, j);
}

void Impl::dropConstraintsOf(const BodyRec& b) {
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) {
            dropConstraint(*j);
            // The joint's record stays, so buildJoints can link it again when the body returns.
            jointsQueued = true;
        }
}

// Removing the constraint lowers the reference count on both bodies, so applyContinuous comes
// afterwards: a body that has lost its last joint gets its sweep back. For a joint that was never
// built, `a` and `b` are null and nothing happens.
void Impl::dropConstraint(JointRec& j) {
    if (j.constraint) dynamics.removeConstraint(j.constraint.get());
    j.constraint.reset();
    for (BodyRec* b : {j.a, j.b})
        if (b) applyContinuous(*b);
    j.a = j.b = nullptr;
}

// ---- world membership ---------------------------------------------------------------------

// A kinematic body with no colliders and nothing dynamic jointed to it (a living enemy's limbs,
// a ragdoll's emptied carrier) touches nothing in the simulation; Bullet would still move its box
// and derive its velocity every step, so it stays out until it matters.
bool Impl::simulates(const BodyRec& b) {
    // A dynamic body, or one with any collider, is answered at once; only bare kinematic bodies
    // need the joint lookup.
    if (!b.component->isKinematic() || !b.solids.empty() || !b.triggers.empty()) return true;
    DynamicPartners& d = dynamicPartners;
    // The joints are walked once per flush, not once per body. For a joint on object X connected
    // to body Y, X goes into `objects` if Y is dynamic, and Y into `connected` if X's own body is
    // dynamic. The pointers are sorted for the binary search only; their order has no effect on
    // the simulation.
    if (!d.fresh) {
        d.fresh = true;
        d.objects.clear();
        d.connected.clear();
        for (const auto& j : joints) {
            const Joint& comp = *j->component;
            const Rigidbody* other = comp.connectedBody.get();
            if (!other) continue;
            if (!other->isKinematic()) d.objects.push_back(&comp.object());
            if (const Rigidbody* own = comp.object().getComponent<Rigidbody>(); own && !own->isKinematic())
                d.connected.push_back(other);
        }
        std::sort(d.objects.begin(), d.objects.end());
        std::sort(d.connected.begin(), d.connected.end());
    }
    return std::binary_search(d.objects.begin(), d.objects.end(), &b.component->object()) ||
           std::binary_search(d.connected.begin(), d.connected.end(), b.component);
}

void Impl::take(BodyRec& b) {
    if (b.inWorld || !simulates(b)) return;
    // Every object gets the same group and mask, because PairFilter alone decides which pairs may
    // meet.
    dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
}

void Impl::join(BodyRec& b) {
    // Not synced while out: put where its transform is now, at rest.
    Pose pose = worldPose(*b.transform);
    // A pose with NaN or infinity would spread through the solver, so the body stays out.
    if (!finitePose(pose)) return;
    btTransform t = bodyFrame(b, pose);
    b.body->setWorldTransform(t);
    // For a kinematic body Bullet derives a velocity from the difference between these two
    // transforms. Setting both makes the jump to the new place count as no motion.
    b.body->setInterpolationWorldTransform(t);
    if (pose.depth != b.pose.depth) unsorted = true;  // reparented while out
    b.pose = pose;
    b.poseSeen = b.transform->poseStamp();
    take(b);
}

void Impl::release(BodyRec& b) {
    if (!b.inWorld) return;
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void Impl::take(ColliderRec& c) {
    // Solids owned by a body have no object of their own, so there is nothing to add for them.
    if (c.inWorld || !c.object) return;
    dynamics.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.inWorld = true;
}

void Impl::release(ColliderRec& c) {
    if (!c.inWorld) return;
    dynamics.removeCollisionObject(c.object.get());
    c.inWorld = false;
}

// ---- applying queued changes ----------------------------------------------------------------

void Impl::flush() {
    // Kinematic flags and joints may have changed since the last flush, so simulates() has to
    // gather its lists again.
    dynamicPartners.fresh = false;
    // Gaps are closed first because the loops below dereference every entry.
    if (colliderGaps) {
        colliders.erase(std::remove(colliders.begin(), colliders.end(), nullptr), colliders.end());
        colliderGaps = 0;
    }
    if (queued) {
        // Cleared before the work so that changes queued during the pass are kept. resolveOwner
        // sets it again itself, which costs one more walk at the next flush.
        queued = false;
        for (auto& c : colliders)
            if (c->resolve) resolveOwner(*c);
        // Static colliders, bodies, then triggers riding on bodies: Bullet then holds them in
        // the order they were made, like a scene built by hand.
        for (auto& c : colliders)
            if (c->dirty && !c->owner) {
                rebuildOwnObject(*c);
                c->dirty = false;
            }
        for (auto& b : bodies)
            if (b->dirty) rebuildBody(*b);
        // Has to follow the bodies: rebuildBody marks its triggers dirty, and they are placed from
        // the body's new pose and centre of mass. Solids only lose their flag here, since their
        // shape was already made with the body.
        for (auto& c : colliders)
            if (c->dirty) {
                if (c->trigger) rebuildOwnObject(*c);
                c->dirty = false;
            }
    }
    if (unsorted) sortBodies();
    // Comes last, because a joint can only be built between bodies that are already in the world.
    if (jointsQueued) buildJoints();
}

void Impl::resolveOwner(ColliderRec& c) {
    c.resolve = false;
    SceneObject& obj = c.component->object();
    c.parentSeen = obj.parent();
    BodyRec* found = nullptr;
    // The search starts at the collider's own object. A Rigidbody without a record, such as a
    // disabled one, is passed over and the walk goes on to the next ancestor.
    for (SceneObject* o = &obj; o && !found; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>()) found = Access::rec(*rb);
    bool trigger = c.component->isTrigger();
    // The last test is for a new static collider: its null owner and false trigger flag already
    // match the defaults, but it has no object yet and must go on to be built.
    if (found == c.owner && trigger == c.trigger && (c.owner || c.object)) return;

    if (BodyRec* old = c.owner) {
        eraseFrom(old->solids, &c);
        eraseFrom(old->triggers, &c);
        // `c.trigger` is still the old role here, which says whether the old owner's shape uses
        // this one. That is why it is overwritten only further down.
        if (!c.trigger && c.shape) old->retired.push_back(std::move(c.shape));
        markDirty(*old);
    }
    // Out of the world before the object is destroyed, since Bullet keeps a raw pointer to it.
    release(c);
    c.object.reset();
    c.owner = found;
    c.trigger = trigger;
    c.dirty = true;
    queued = true;
    if (found) {
        (trigger ? found->triggers : found->solids).push_back(&c);
        markDirty(*found);
    }
}

void Impl::rebuildBody(BodyRec& b) {
    b.dirty = false;
    // Bullet files a body by its flags and computes its bounds when it is added. So it leaves
    // before anything changes and take() puts it back after applyFlags, which also makes Bullet
    // find its pairs afresh.
    release(b);
    Rigidbody& rb = *b.component;
    Pose pose = worldPose(rb.transform());
    // Scaled to world units here, so later uses apply rotation only: (0,1,0) at scale 2 becomes
    // (0,2,0). Must come before localInBody, which subtracts it.
    b.com = toBt(rb.centerOfMass() * pose.s);

    // The compound points at its children without owning them, so it goes before their shapes are
    // replaced below.
    b.compound.reset();
    btCollisionShape* shape = b.empty.get();
    for (ColliderRec* c : b.solids) {
        Vec3 scale;
        c->local = localInBody(b, pose, *c->component, scale);
        c->shape = buildShape(*c->component, scale);
    }
    // One collider centred on the centre of mass can serve as the body's shape directly. Any
    // offset, including one caused by a moved centre of mass, needs a compound even for a single
    // collider.
    if (b.solids.size() == 1 && isIdentity(b.solids[0]->local)) {
        shape = b.solids[0]->shape.get();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (ColliderRec* c : b.solids) b.compound->addChildShape(c->local, c->shape.get());
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
    // Nothing points at the old shapes any more now that the body has its new one.
    b.retired.clear();
    b.tag.solo = b.compound || b.solids.empty() ? nullptr : b.solids[0];
    b.tag.soloId = b.tag.solo ? b.tag.solo->id : 0;

    btTransform t = bodyFrame(b, pose);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.pins = t.getOrigin();
    // A changed depth means the body was reparented, so its place in writeOrder may be wrong.
    if (pose.depth != b.pose.depth) unsorted = true;
    b.pose = pose;
    b.tag.layer = rb.object().layer();
    applyFlags(b);
    take(b);
    // After applyFlags, which activates any dynamic body that is not asleep yet and would undo
    // this. The request is used up even for a kinematic body, which cannot sleep.
    if (Access::sleepRequested(rb)) {
        Access::sleepRequested(rb) = false;
        if (!rb.isKinematic()) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            b.body->setActivationState(ISLAND_SLEEPING);
        }
    }
    for (ColliderRec* c : b.triggers) markDirty(*c);
    // If take() left the body out, buildJoints drops its constraints; if the body came in, waiting
    // joints can now be built.
    jointsQueued = true;
}

void Impl::applyFlags(BodyRec& b) {
    Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    const btCollisionShape* shape = body.getCollisionShape();
    bool hasShape = !b.solids.empty();
    if (rb.isKinematic()) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet treats mass 0 as immovable, so contacts and joints cannot push the body.
        body.setMassProps(0, btVector3(0, 0, 0));
        // Kept awake so that Bullet goes on following the transforms written to it.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Stand-by inertia for a body without solids: mass 5 gives 0.5 on each axis. Bullet reads
        // an inertia of 0 as unable to turn, so it must not be zero.
        btVector3 inertia(1, 1, 1);
        inertia *= 0.1f * rb.mass();
        if (hasShape) shape->calculateLocalInertia(rb.mass(), inertia);
        body.setMassProps(rb.mass(), inertia);
        // Has to be forced, because the plain setActivationState does not leave
        // DISABLE_DEACTIVATION. A body that was kinematic could otherwise never fall asleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        if (body.getActivationState() != ISLAND_SLEEPING) body.activate(true);
    }
    // Uses the body's current rotation, so the world transform has to be set before this.
    body.updateInertiaTensor();
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(gravity));
    } else {
        // The flag stops Bullet from writing the world's gravity into the body when it is added or
        // the world's gravity changes; the zero below removes what it already had.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    b.dampingStep = world.time().fixedDeltaTime();
    body.setDamping(bulletDamping(rb.drag(), b.dampingStep), bulletDamping(rb.angularDrag(), b.dampingStep));
    body.setSleepingThresholds(linearSleep, angularSleep);
    applyContinuous(b);
    applyConstraints(b);
    b.tag.dynamic = !rb.isKinematic();
    // Without solids the body still has its empty shape in the broadphase, so it is told to pair
    // with nothing. Its triggers carry tags of their own.
    b.tag.detect = rb.detectCollisions() && hasShape;
}

void Impl::applyContinuous(BodyRec& b) {
    Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    // A clamped step of one body in a jointed chain fights the joints and pumps energy into
    // the chain, so jointed bodies (ragdoll limbs) stay discrete.
    bool ccd = !b.solids.empty() && rb.collisionDetection() == CollisionDetection::Continuous && !rb.isKinematic() &&
               body.getNumConstraintRefs() == 0;
    float half = ccd ? smallestHalfExtent(*body.getCollisionShape()) : 0;
    // A threshold of 0 switches the sweep off. With a smallest half extent of 0.2, sweeping starts
    // at more than 0.2 of motion per step and uses a sphere of radius 0.18, slightly inside the
    // shape.
    body.setCcdMotionThreshold(half);
    body.setCcdSweptSphereRadius(0.9f * half);
}

void Impl::applyConstraints(BodyRec& b) {
    int f = b.component->constraints();
    auto factor = [&](int x, int y, int z) {
        // Example: flags 34 (kPositionX and kRotationY) give a linear factor of (0,1,1) and an
        // angular factor of (1,0,1).
        return btVector3(f & x ? 0.f : 1.f, f & y ? 0.f : 1.f, f & z ? 0.f : 1.f);
    };
    btVector3 lin = factor(freeze::kPositionX, freeze::kPositionY, freeze::kPositionZ);
    btVector3 ang = factor(freeze::kRotationX, freeze::kRotationY, freeze::kRotationZ);
    btRigidBody& body = *b.body;
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    // The factors only scale forces and impulses applied from now on, so velocity already present
    // on a frozen axis has to be removed by hand.
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
    // Frozen axes are pinned where the centre of mass is now. Of flags 34 only the position part
    // is kept in `frozen`: 34 & 14 = 2.
    b.pins = body.getWorldTransform().getOrigin();
    b.frozen = f & freeze::kPosition;
}

void Impl::rebuildOwnObject(ColliderRec& c) {
    release(c);
    Collider& comp = *c.component;
    Pose pose = worldPose(comp.transform());
    Vec3 scale = pose.s;
    btTransform t;
    if (BodyRec* b = c.owner) {
        // Relies on the owner's `pose` and `com` from rebuildBody, which is why flush() rebuilds
        // bodies before their triggers.
        c.local = localInBody(*b, b->pose, comp, scale);
        t = b->body->getWorldTransform() * c.local;
    } else {
        t = toBt(pose.p + pose.q * (comp.center() * pose.s), pose.q);
    }
    c.pose = pose;
    // This frees the old shape while the object still points at it. That works only because
    // release() above took the object out of the world and the new shape is set before take().
    c.shape = buildShape(comp, scale);
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    o.setUserPointer(&c.tag);
    // Bullet still reports overlaps with such an object but does not push anything apart.
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (c.owner) {
        // A trigger riding on a body: moved by us every step, never asleep.
        o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // Nothing moves it between rebuilds, so it counts as inactive and its bounds are not
        // recomputed each step.
        o.forceActivationState(ISLAND_SLEEPING);
    }
    c.tag.body = c.owner;
    // A trigger riding on a body is filtered by the layer of the body's object, not by that of its
    // own.
    c.tag.layer = c.owner ? c.owner->component->object().layer() : comp.object().layer();
    c.tag.trigger = c.trigger;
    c.tag.dynamic = c.owner && !c.owner->component->isKinematic();
    c.tag.detect = !c.owner || c.owner->component->detectCollisions();
    take(c);
}

void Impl::buildJoints() {
    jointsQueued = false;
    for (auto& jp : joints) {
        JointRec& j = *jp;
        Joint& comp = *j.component;
        Rigidbody* own = comp.object().getComponent<Rigidbody>();
        BodyRec* a = own ? Access::rec(*own) : nullptr;
        Rigidbody* other = comp.connectedBody.get();
        BodyRec* b = other ? Access::rec(*other) : nullptr;
        // A kinematic anchor left out of the world joins it once something dynamic hangs on it.
        if (a && b && !a->inWorld && !a->dirty && !other->isKinematic()) join(*a);
        // The same with the roles swapped. A dirty body is skipped because its centre of mass and
        // shape are not current until it is rebuilt.
        if (a && b && !b->inWorld && !b->dirty && !own->isKinematic()) join(*b);
        // A connected body that was set and has died leaves the joint slack, not pinned in space.
        bool ready = a && a->inWorld && (other ? b && b->inWorld : !comp.connectedBody.lifeShared()) && a != b;
        if (!own && !j.warned) {
            // Once per joint record, as this loop runs again after every body rebuild.
            j.warned = true;
            log::warnf("{} on '{}' needs a Rigidbody on the same object", comp.typeName(), comp.object().name());
        }
        if (j.constraint && (!ready || j.a != a || j.b != b)) dropConstraint(j);
        // A constraint that still links the right bodies is kept, and with it the frames taken
        // when it was built.
        if (!ready || j.constraint) continue;
        j.constraint = buildConstraint(comp, *a, b);
        if (!j.constraint) continue;
        j.a = a;
        j.b = b;
        // The second argument turns off collisions between the two linked bodies.
        dynamics.addConstraint(j.constraint.get(), true);
        // After addConstraint, because the reference it adds to each body is what switches the
        // sweep off.
        applyContinuous(*a);
        if (b) applyContinuous(*b);
    }
}

void Impl::sortBodies() {
    unsorted = false;
    // Parents come before their descendants. The sort is stable, so bodies of equal depth keep
    // their relative order and the result stays deterministic.
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](auto* x, auto* y) { return x->pose.depth < y->pose.depth; });
}

btTransform Impl::bodyFrame(const BodyRec& b, const Pose& pose) const {
    // The Bullet body sits at the centre of mass, not at the object's origin. An object at (3,0,0)
    // turned 90 degrees about z with com (1,0,0) gives (3,1,0).
    return toBt(pose.p + pose.q * toVec(b.com), pose.q);
}

}  // namespace yoink::physics_detail
