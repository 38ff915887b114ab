#include "engine/core/sequence.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace yoink {

void Sequence::promise_type::unhandled_exception() {
    log::error("a timed sequence threw; exceptions must not cross the frame loop");
    std::abort();
}

Sequence::promise_type::~promise_type() {
    if (child) child.destroy();
}

Sequence::promise_type::ChildAwaiter Sequence::promise_type::await_transform(Sequence s) {
    return ChildAwaiter{s.release()};
}

bool Sequence::promise_type::ChildAwaiter::await_suspend(Handle self) noexcept {
    // Run the child to its first wait right away; carry on at once if it finished.
    child.resume();
    if (child.done()) {
        child.destroy();
        return false;
    }
    self.promise().child = child;
    child.promise().parent = self;
    self.promise().wait = WaitKind::None;
    return true;
}

}  // namespace yoink
