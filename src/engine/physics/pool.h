#pragma once
// Storage for objects the step walks every time (Bullet's rigid bodies, our body records), side
// by side in creation order: allocated one by one among the scene's other objects, each walk
// costs a cache miss per object. Internal to the physics module.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace yoink::physics_detail {

template <class T>
class Pool {
public:
    struct Release {
        Pool* pool = nullptr;
        void operator()(T* object) const {
            object->~T();
            pool->free_.push_back(reinterpret_cast<Slot*>(object));
        }
    };
    using Handle = std::unique_ptr<T, Release>;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // The pool must outlive every handle it gave out. Freed places are reused newest first.
    template <class... Args>
    Handle make(Args&&... args) {
        Slot* slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (usedInLast_ == kChunk) {
                chunks_.push_back(std::make_unique<Slot[]>(kChunk));
                usedInLast_ = 0;
            }
            slot = &chunks_.back()[usedInLast_++];
        }
        return Handle(new (slot->bytes) T(std::forward<Args>(args)...), Release{this});
    }

private:
    struct alignas(T) Slot {
        unsigned char bytes[sizeof(T)];
    };
    static constexpr std::size_t kChunk = 128;

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::size_t usedInLast_ = kChunk;
    std::vector<Slot*> free_;
};

}  // namespace yoink::physics_detail
