/*
 * Keeps listeners in order and calls each one's stored function or, when `call` is empty, the
 * named operation on its target.
 */
#include "engine/core/signal.h"

#include <algorithm>

#include "engine/core/component.h"

namespace yoink {

void Signal::add(Component& owner, std::function<void()> fn) {
    listeners_.push_back({Ref<Component>(owner), true, {}, std::move(fn)});
}

void Signal::add(std::function<void()> fn) { listeners_.push_back({{}, false, {}, std::move(fn)}); }

void Signal::bind(Component& target, std::string name) {
    listeners_.push_back({Ref<Component>(target), true, std::move(name), {}});
}

void Signal::removeAll(const Component& owner) {
    // Listeners made by bind have an empty `call`, so they stay even when they target this owner.
    std::erase_if(listeners_, [&](const Listener& l) { return l.owned && l.target.get() == &owner && l.call; });
}

void Signal::invoke() const {
    // A copy: listeners may add or remove listeners, or destroy the signal's owner.
    std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
        if (l.owned) {
            // Looked up just before the call, so a component destroyed by an earlier listener is
            // skipped.
            Component* target = l.target.get();
            if (!target) continue;
            if (l.call) l.call();
            else target->callOperation(l.operation);
        } else if (l.call) {
            l.call();
        }
    }
}

}  // namespace yoink
