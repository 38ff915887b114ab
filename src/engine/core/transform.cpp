/*
 * Stores a pose relative to the parent and derives world values on request by walking up the
 * parent chain, with no cached matrix. World setters convert back into the parent's space before
 * storing, so they depend on the ancestors' pose at the time of the call. Code that writes the
 * local fields also calls touch(), which poseStamp() relies on to report changes. setParent moves
 * the owning pointer between lists and brings scene, active state and pose into line.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace yoink {

void Transform::fields(FieldList& f) {
    touch();  // the list may be writing
    f("position", localPosition_);
    f("rotation", localRotation_);
    f("scale", localScale_);
}

// The newest stamp on the path to the root, so a moved ancestor shows up here without having to
// visit its descendants.
std::uint64_t Transform::poseStamp() const {
    std::uint64_t s = stamp_;
    for (SceneObject* o = object().parent(); o; o = o->parent()) s = std::max(s, o->transform().stamp_);
    return s;
}

Transform* Transform::parent() const {
    SceneObject* p = object().parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return object().children().size(); }
Transform& Transform::child(std::size_t i) const { return object().children().at(i)->transform(); }

Transform* Transform::find(std::string_view path) const {
    SceneObject* o = object().findChild(path);
    return o ? &o->transform() : nullptr;
}

Mat4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation.
    Mat4 local =
        glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? Vec3(p->localToWorld() * Vec4(localPosition_, 1)) : localPosition_;
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    // A plain product per axis that takes no account of rotations between the levels.
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(Vec3 pos) {
    Transform* p = parent();
    localPosition_ = p ? Vec3(p->worldToLocal() * Vec4(pos, 1)) : pos;
    touch();
}

void Transform::setRotation(Quat q) {
    Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left to recover the
    // local part.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
    touch();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 Transform::inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(d) < 1e-9f) return;
    setRotation(lookRotation(d, up));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat r = eulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // on the left to turn about the world's.
        localRotation_ = glm::normalize(localRotation_ * r);
        touch();
    } else {
        setRotation(r * rotation());
    }
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat r = angleAxis(degrees, axis);
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * r);
        touch();
    } else {
        setRotation(r * rotation());
    }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = angleAxis(degrees, axis);
    // Turns the offset from the pivot, then the object itself. With the pivot at (1,0,0), an
    // object at (3,0,0) turned 180 degrees about Y lands at (-1,0,0).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    // A Self delta is rotated but not scaled, so one unit forward is one world unit at any scale.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// Appends the object as the last child of the new parent, or as the last root of its scene when
// that is null. Without keepWorldPose the local values stay, so the object moves along with its
// new parent's space.
void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    SceneObject& self = object();
    SceneObject* np = newParent ? &newParent->object() : nullptr;
    if (self.parent_ == np) return;
    if (np && np->isDescendantOf(self)) return;  // would make a cycle
    // Read before relinking, because these walk the parent chain that is about to change.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    World* w = self.world_;
    std::unique_ptr<SceneObject> owned;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == &self) {
                owned = std::move(*it);
                list.erase(it);
                return;
            }
    };
    if (self.parent_) take(self.parent_->children_);
    else if (w && self.scene_) take(w->rootsOf(*self.scene_));
    if (!owned) return;  // a detached root is owned by its creator; nothing to move

    // Kept for the comparison at the end, since the refresh below overwrites the flag.
    bool wasActive = self.activeInHierarchy();
    self.parent_ = np;
    touch();
    self.refreshActiveInHierarchy();
    if (w) w->touchStructure();
    if (np) {
        np->children_.push_back(std::move(owned));
        self.scene_ = np->scene_;
    } else if (w) {
        Scene* s = self.scene_ ? self.scene_ : nullptr;
        if (!s) return;
        w->rootsOf(*s).push_back(std::move(owned));
    }
    // Children follow their root's scene.
    std::vector<SceneObject*> stack{&self};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = self.scene_;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = np ? np->transform().lossyScale() : Vec3(1);
        touch();
        // Divides out the new parent's scale: world 2 under a parent of 4 gives local 0.5. An axis
        // where the parent's scale is zero gets 0 instead of a division by zero.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    }
    // Comes last, so that hooks find the new parent, scene and pose in place, and only when the
    // effective state really changed.
    if (w && !self.isTemplate_ && wasActive != self.activeInHierarchy()) w->refreshActive(self);
}

}  // namespace yoink
