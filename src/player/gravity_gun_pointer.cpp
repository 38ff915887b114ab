/*
 * Input becomes two flags, isAttracting and isLaunching, and onStep acts on them: Attract while
 * attracting, Release otherwise, then Throw once the finger has lifted. Attract steers a ray until
 * grab() fills target and targetBody, and from then on pulls the target toward FloatPoint. Throw
 * and Release both empty those references and restore gravity, but Throw alone can add an impulse
 * and fire OnThrow. onFrame does no hand work; it just keeps a press for the next step.
 */
#include "player/gravity_gun_pointer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shapes.h"
#include "game/game_manager.h"
#include "game/tags_layers.h"
#include "player/grabbable.h"
#include "player/hand_poses.h"
#include "services/sound_manger.h"

namespace yoink {

namespace {
const Quat kHandTurn = eulerToQuat({0, -90, 20});
// World units per physics step. At 50 steps a second this is 17.5 units a second, so an object 7
// units away arrives in 20 steps.
constexpr float kPullPerStep = 0.35f;
}  // namespace

void GravityGunPointer::fields(FieldList& f) {
    f("AimLine", AimLine);
    f("AimStart", AimStart);
    f("FloatPoint", FloatPoint);
    f("LookAt", LookAt);
    f("LaunchSpeed", LaunchSpeed);
    f("handMesh", handMesh);
    f("sleeveMesh", sleeveMesh);
    f("canShoot", canShoot);
}

void GravityGunPointer::onBegin() {
    world().time().setTargetFrameRate(60);
    animator = Ref<Animator>(getComponent<Animator>());
    showAimLine(false);
    cam = Ref<Camera>(Camera::main(world()));
}

Vec2 GravityGunPointer::screenSize() const {
    Screen& s = Screen::of(world());
    return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

void GravityGunPointer::setPose(std::string_view on, std::string_view off) {
    if (!animator) return;
    animator->SetBool(on, true);
    animator->SetBool(off, false);
}

void GravityGunPointer::showAimLine(bool on) {
    if (AimLine) AimLine->object().setActive(on);
}

void GravityGunPointer::aimHandAt(Vec3 point) {
    if (!LookAt) return;
    LookAt->lookAt(point, vec3::up);
    // lookAt has just written a fresh rotation, so the fixed turn does not build up from step to
    // step.
    LookAt->setRotation(LookAt->rotation() * kHandTurn);
}

void GravityGunPointer::playSelect() {
    if (SoundManger* s = SoundManger::Instance()) s->PlaySelect();
}

void GravityGunPointer::playRelease() {
    if (SoundManger* s = SoundManger::Instance()) s->PlayRelease();
}

void GravityGunPointer::onFrame() {
    if (!canShoot || steppedFrame_ == world().time().frameCount() || !world().input().getMouseButtonDown(0)) return;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->currentState() != GameState::Playing && gm->isMousePositionOver2DCollider()) return;
    // The UI test is made now, while the pointer is still where the press landed; onStep does not
    // repeat it for a kept press.
    pressPending_ = !(gm && gm->isMousePositionOverUI());
}

void GravityGunPointer::onStep() {
    // Recorded before the early returns, so onFrame does not revive a press that a step in the
    // same frame already refused.
    steppedFrame_ = world().time().frameCount();
    if (!canShoot) return;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->currentState() != GameState::Playing && gm->isMousePositionOver2DCollider()) return;
    Input& in = world().input();
    if (in.getMouseButtonUp(0)) {
        setPose(hand_anim::kIdle, hand_anim::kPoint);
        showAimLine(false);
        mouseDown = false;
        if (isAttracting) isLaunching = true;
    }
    const bool pressed = (in.getMouseButtonDown(0) && !(gm && gm->isMousePositionOverUI())) || pressPending_;
    pressPending_ = false;
    if (pressed) {
        setPose(hand_anim::kPoint, hand_anim::kIdle);
        showAimLine(true);
        isAttracting = true;
        mouseWasDownThisFrame = true;
        Vec3 m = in.mousePosition();
        mouseStart = {m.x, m.y};
        mouseDown = true;
    }
    // mouseDown is set by an accepted press, so a button held since a press on the UI does not
    // start attracting.
    if (in.getMouseButton(0) && mouseDown) {
        showAimLine(true);
        isAttracting = true;
    }
    // Catches a lift that getMouseButtonUp did not report here. A kept press whose finger is
    // already up comes through this branch too: in this one step it attracts, may grab, and is
    // then let go by Throw.
    if (isAttracting && !isLaunching && !in.getMouseButton(0)) {
        setPose(hand_anim::kIdle, hand_anim::kPoint);
        showAimLine(false);
        isLaunching = true;
    }
    // A release no step saw (its frame ran none) still ends the press: the next one, over the
    // UI, must not find it held.
    if (!in.getMouseButton(0)) mouseDown = false;
    // Desktop poses for captures.
    if (in.getKeyDown(key::O)) {
        if (animator) animator->SetBool(hand_anim::kOK, true);
        if (LookAt) LookAt->lookAt(Vec3{-50, 1000, 0});
    }
    if (in.getKeyDown(key::T)) {
        if (animator) animator->SetBool(hand_anim::kThumbUp, true);
        if (LookAt) LookAt->lookAt(Vec3{-50, 1000, 0});
    }
    if (isAttracting) Attract();
    else Release();
    if (isLaunching) Throw();
}

