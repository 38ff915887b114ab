#pragma once
// Every scene object's pose. The hierarchy itself lives on SceneObject; Transform reads the
// parent chain to answer world-space questions.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

enum class Space { Self, World };

class Transform final : public Component {
    YOINK_COMPONENT(Transform)
public:
    void fields(FieldList& f) override;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = eulerToQuat(degrees);
        touch();
    }

    // Change counter: grows whenever this transform's local pose or its parent is set (one
    // clock for all transforms, so stamps of different transforms compare). The world pose
    // can only have changed if poseStamp(), the latest stamp up the parent chain, has.
    std::uint64_t stamp() const { return stamp_; }
    // The newest stamp of any transform: unchanged, nothing anywhere has moved.
    static std::uint64_t latestStamp() { return clock_; }
    std::uint64_t poseStamp() const;

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(eulerToQuat(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * vec3::forward; }
    Vec3 up() const { return rotation() * vec3::up; }
    Vec3 right() const { return rotation() * vec3::right; }
    // Turns +z along `direction` with world up.
    void setForward(Vec3 direction) { setRotation(lookRotation(direction, vec3::up)); }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    void lookAt(Vec3 target, Vec3 up = vec3::up);
    void lookAt(const Transform& target, Vec3 up = vec3::up) { lookAt(target.position(), up); }
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void translate(Vec3 delta, Space space = Space::Self);

    Transform* parent() const;
    std::size_t childCount() const;
    Transform& child(std::size_t i) const;
    // The descendant at `path` ("Hand" or "Rig/Hand"), or null.
    Transform* find(std::string_view path) const;
    // Keeps the world pose by default; false keeps the local values.
    void setParent(Transform* parent, bool keepWorldPose = true);

private:
    void touch() { stamp_ = ++clock_; }

    static inline std::uint64_t clock_ = 0;
    std::uint64_t stamp_ = 0;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace yoink
