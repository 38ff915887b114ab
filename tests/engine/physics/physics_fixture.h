#pragma once
// A headless world with a physics service, a few shape builders and a contact recorder.
#include <functional>
#include <vector>

#include "engine/core/contact.h"
#include "engine/physics/physics.h"
#include "world_fixture.h"

namespace yoink::test {

// Records every contact and trigger entry its object hears; `onHit` acts inside the hook.
class Recorder final : public Component {
    YOINK_COMPONENT(Recorder)
public:
    std::vector<Contact> contacts;
    std::vector<Ref<Collider>> triggers;
    std::function<void(const Contact&)> onHit;

protected:
    void onContact(const Contact& c) override {
        contacts.push_back(c);
        if (onHit) onHit(c);
    }
    void onTriggerEnter(const Ref<Collider>& other) override { triggers.push_back(other); }
};

class PhysicsTest : public WorldTest {
protected:
    PhysicsWorld& physics = PhysicsWorld::of(world);

    // A static slab whose top face is the plane y = 0.
    SceneObject& floor(float top = 0) {
        SceneObject& o = world.createObject("Floor");
        o.transform().setPosition({0, top - 0.5f, 0});
        o.addComponent<BoxCollider>().setSize({40, 1, 40});
        return o;
    }
    // A box with a body of `mass`; with mass 0 it is static.
    SceneObject& box(Vec3 at, Vec3 size = {1, 1, 1}, float mass = 1, const char* name = "Box") {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        if (mass > 0) o.addComponent<Rigidbody>().setMass(mass);
        return o;
    }
    SceneObject& ball(Vec3 at, float radius = 0.5f, bool body = true, const char* name = "Ball") {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>().setRadius(radius);
        if (body) o.addComponent<Rigidbody>();
        return o;
    }
    static Rigidbody& rb(SceneObject& o) { return *o.getComponent<Rigidbody>(); }
    static Vec3 pos(SceneObject& o) { return o.transform().position(); }
    void seconds(float s) { frames(static_cast<int>(s / 0.02f + 0.5f)); }
};

}  // namespace yoink::test
