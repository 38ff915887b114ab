// Contact and trigger reports: collider pairs that started touching in the last step.
//
// A pair touches while Bullet keeps a contact point between the two colliders. Everything a
// hook needs is copied out of Bullet before the first hook runs, so hooks may destroy, add or
// change anything without invalidating what is still to be reported.
#include <algorithm>

#include "engine/core/contact.h"
#include "engine/core/scene_object.h"
#include "engine/physics/impl.h"

namespace yoink::physics_detail {

namespace {
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
}

struct Touch {
    std::uint64_t key;
    int manifold;
    ColliderRec* a;  // side of the manifold's body 0
    ColliderRec* b;
};

struct ContactEvent {
    Ref<SceneObject> target;
    Contact contact;
};
struct TriggerEvent {
    Ref<SceneObject> target;
    Ref<Collider> other;
};

btVector3 arrivalOf(const ColliderRec& c) { return c.owner ? c.owner->arrival : btVector3(0, 0, 0); }

Contact sideOf(const ColliderRec& self, const ColliderRec& other, const btPersistentManifold& m, bool body0) {
    Contact c;
    c.collider = Ref<Collider>(other.component);
    c.other = Ref<SceneObject>(other.component->bodyObject());
    c.thisCollider = Ref<Collider>(self.component);
    c.relativeVelocity = toVec(arrivalOf(self) - arrivalOf(other));
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& pt = m.getContactPoint(i);
        ColliderRec* p0 = colliderOf(m.getBody0(), pt.m_index0);
        ColliderRec* p1 = colliderOf(m.getBody1(), pt.m_index1);
        if ((body0 ? p0 : p1) != &self || (body0 ? p1 : p0) != &other) continue;
        Vec3 n = toVec(pt.m_normalWorldOnB);  // from body 1 toward body 0
        c.points.push_back(
            {toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), body0 ? n : -n, pt.getDistance()});
    }
    return c;
}
}  // namespace

ColliderRec* colliderOf(const btCollisionObject* object, int childIndex) {
    auto* tag = static_cast<const Tag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    BodyRec* b = tag->body;
    if (!b || b->solids.empty()) return nullptr;
    if (b->compound && childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
    return b->solids[0];
}

void Impl::reportContacts() {
    static thread_local std::vector<Touch> started;
    started.clear();
    touchingNow.clear();
    const int manifolds = dispatcher.getNumManifolds();
    touchingNow.reserve(static_cast<std::size_t>(manifolds));
    // A pair in several manifolds counts once, from its first: manifolds are walked in order.
    auto touch = [&](std::uint64_t key, int m, ColliderRec* a, ColliderRec* b) {
        if (touchingNow.insert(key) && !touching.contains(key)) started.push_back({key, m, a, b});
    };
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
        const int points = mf->getNumContacts();
        if (points == 0) continue;
        auto* t0 = static_cast<const Tag*>(mf->getBody0()->getUserPointer());
        auto* t1 = static_cast<const Tag*>(mf->getBody1()->getUserPointer());
        if (!t0 || !t1) continue;
        // Without compounds every point of a manifold names the same two colliders.
        if (t0->solo && t1->solo) {
            if (t0->solo != t1->solo) touch(pairKey(t0->soloId, t1->soloId), m, t0->solo, t1->solo);
            continue;
        }
        for (int i = 0; i < points; ++i) {
            const btManifoldPoint& pt = mf->getContactPoint(i);
            ColliderRec* a = colliderOf(mf->getBody0(), pt.m_index0);
            ColliderRec* b = colliderOf(mf->getBody1(), pt.m_index1);
            if (a && b && a != b) touch(pairKey(a->id, b->id), m, a, b);
        }
    }
    std::swap(touching, touchingNow);
    if (started.empty()) return;
    std::sort(started.begin(), started.end(), [](const Touch& x, const Touch& y) {
        return x.manifold != y.manifold ? x.manifold < y.manifold : x.key < y.key;
    });

    std::vector<ContactEvent> contacts;
    std::vector<TriggerEvent> triggers;
    for (const Touch& t : started) {
        const btPersistentManifold& mf = *dispatcher.getManifoldByIndexInternal(t.manifold);
        if (t.a->trigger || t.b->trigger) {
            triggers.push_back({Ref<SceneObject>(t.a->component->bodyObject()), Ref<Collider>(t.b->component)});
            triggers.push_back({Ref<SceneObject>(t.b->component->bodyObject()), Ref<Collider>(t.a->component)});
        } else {
            contacts.push_back({Ref<SceneObject>(t.a->component->bodyObject()), sideOf(*t.a, *t.b, mf, true)});
            contacts.push_back({Ref<SceneObject>(t.b->component->bodyObject()), sideOf(*t.b, *t.a, mf, false)});
        }
    }
    for (ContactEvent& e : contacts)
        if (SceneObject* o = e.target.get()) world.dispatchContact(*o, e.contact);
    for (TriggerEvent& e : triggers)
        if (SceneObject* o = e.target.get(); o && e.other) world.dispatchTriggerEnter(*o, e.other);
}

}  // namespace yoink::physics_detail
