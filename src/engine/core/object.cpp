#include "engine/core/object.h"

#include <array>
#include <cstddef>

namespace yoink {

namespace {
// Life flags are handed out from shared blocks: a spawned enemy makes hundreds of objects, and an
// allocation of its own for each flag was a good part of what copying a template cost. Each flag
// is still its object's alone; a block goes when the last object and reference into it do. Per
// thread, so making objects takes no lock; the count shared by a block is atomic as ever.
struct LifeBlock {
    std::array<bool, 64> flags{};
};

std::shared_ptr<bool> newLife() {
    thread_local std::shared_ptr<LifeBlock> block;
    thread_local std::size_t used = 0;
    if (!block || used == block->flags.size()) {
        block = std::make_shared<LifeBlock>();
        used = 0;
    }
    bool* flag = &block->flags[used++];
    *flag = true;
    return std::shared_ptr<bool>(block, flag);
}
}  // namespace

Object::Object() : life_(newLife()) {}
Object::~Object() { *life_ = false; }

}  // namespace yoink
