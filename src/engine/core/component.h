#pragma once
// Components: the game's behaviour, attached to scene objects and called by the world at
// fixed moments of the frame (see World::frame for the order).
//
// Hook contract:
//  - onCreate runs when the component is added (inside addComponent / instantiate), or, on an
//    inactive object, when the object is first active in the hierarchy. Never on templates.
//  - onBegin runs once, before the first onStep or onFrame, while active and enabled.
//  - onEnable / onDisable follow the enabled flag and the object's active state.
//  - onDestroy runs once when the component is removed, if onCreate ran.
//  - After a destroy has been requested no hook but onDisable / onDestroy runs again.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/field_list.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace yoink {

class SceneObject;
class Transform;
class World;
class Sequence;
class Collider;
struct Contact;

// Declares the type name and the blank factory instantiation needs. Use in every component.
#define YOINK_COMPONENT(Type)                                                                           \
public:                                                                                                 \
    static constexpr std::string_view kTypeName = #Type;                                                \
    std::string_view typeName() const override { return kTypeName; }                                    \
    std::unique_ptr<::yoink::Component> makeBlank() const override { return std::make_unique<Type>(); } \
                                                                                                        \
private:

// The passes a frame runs over its components (onStep, onFrame, onLateFrame).
inline constexpr std::size_t kHookPasses = 3;
inline constexpr std::size_t kNoPassSlot = static_cast<std::size_t>(-1);

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual std::string_view typeName() const = 0;
    virtual std::unique_ptr<Component> makeBlank() const = 0;
    // Editor-set state: loaded from data, copied by instantiate, shown by inspectors.
    virtual void fields(FieldList&) {}
    // Operations callable by name (delayed calls and data-bound signal listeners).
    virtual void operations(OperationList&) {}

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, created, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool created() const { return created_; }
    bool begun() const { return begun_; }

    template <class T>
    T* getComponent() const;

    // Delayed calls of this component's named operations, in game time (scaled).
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float interval);
    // Delayed lambda, owned by this component.
    void invokeAfter(float delay, std::function<void()> fn);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking(std::string_view operation) const;

    // Timed sequences owned by this component. The sequence runs to its first wait at once.
    void startSequence(Sequence sequence);
    void stopAllSequences();

    // Finds and calls a named operation; false (and an error in the log) when it has none.
    bool callOperation(std::string_view name);
    bool hasOperation(std::string_view name);

protected:
    virtual void onCreate() {}
    virtual void onBegin() {}
    // These three do nothing and say so, and a pass stops calling the one a component's class
    // leaves alone. (An override calling its base must reach another override, not these.)
    virtual void onFrame() { emptyHook_ = true; }
    virtual void onLateFrame() { emptyHook_ = true; }
    virtual void onStep() { emptyHook_ = true; }
    virtual void onContact(const Contact&) {}
    virtual void onTriggerEnter(const Ref<Collider>&) {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPointerDown() {}
    // The application was paused (true: the window lost focus, the app went to the background)
    // or came back (false). Begun, active and enabled components only.
    virtual void onApplicationPause(bool) {}

private:
    friend class World;
    friend class SceneObject;
    friend class HookRunner;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool begun_ = false;
    bool enabledFired_ = false;                        // onEnable ran and onDisable has not yet
    std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the world's hook list
    std::array<std::size_t, kHookPasses> passSlots_{kNoPassSlot, kNoPassSlot, kNoPassSlot};  // in its pass lists
    static inline thread_local bool emptyHook_ = false;  // the last hook run was a base one
};

}  // namespace yoink

// Component::getComponent<T> needs the full scene object; every user of a component gets it.
#include "engine/core/scene_object.h"
