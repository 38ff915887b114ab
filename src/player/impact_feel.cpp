/*
 * Gives hits and kills their visible weight. contact() turns an impact's speed into a short frame
 * hold, a camera shake and ground dust, each with its own threshold, while kill() chains kills
 * into a combo with a coin burst and a counter. shake_ and comboShown_ remember the running shake
 * and the current pop-up, so a new one replaces the old instead of stacking.
 */
#include "player/impact_feel.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "engine/tween/punch_shake.h"
#include "game/game_manager.h"
#include "game/ui_camera.h"
#include "locale/game_text.h"

namespace yoink {

void ImpactFeel::fields(FieldList& f) {
    f("shakeCamera", shakeCamera);
    f("dustTemplate", dustTemplate);
    f("coinBurstTemplate", coinBurstTemplate);
    f("comboTemplate", comboTemplate);
    f("hitStopFrames", hitStopFrames);
    f("hardHitSpeed", hardHitSpeed);
    f("shakeMinSpeed", shakeMinSpeed);
    f("shakePerSpeed", shakePerSpeed);
    f("maxShake", maxShake);
    f("shakeDuration", shakeDuration);
    f("dustMinSpeed", dustMinSpeed);
    f("comboWindow", comboWindow);
}

ImpactFeel* ImpactFeel::of(World& world) { return world.findObjectOfType<ImpactFeel>(); }

// Grows with speed up to a cap: if shakePerSpeed were 0.02 and maxShake 0.3, speed 10 would give
// 0.2 and speed 20 would give 0.3. A result of 0 makes shake() return before it kills the running
// shake, so a soft touch does not cut a strong one short.
float ImpactFeel::shakeStrength(float speed) const {
    GameManager* gm = GameManager::Instance();
    if ((gm && !gm->cameraShake) || speed < shakeMinSpeed) return 0;
    return std::min(speed * shakePerSpeed, maxShake);
}

void ImpactFeel::contact(Vec3 point, float speed, bool ground) {
    if (speed > hardHitSpeed) world().time().holdFrames(hitStopFrames);
    shake(shakeStrength(speed));
    if (ground && speed >= dustMinSpeed && dustTemplate) {
        SceneObject& dust = world().instantiate(*dustTemplate, point, identityQuat());
        // Speed 12 gives the template's scale factor 1; speed 6 is raised from 0.5 to 0.6 and
        // speed 24 is cut from 2 to 1.6.
        dust.transform().setLocalScale(Vec3(std::clamp(speed / 12, 0.6f, 1.6f)));
    }
}

void ImpactFeel::shake(float strength) {
    if (strength <= 0 || !shakeCamera) return;
    shake_.kill();  // the new one takes over from wherever the last one was
    Camera* cam = shakeCamera.get();
    shake_ = tween::shakeOffset(
        world(), [cam](Vec3 offset) { cam->drawOffset = offset; }, shakeDuration, strength, visual_, 25, 90, true, cam);
}

void ImpactFeel::kill(Vec3 position) {
    const float now = world().time().time();
    // With a window of 2 seconds, kills at 10, 11 and 15 count 1, 2 and 1. The combo_ > 0 test
    // keeps the first kill from being measured against a time no kill set.
    combo_ = combo_ > 0 && now - lastKillTime_ <= comboWindow ? combo_ + 1 : 1;
    lastKillTime_ = now;
    burstCoins(position);
    if (combo_ >= 2) showCombo();
}

// From the kill's place on screen, in the UI camera's world, to the counter.
void ImpactFeel::burstCoins(Vec3 position) {
    Camera* main = Camera::main(world());
    Camera* ui = uiCamera(world());
    if (!coinBurstTemplate || !main || !ui) return;
    const Vec3 screen = main->worldToScreenPoint(position);
    if (screen.z <= 0) return;  // behind the camera
    // The z of 10 is the depth from the UI camera; the main camera's depth has served its purpose
    // in the test above.
    world().instantiate(*coinBurstTemplate, ui->screenToWorldPoint({screen.x, screen.y, 10}), identityQuat());
}

void ImpactFeel::showCombo() {
    if (!comboTemplate) return;
    // A quick chain would otherwise pile counters on top of each other.
    if (comboShown_) world().destroy(*comboShown_);
    SceneObject& popup = world().instantiate(*comboTemplate);
    comboShown_ = Ref<SceneObject>(popup);
    const std::string line = withArgument(gameText("combo", "连击 ×{0}"), std::to_string(combo_));
    for (WorldText* text : popup.getComponentsInChildren<WorldText>()) text->text = line;  // the text and its shadow
    tween::punchScale(popup.transform(), Vec3(0.35f), 0.35f, 6, 0.5f);
}

void ImpactFeel::onBegin() {
    // The pop-up belongs to play: it leaves the win and fail screens alone.
    if (GameManager* gm = GameManager::Instance())
        gm->OnStateChange.add(*this, [this, gm] {
            if (gm->currentState() != GameState::Playing && comboShown_) world().destroy(*comboShown_);
        });
}

void ImpactFeel::onDestroy() { shake_.kill(true); }  // it draws from visual_, and the camera rests

}  // namespace yoink
