// Ray casts, sphere overlaps and pointer picks.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/impl.h"

namespace yoink {

using namespace physics_detail;

namespace {

// Longest ray and largest sphere radius accepted. A ray's maxDistance is clamped to it, so an
// infinite distance still gives a finite end point, while overlapSphere refuses a larger radius.
constexpr float kMaxRay = 1e6f;

// A layer outside 0 to 31 matches no mask; the range test comes first so that layers::mask only
// sees valid layers.
bool layerOk(const ColliderRec& c, std::uint32_t mask) {
    int layer = c.component->object().layer();
    return layer >= 0 && layer < 32 && (mask & layers::mask(layer));
}

// With `all` false, `hits` holds at most one entry, the closest so far. With `all` true it
// collects each accepted hit in the order Bullet reports them, and castRay sorts them afterwards.
struct RayHits final : btCollisionWorld::RayResultCallback {
    RayHits(std::uint32_t m, QueryTriggers t, bool a) : mask(m), triggers(t), all(a) {}
    std::uint32_t mask;
    QueryTriggers triggers;
    bool all;
    struct Hit {
        // A raw pointer, used only within the query; toHit turns it into Refs for the caller.
        ColliderRec* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const Tag*>(o->getUserPointer());
        if (!tag) return false;
        if (tag->trigger && triggers == QueryTriggers::Ignore) return false;
        // A tag without a single collider passes here, because which collider is struck is known
        // only once there is a hit. addSingleResult then tests that collider's layer.
        return !tag->collider || layerOk(*tag->collider, mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet puts the child index in m_triangleIndex. Without shape info,
        // -1 makes colliderOf fall back to the body's first solid.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* c = colliderOf(r.m_collisionObject, child);
        // Returning the fraction unchanged keeps the ray at its current length, so a filtered
        // collider does not hide what lies behind it.
        if (!c || !layerOk(*c, mask)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            hits.push_back({c, r.m_hitFraction, n});
            // The ray is not shortened here, so farther colliders are still reported.
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.assign(1, {c, r.m_hitFraction, n});
        return r.m_hitFraction;
    }
};

struct SphereHits final : btCollisionWorld::ContactResultCallback {
    SphereHits(const btCollisionObject* q, std::uint32_t m, QueryTriggers t) : query(q), mask(m), triggers(t) {}
    const btCollisionObject* query;
    std::uint32_t mask;
    QueryTriggers triggers;
    std::vector<ColliderRec*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* tag = static_cast<const Tag*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        if (!tag) return false;
        if (tag->trigger && triggers == QueryTriggers::Ignore) return false;
        return !tag->collider || layerOk(*tag->collider, mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet can report points that are still slightly apart; a gap above 0.00001 is no
        // overlap.
        if (cp.getDistance() > 1e-5f) return 0;
        // The query sphere may be on either side of the pair, and the child index must come from
        // the other side.
        bool first = w0->getCollisionObject() == query;
        const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRec* c = colliderOf(other, first ? i1 : i0);
        // One collider can yield several contact points but is listed once.
        if (c && layerOk(*c, mask) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// Normalizes `direction` and clamps `maxDistance` in place, and callers must go on with the
// changed values. Direction (0, 0, 4) with distance 10 becomes (0, 0, 1) with 10: the vector's
// length does not scale the reach. NaN input is logged, but a zero direction or a distance of zero
// or less just finds nothing.
bool rayArgsOk(Vec3 origin, Vec3& direction, float& maxDistance) {
    if (!isFinite(origin) || !isFinite(direction) || maxDistance != maxDistance) {
        log::error("physics ray cast: non-finite origin, direction or distance ignored");
        return false;
    }
    float len = glm::length(direction);
    if (len < 1e-12f) return false;
    direction /= len;
    maxDistance = std::clamp(maxDistance, 0.f, kMaxRay);
    return maxDistance > 0;
}

RaycastHit toHit(const RayHits::Hit& h, Vec3 origin, Vec3 direction, float maxDistance) {
    RaycastHit out;
    // The fraction is relative to the length cast, so this needs the same unit direction and
    // clamped distance castRay got: 0.25 of 40 is 10 units.
    out.distance = h.fraction * maxDistance;
    out.point = origin + direction * out.distance;
    out.normal = normalizedOrZero(toVec(h.normal));
    out.collider = Ref<Collider>(h.collider->component);
    if (h.collider->owner) out.rigidbody = Ref<Rigidbody>(h.collider->owner->component);
    out.object = Ref<SceneObject>(h.collider->component->bodyObject());
    return out;
}

std::vector<RayHits::Hit> castRay(Impl& impl, Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                  QueryTriggers triggers, bool all) {
    impl.flush();
    RayHits cb(mask, triggers, all);
    impl.dynamics.rayTest(toBt(origin), toBt(origin + direction * maxDistance), cb);
    // A hit without a usable normal means the ray started inside: not a hit.
    std::erase_if(cb.hits, [](const RayHits::Hit& h) { return h.normal.length2() < 1e-8f; });
    // Nearest first; hits at equal fractions keep Bullet's order.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    return cb.hits;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers triggers) {
    if (!rayArgsOk(origin, direction, maxDistance)) return std::nullopt;
    auto hits = castRay(*impl_, origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return toHit(hits.front(), origin, direction, maxDistance);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    if (!rayArgsOk(origin, direction, maxDistance)) return out;
    for (auto& h : castRay(*impl_, origin, direction, maxDistance, layerMask, triggers, true))
        out.push_back(toHit(h, origin, direction, maxDistance));
    return out;
}

std::vector<Ref<Collider>> PhysicsWorld::overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask,
                                                       QueryTriggers triggers) {
    std::vector<Ref<Collider>> out;
    // Written as !(radius >= 0) so that NaN is refused too; zero is allowed.
    if (!isFinite(centre) || !(radius >= 0) || radius > kMaxRay) {
        log::error("physics sphere overlap: bad centre or radius ignored");
        return out;
    }
    impl_->flush();
    // A zero radius becomes 0.0001, so a point query still has a sphere to test.
    btSphereShape shape(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    SphereHits cb(&query, layerMask, triggers);
    impl_->dynamics.contactTest(&query, cb);
    // Ordering by id makes the result independent of the order in which Bullet visits pairs.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (ColliderRec* c : cb.found) out.emplace_back(c->component);
    return out;
}

// Triggers are included, so one in front of a solid collider is picked instead of it.
Ref<Collider> PhysicsWorld::pickCollider(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask) {
    auto hit = raycast(origin, direction, maxDistance, layerMask, QueryTriggers::Collide);
    return hit ? hit->collider : Ref<Collider>();
}

}  // namespace yoink
