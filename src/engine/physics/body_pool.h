#pragma once
// Storage for Bullet's rigid bodies, side by side in creation order. Bullet walks every body
// several times a step; allocated one by one among the scene's other objects they cost it a
// cache miss each time. Internal to the physics module.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace yoink::physics_detail {

class BodyPool {
public:
    struct Release {
        BodyPool* pool = nullptr;
        void operator()(btRigidBody* body) const;
    };
    using Handle = std::unique_ptr<btRigidBody, Release>;

    BodyPool() = default;
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;

    // The pool must outlive every handle it gave out.
    Handle make(const btRigidBody::btRigidBodyConstructionInfo& info);

private:
    struct alignas(btRigidBody) Slot {
        unsigned char bytes[sizeof(btRigidBody)];
    };
    static constexpr std::size_t kChunk = 256;

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::size_t usedInLast_ = kChunk;
    std::vector<Slot*> free_;  // released slots, reused newest first
};

}  // namespace yoink::physics_detail
