#pragma once
// A shooter's bullet. It flies straight at a point near the camera, moved by itself (its body
// is kinematic), looking one step ahead with a ray; reaching the player it deals
// BULLET_DAMAGE, meeting anything else it drops as an ordinary body the hand may catch and
// throw back. It lives MaxLifeSeconds from its creation or from the last step it was held.
#include "player/grabbable.h"

namespace yoink {

class Rigidbody;
class Camera;

class Bullet : public Grabbable {
    YOINK_COMPONENT(Bullet)
public:
    static constexpr int BULLET_DAMAGE = 100;

    float Speed = 10;  // world units per second; the gun sets it
    float MaxLifeSeconds = 2;

    void fields(FieldList& f) override;
    void OnGrab() override;

    bool hit() const { return isHit; }
    // The point the player is hit at: one unit below the camera.
    static Vec3 playerPoint(const Transform& camera) { return camera.position() + Vec3{0, -1, 0}; }

protected:
    void onBegin() override;
    void onStep() override;
    void onContact(const Contact& contact) override;

private:
    // Stops flying: physics takes the bullet over and the trail ends.
    void stopFlying();

    bool isHit = false;
    float startTime = 0;
    Ref<Rigidbody> body;
    Ref<Camera> mainCamera;
};

}  // namespace yoink
