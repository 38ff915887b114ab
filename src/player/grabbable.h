#pragma once
// What the hand can pick up: a highlight outline while held, a light haptic on hard contacts,
// and housekeeping for objects that fall out of the level.
#include "engine/core/component.h"

namespace yoink {

class Outline;
class SceneObject;

class Grabbable : public Component {
    YOINK_COMPONENT(Grabbable)
public:
    bool isGrabbed = false;
    float grabbedTime = 0;
    bool startAsleep = false;

    void fields(FieldList& f) override {
        f("isGrabbed", isGrabbed);
        f("startAsleep", startAsleep);
    }
    void operations(OperationList& ops) override {
        ops("smallHaptic", [this] { smallHaptic(); });
    }

    // Every override does its own work first and calls the base last (OnGrab) or first
    // (OnRelease).
    virtual void OnGrab();
    virtual void OnRelease();
    // A lighter outline while the pointer rests on the thing, before any press; nothing while
    // it is held (the held outline stays).
    void Hover(bool on);

    // What the hand and its blasts do to a carrier such as an enemy; nothing for a plain thing.
    // The shield the hand would tear off instead of grabbing the carrier, if it holds one.
    virtual SceneObject* tearableShield() const { return nullptr; }
    // The carrier forgets its shield; the caller handles the shield object.
    virtual void LooseShield() {}
    // An explosion at `centre` with `radius` reached this thing's collider.
    virtual void OnBlast(Vec3 centre, float radius) {
        (void)centre;
        (void)radius;
    }

protected:
    void onCreate() override;
    void onFrame() override;
    void onContact(const Contact& contact) override;
    void smallHaptic();

    Ref<Outline> outline;
};

// A shield carried by an enemy; grabbing it tears it off.
class Shield final : public Grabbable {
    YOINK_COMPONENT(Shield)
public:
    Ref<Grabbable> enemy;  // the carrier
    void OnGrab() override;
    void OnRelease() override { Grabbable::OnRelease(); }
};

}  // namespace yoink