void GravityGunPointer::Attract() {
    GameManager* gm = GameManager::Instance();
    // Over the UI the whole step is skipped: no aiming, no ray and no pull.
    if (gm && gm->isMousePositionOverUI()) return;
    const Vec2 size = screenSize();
    const float W = size.x, H = size.y;
    Vec3 m3 = world().input().mousePosition();
    const Vec2 m{m3.x, m3.y}, s = mouseStart;
    // Together with the aim line below this reduces to aim.x = s.x + 1.5 × drag.x and aim.y = 0.3H
    // + 0.5 × s.y + 2.5 × drag.y. On a 1000 × 2000 screen, a press at (400, 800) dragged to (440,
    // 820) gives offX 40 and offY 50, so the aim is (460, 1050).
    const float offX = 1.5f * (s.x - m.x) - (s.x - 0.5f * W);
    const float offY = 2.5f * (s.y - m.y) - 0.5f * (s.y - 0.5f * H);
    // The press step aims at the pointer itself, so a tap takes what lies under it. The steered
    // formula would already differ without a drag: a press at y = 800 on a screen 2000 high would
    // aim at y = 1000.
    const Vec2 aim = mouseWasDownThisFrame ? m : Vec2{0.5f * W - offX, 0.55f * H - offY};

    // The ray runs while the hand is empty, so a finger held down can sweep onto an object long
    // after the press.
    if (!target && cam) {
        Ray ray = cam->screenPointToRay({aim.x, aim.y, 0});
        auto hit = PhysicsWorld::of(world()).raycast(ray.origin, ray.direction, 5000);
        if (!hit) {
            grabDirectOffset = {0, 0};
        } else {
            aimHandAt(hit->point);
            if (AimLine && AimStart) {
                AimLine->start = AimStart->position();
                AimLine->end = hit->point;
            }
            SceneObject* obj = hit->object.get();
            if (obj && obj->compareTag(tags::kCanGrab)) grab(*obj, m, size);
        }
    }

    // Hand aim: 3 units in front of the camera, kept inside the hand's reach.
    if (cam) {
        // The same steered point as the ray's, shifted by grabDirectOffset, which is non-zero
        // after a grab made in the press step.
        Vec3 p =
            cam->screenToWorldPoint({grabDirectOffset.x + 0.5f * W - offX, grabDirectOffset.y + 0.55f * H - offY, 3});
        Vec3 clamped{std::clamp(p.x, -1.6f, 1.6f), std::clamp(p.y, 0.25f, 5.5f), p.z};
        aimHandAt(clamped);
        if (AimLine && AimStart) AimLine->start = AimStart->position();
        // The position is set directly, without forces, and moveTowards stops at FloatPoint
        // instead of overshooting. In the step of the grab this is the second pull, after the one
        // in grab(), so the object can move up to 0.7 units.
        if (target && FloatPoint) {
            target->transform().setPosition(
                moveTowards(target->transform().position(), FloatPoint->position(), kPullPerStep));
            if (AimLine) AimLine->end = target->transform().position();
        } else if (AimLine) {
            AimLine->end = clamped;
        }
    }
    // Cleared last because both the aim and grab() read it during the step.
    mouseWasDownThisFrame = false;
}

