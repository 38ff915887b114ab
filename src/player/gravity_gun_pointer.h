#pragma once
// The player's hand. While a finger is down it aims through a steered screen point, grabs the
// first "CanGrab" object the ray meets, pulls it to the float point and holds it weightless;
// when the finger lifts it lets go, throwing the object if it reached the float point.
// All of its work runs in the physics step; a press whose frame ran no step is kept for the next.
#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace yoink {

class Animator;
class Line;
class Camera;
class Rigidbody;
class SkinnedMeshRenderer;
class MeshRenderer;

class GravityGunPointer : public Component {
    YOINK_COMPONENT(GravityGunPointer)
public:
    Ref<Line> AimLine;
    Ref<Transform> AimStart;
    Ref<Transform> FloatPoint;
    Ref<Transform> LookAt;
    float LaunchSpeed = 0;
    Ref<SkinnedMeshRenderer> handMesh;
    Ref<MeshRenderer> sleeveMesh;
    Ref<SceneObject> target;
    bool isLaunching = false;
    bool isAttracting = false;
    bool canShoot = true;
    // A throw that launched what the hand held (a let-go short of the float point only drops it).
    Signal OnThrow;
    Ref<SceneObject> thrown;  // what the last throw launched, for OnThrow's listeners

    void fields(FieldList& f) override;

    void Attract();
    void Throw();
    void Release();
    void ThumbsUp();

protected:
    void onBegin() override;
    void onStep() override;
    void onFrame() override;

private:
    // Takes hold of `hit` (or the shield it carries) in the step the ray meets it.
    void grab(SceneObject& hit, Vec2 pointer, Vec2 screen);
    void setPose(std::string_view on, std::string_view off);
    void showAimLine(bool on);
    // Turns LookAt toward `point`, then by the hand's fixed offset in its own frame.
    void aimHandAt(Vec3 point);
    Vec2 screenSize() const;
    void playSelect();
    void playRelease();

    Ref<Animator> animator;
    Ref<Rigidbody> targetBody;
    Ref<Camera> cam;
    bool mouseWasDownThisFrame = false;
    Vec2 mouseStart{0, 0};
    Vec2 grabDirectOffset{0, 0};
    bool mouseDown = false;
    // A press whose frame ran no physics step (a display faster than the 50 steps a second has
    // many), taken by the next step, which would not see it: the press flags last one frame.
    bool pressPending_ = false;
    std::int64_t steppedFrame_ = -1;
};

}  // namespace yoink
