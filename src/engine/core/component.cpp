/*
 * Connects a component to its object and, through it, to the world. Named operations are looked up
 * by running the component's own operations() list past a finder. Delayed calls and sequences go
 * to the world's scheduler with the component as their owner, so these need an object that is in a
 * world.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace yoink {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

World& Component::world() const {
    World* w = object_->world();
    assert(w && "component of a template has no world");
    return *w;
}

// Without a world only the flag changes. In a world the structure is marked as touched even when
// the component isn't created or its object is inactive, but then enableComponent and
// disableComponent are not called.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    World* w = object_ ? object_->world() : nullptr;
    if (w) w->touchStructure();
    if (!w || !created_ || !object_->activeInHierarchy()) return;
    if (on) w->enableComponent(*this);
    else w->disableComponent(*this);
}

namespace {
// Accepts the first operation with the wanted name and refuses the rest. It keeps only a view of
// the name, so it must not outlive the caller's string.
class FindOperation final : public OperationList {
public:
    explicit FindOperation(std::string_view name) : name_(name) {}
    std::function<void()> found;

protected:
    bool wants(std::string_view name) override { return !found && name == name_; }
    void take(std::function<void()> fn) override { found = std::move(fn); }

private:
    std::string_view name_;
};

std::function<void()> findOperation(Component& c, std::string_view name) {
    FindOperation finder(name);
    c.operations(finder);
    return std::move(finder.found);
}
}  // namespace

bool Component::callOperation(std::string_view name) {
    auto fn = findOperation(*this, name);
    if (!fn) {
        log::errorf("{} on '{}' has no operation '{}'", typeName(), object_->name(), name);
        return false;
    }
    fn();
    return true;
}

bool Component::hasOperation(std::string_view name) { return static_cast<bool>(findOperation(*this, name)); }

// The interval of -1 marks a call that does not repeat.
void Component::invoke(std::string_view operation, float delay) { invokeRepeating(operation, delay, -1); }

// The name is resolved now, not when the call falls due, so a missing operation is logged here and
// nothing is scheduled. The due time is absolute: a delay of 1.5 at game time 10 gives 11.5.
void Component::invokeRepeating(std::string_view operation, float delay, float interval) {
    auto fn = findOperation(*this, operation);
    if (!fn) {
        log::errorf("{} on '{}' cannot invoke '{}': no such operation", typeName(), object_->name(), operation);
        return;
    }
    World& w = world();
    w.scheduler().invoke(*this, std::string(operation), std::move(fn), w.time().time() + static_cast<double>(delay),
                         interval);
}

void Component::invokeAfter(float delay, std::function<void()> fn) {
    World& w = world();
    w.scheduler().invoke(*this, {}, std::move(fn), w.time().time() + static_cast<double>(delay), -1);
}

void Component::cancelInvoke() { world().scheduler().cancel(*this); }
void Component::cancelInvoke(std::string_view operation) { world().scheduler().cancel(*this, operation); }
bool Component::isInvoking(std::string_view operation) const {
    return world().scheduler().isInvoking(*this, operation);
}

void Component::startSequence(Sequence sequence) {
    World& w = world();
    w.scheduler().start(*this, std::move(sequence), w.time());
}

void Component::stopAllSequences() { world().scheduler().stopSequences(*this); }

}  // namespace yoink
