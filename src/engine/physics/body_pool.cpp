/*
 * Builds rigid bodies in place in 256-slot chunks and recycles a slot when its handle dies. Chunks
 * stay allocated as long as the pool, so a body's address never changes.
 */
#include "engine/physics/body_pool.h"

#include <new>

namespace yoink::physics_detail {

BodyPool::Handle BodyPool::make(const btRigidBody::btRigidBodyConstructionInfo& info) {
    Slot* slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        // The counter starts at kChunk, so the first call allocates.
        if (usedInLast_ == kChunk) {
            chunks_.push_back(std::make_unique<Slot[]>(kChunk));
            usedInLast_ = 0;
        }
        slot = &chunks_.back()[usedInLast_++];
    }
    return Handle(new (slot->bytes) btRigidBody(info), Release{this});
}

void BodyPool::Release::operator()(btRigidBody* body) const {
    body->~btRigidBody();
    pool->free_.push_back(reinterpret_cast<Slot*>(body));
}

}  // namespace yoink::physics_detail
