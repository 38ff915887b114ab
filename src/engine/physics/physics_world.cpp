// The service's life, the frame hook, and world-wide settings.
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/impl.h"

namespace yoink {

using namespace physics_detail;

namespace physics_detail {

// Only row `a.layer` of the matrix is read, which works because setLayersCollide writes both
// directions. A trigger pair needs a body on at least one side, so two static colliders never
// pair. A solid pair needs a dynamic side: a kinematic body against a static wall is refused,
// while a trigger riding on that same body would be accepted against the wall.
bool PairFilter::allowed(const Tag& a, const Tag& b, const std::array<std::uint32_t, 32>& matrix) {
    if (a.body && a.body == b.body) return false;  // a body's own trigger and solids
    if (!a.detect || !b.detect) return false;
    // Checked before the layer is used as an array index and a bit position.
    if (a.layer < 0 || a.layer > 31 || b.layer < 0 || b.layer > 31) return false;
    if (!(matrix[a.layer] & layers::mask(b.layer))) return false;
    if (a.trigger || b.trigger) return a.body || b.body;
    return a.dynamic || b.dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // The user pointer is the Tag stored inside the body or collider record, so a record must not
    // move or die while its Bullet object is in the world.
    auto* ta = static_cast<const Tag*>(static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
    auto* tb = static_cast<const Tag*>(static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
    // Queries' own temporary objects carry no tag and test everything.
    if (!ta || !tb) return true;
    return allowed(*ta, *tb, matrix_);
}

Impl::Impl(World& w) : world(w) {
    matrix.fill(0xffffffffu);
    dynamics.setGravity(toBt(gravity));
    // Bullet then refreshes the bounding boxes of active objects only; static and sleeping ones
    // keep the box they had.
    dynamics.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

// Constraints go first because they refer to the bodies. Each component's record pointer is nulled
// so that it does not outlive the record, and the lists are emptied only after everything is out
// of Bullet's world.
Impl::~Impl() {
    // Normally every component has left already; unhook any that has not.
    for (auto& j : joints) {
        if (j->constraint) dynamics.removeConstraint(j->constraint.get());
        Access::rec(*j->component) = nullptr;
    }
    for (auto& c : colliders) {
        if (!c) continue;  // a gap left by a removal
        release(*c);
        Access::rec(*c->component) = nullptr;
    }
    for (auto& b : bodies) {
        release(*b);
        Access::rec(*b->component) = nullptr;
    }
    joints.clear();
    colliders.clear();
    bodies.clear();
}

}  // namespace physics_detail

namespace {
// Bullet takes a null from malloc for memory and writes through it (a SIGSEGV under a tight
// ulimit -v): out of memory is thrown instead, and the command line says it.
void* checkedAlloc(size_t size) {
    void* p = std::malloc(size);
    // A null for size 0 is a legal malloc result, so it is passed on and not treated as out of
    // memory.
    if (!p && size > 0) throw std::bad_alloc();
    return p;
}
void checkedFree(void* p) { std::free(p); }
std::unique_ptr<Impl> makeImpl(World& world) {
    // Bullet's allocator is global, so it is swapped once per process, and before the first Impl
    // allocates: a block must be freed by the same pair of functions that made it.
    static const bool installed = (btAlignedAllocSetCustom(checkedAlloc, checkedFree), true);
    (void)installed;
    return std::make_unique<Impl>(world);
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(makeImpl(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(World& world) {
    if (auto* p = world.subsystem<PhysicsWorld>()) return *p;
    return world.addSubsystem<PhysicsWorld>(world);
}

void PhysicsWorld::run(Phase phase, World& world) {
    if (phase == Phase::PhysicsStep) impl_->step(world.time().fixedDeltaTime());
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
    if (!isFinite(g)) {
        log::error("PhysicsWorld.setGravity: non-finite value ignored");
        return;
    }
    impl_->gravity = g;
    impl_->dynamics.setGravity(toBt(g));
    for (auto& b : impl_->bodies)
        if (b->body->isActive() == false && b->component->useGravity()) b->body->activate(true);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::errorf("PhysicsWorld.setLayersCollide: no layer {} or {}", a, b);
        return;
    }
    // Both halves are written to keep the matrix symmetric: for layers 3 and 5, bit 5 of row 3 and
    // bit 3 of row 5.
    auto set = [&](int x, int y) {
        if (collide) impl_->matrix[x] |= layers::mask(y);
        else impl_->matrix[x] &= ~layers::mask(y);
    };
    set(a, b);
    set(b, a);
    // Pairs already found were filtered with the old matrix.
    for (auto& body : impl_->bodies) impl_->markDirty(*body);
    // Colliders with an owner are left out here: solids are part of the body's shape, and
    // rebuildBody marks the body's triggers itself.
    for (auto& c : impl_->colliders)
        if (c && !c->owner) impl_->markDirty(*c);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->matrix[a] & layers::mask(b);
}

void PhysicsWorld::setSleepThresholds(float linear, float angular) {
    // Written as a negated >= so that NaN is refused too: NaN >= 0 is false, just as it is for -1.
    if (!(linear >= 0) || !(angular >= 0)) {
        log::error("PhysicsWorld.setSleepThresholds: bad value ignored");
        return;
    }
    // Kept as well as applied, because applyFlags reads these values again whenever a body is
    // rebuilt.
    impl_->linearSleep = linear;
    impl_->angularSleep = angular;
    for (auto& b : impl_->bodies) b->body->setSleepingThresholds(linear, angular);
}

void PhysicsWorld::flush() { impl_->flush(); }

void PhysicsWorld::measureSimulation(bool on) { impl_->measuring = on; }

// Reading also resets the total, so a second call with no step in between returns 0.
double PhysicsWorld::takeSimulationMicros() { return std::exchange(impl_->simulationMicros, 0.0); }

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

std::size_t PhysicsWorld::simulatedBodyCount() const {
    // Membership is decided while queued changes are applied, so without this a body just added
    // would not be counted yet.
    impl_->flush();
    return static_cast<std::size_t>(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b->inWorld; }));
}

}  // namespace yoink
