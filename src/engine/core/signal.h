#pragma once
// An ordered list of listeners invoked without arguments. Listeners come from data (a target
// component and an operation name) or are added at run time. A listener whose component is
// gone is skipped; the rest run in the order they were added. Adding or removing listeners
// while the signal is being invoked affects the next invocation only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace yoink {

class Component;

class Signal {
public:
    struct Listener {
        Ref<Component> target;       // owner; absent for free listeners
        bool owned = false;          // true when the listener belongs to `target`
        std::string operation;       // bound in data: operation name on `target`
        std::function<void()> call;  // added at run time
    };

    // Runs `fn` for as long as `owner` lives.
    void add(Component& owner, std::function<void()> fn);
    // Runs `fn` always (no owner); use for engine glue and tests.
    void add(std::function<void()> fn);
    // Calls operation `name` of `target` (what data bindings become).
    void bind(Component& target, std::string name);
    // Removes every run-time listener owned by `owner`.
    void removeAll(const Component& owner);
    void clear() { listeners_.clear(); }

    void invoke() const;
    void operator()() const { invoke(); }

    std::size_t size() const { return listeners_.size(); }
    std::vector<Listener>& listeners() { return listeners_; }
    const std::vector<Listener>& listeners() const { return listeners_; }

private:
    std::vector<Listener> listeners_;
};

}  // namespace yoink