void GravityGunPointer::grab(SceneObject& hit, Vec2 m, Vec2 size) {
    SceneObject* grabbed = &hit;
    Grabbable* carrier = hit.getComponent<Grabbable>();
    SceneObject* shield = carrier ? carrier->tearableShield() : nullptr;
    bool tearShield = shield && shield->getComponent<Collider>();
    // Tested before target is set, so a refusal leaves the hand empty and still searching. A
    // shield about to be torn off is exempt, because it gets a body below if it has none.
    if (!tearShield && !hit.getComponent<Rigidbody>()) {
        // Level data fault: a grabbable thing must be a body. Grab nothing rather than crash.
        log::errorf("[POINTER] '{}' is tagged CanGrab but has no Rigidbody; not grabbed", hit.name());
        return;
    }
    target = Ref<SceneObject>(hit);
    playSelect();
    // The shield becomes an object of its own: collider on, a moving body, a Grabbable and no
    // parent. It then replaces the carrier as the target.
    if (tearShield) {
        shield->getComponent<Collider>()->setEnabled(true);
        if (auto* b = shield->getComponent<Rigidbody>()) b->setKinematic(false);
        else shield->addComponent<Rigidbody>();
        shield->addComponent<Grabbable>();
        shield->transform().setParent(nullptr, true);
        shield->setLayer(layers::kDefault);
        grabbed = shield;
        target = Ref<SceneObject>(*shield);
        // tearShield implies a carrier, so no null test is needed here.
        carrier->LooseShield();
    }
    Rigidbody* body = grabbed->getComponent<Rigidbody>();
    targetBody = Ref<Rigidbody>(body);
    // The body exists by now, either checked or added above. Zeroing its velocity keeps earlier
    // motion out of the hold.
    body->setVelocity({0, 0, 0});
    if (FloatPoint)
        grabbed->transform().setPosition(
            moveTowards(grabbed->transform().position(), FloatPoint->position(), kPullPerStep));
    body->setUseGravity(false);
    if (animator) animator->SetBool(hand_anim::kPoint, true);
    showAimLine(true);
    if (auto* g = grabbed->getComponent<Grabbable>()) g->OnGrab();
    // Half the pointer's distance from the screen centre: a press at (700, 900) on a 1000 × 2000
    // screen gives (100, -50). A grab made while dragging starts with no offset.
    grabDirectOffset = mouseWasDownThisFrame
                           ? Vec2{(m.x - std::floor(size.x / 2)) * 0.5f, (m.y - std::floor(size.y / 2)) * 0.5f}
                           : Vec2{0, 0};
    if (GameManager* gm = GameManager::Instance(); gm && app::platform() != "Android")
        gm->Haptic(HapticKind::MediumImpact);
}

void GravityGunPointer::Throw() {
    SceneObject* t = target.get();
    bool launched = false;
    if (t)
        if (auto* g = t->getComponent<Grabbable>()) g->OnRelease();
    if (Rigidbody* body = targetBody.get()) {
        body->setUseGravity(true);
        // An object still 0.75 units or more from FloatPoint just gets its gravity back and drops.
        if (t && FloatPoint && glm::distance(FloatPoint->position(), t->transform().position()) < 0.75f) {
            Vec3 f = FloatPoint->forward();
            // The launch goes against FloatPoint's forward, with the sideways part cut to three
            // quarters and the vertical part to half. With LaunchSpeed 20 and forward (0, 0.6,
            // -0.8) the impulse is (0, -6, 16).
            Vec3 impulse{-0.75f * LaunchSpeed * f.x, -0.5f * LaunchSpeed * f.y, -LaunchSpeed * f.z};
            if (isFinite(impulse)) {
                body->addForce(impulse, ForceMode::Impulse);
                launched = true;
            } else {
                log::error("[POINTER] throw impulse is not finite; the object is dropped instead");
            }
        }
    }
    playRelease();
    target.reset();
    targetBody.reset();
    isAttracting = false;
    isLaunching = false;
    // Listeners run after the hand is emptied, so they see no target and may read `thrown`. A mere
    // drop leaves `thrown` at the previous launch.
    if (launched) {
        thrown = t ? Ref<SceneObject>(*t) : Ref<SceneObject>();
        OnThrow();
    }
}

void GravityGunPointer::Release() {
    if (SceneObject* t = target.get())
        if (auto* g = t->getComponent<Grabbable>()) {
            g->OnRelease();
            // Holds even when an OnRelease override does not reach the base.
            g->isGrabbed = false;
        }
    if (Rigidbody* body = targetBody.get()) body->setUseGravity(true);
    playRelease();
    target.reset();
    targetBody.reset();
    isAttracting = false;
}

void GravityGunPointer::ThumbsUp() {
    if (animator) animator->SetBool(hand_anim::kThumbUp, true);
    if (LookAt) LookAt->lookAt(Vec3{-50, 1000, 0});
}

}  // namespace yoink
