// Collider components: settings and their life in the physics world.
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/impl.h"

namespace yoink {

using physics_detail::Access;

namespace {
constexpr EnumName kAxes[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};

// Accepts zero and rejects negative, infinite and NaN values. On false the calling setter returns
// early, so the old size stays and no rebuild is queued.
bool sizeOk(const Collider& c, float v, const char* what) {
    if (std::isfinite(v) && v >= 0) return true;
    log::errorf("{}.{} on '{}': {} ignored", c.typeName(), what, c.object().name(), v);
    return false;
}
}  // namespace

std::span<const EnumName> fieldEnumNames(Axis) { return kAxes; }

void Collider::fields(FieldList& f) {
    f("isTrigger", isTrigger_);
    f("center", center_);
}

void Collider::onEnable() {
    physics_ = &PhysicsWorld::of(world());
    Access::impl(*physics_).addCollider(*this);
}

void Collider::onDisable() {
    // The record is already null if the physics world went first: its destructor clears the
    // pointer in every component still registered.
    if (rec_) Access::impl(*physics_).removeCollider(*rec_);
}

// Without a record the new value just stays in the field. Otherwise the collider is queued, and
// its owner too, because the shape is part of that body's compound.
void Collider::changed() {
    if (!rec_) return;
    auto& impl = Access::impl(*physics_);
    // Until this is cleared, attachedRigidbody and bodyObject stop trusting the recorded owner and
    // search the hierarchy instead.
    rec_->resolve = true;
    impl.markDirty(*rec_);
    if (rec_->owner) impl.markDirty(*rec_->owner);
}

void Collider::setTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    changed();
}

void Collider::setCenter(Vec3 local) {
    if (!isFinite(local)) {
        log::errorf("{}.setCenter on '{}': non-finite value ignored", typeName(), object().name());
        return;
    }
    center_ = local;
    changed();
}

// The recorded owner answers directly while it is current. Otherwise the walk starts at the
// collider's own object and takes the first active, enabled body. With a disabled Rigidbody on a
// hand and an enabled one on the arm above it, the arm's is returned.
Ref<Rigidbody> Collider::attachedRigidbody() const {
    if (rec_ && !rec_->resolve) return rec_->owner ? Ref<Rigidbody>(rec_->owner->component) : Ref<Rigidbody>();
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return Ref<Rigidbody>(rb);
    return {};
}

SceneObject& Collider::bodyObject() const {
    // Same test as in attachedRigidbody, so both give the same answer while a change is still
    // queued.
    if (rec_ && !rec_->resolve) return rec_->owner ? rec_->owner->component->object() : object();
    Ref<Rigidbody> rb = attachedRigidbody();
    return rb ? rb->object() : object();
}

void BoxCollider::fields(FieldList& f) {
    Collider::fields(f);
    f("size", size_);
}

void BoxCollider::setSize(Vec3 size) {
    if (!isFinite(size)) {
        log::errorf("BoxCollider.setSize on '{}': non-finite value ignored", object().name());
        return;
    }
    size_ = size;
    changed();
}

void SphereCollider::fields(FieldList& f) {
    Collider::fields(f);
    f("radius", radius_);
}

void SphereCollider::setRadius(float r) {
    if (!sizeOk(*this, r, "setRadius")) return;
    radius_ = r;
    changed();
}

void CapsuleCollider::fields(FieldList& f) {
    Collider::fields(f);
    f("radius", radius_);
    f("height", height_);
    f("direction", direction_);
}

void CapsuleCollider::setRadius(float r) {
    if (!sizeOk(*this, r, "setRadius")) return;
    radius_ = r;
    changed();
}

void CapsuleCollider::setHeight(float h) {
    if (!sizeOk(*this, h, "setHeight")) return;
    height_ = h;
    changed();
}

void CapsuleCollider::setDirection(Axis axis) {
    direction_ = axis;
    changed();
}

}  // namespace yoink
