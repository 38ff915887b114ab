#pragma once
// The weight of a hit: a hit-stop on a hard hit, a camera shake scaled by the impact, dust where
// a body lands hard, coins bursting from a kill toward the counter, and a pop-up for kills in
// quick succession. One on the player rig; enemies report their contacts and deaths to it
// through of(world) (nothing happens without one).
//
// Only the hit-stop changes the game (it holds game time for a few frames). The rest only
// shows, so its draws come from a source of its own, never the game's.
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace yoink {

class Camera;

class ImpactFeel : public Component {
    YOINK_COMPONENT(ImpactFeel)
public:
    Ref<Camera> shakeCamera;  // shaken as drawn only (Camera::drawOffset), so play never moves
    Ref<SceneObject> dustTemplate, coinBurstTemplate, comboTemplate;
    int hitStopFrames = 4;
    float hardHitSpeed = 13;  // hits faster than this stop time (the speed that costs a hit point)
    float shakeMinSpeed = 6;  // softer contacts do not shake
    float shakePerSpeed = 0.008f;
    float maxShake = 0.22f;  // world units
    float shakeDuration = 0.3f;
    float dustMinSpeed = 6;    // a landing on the ground faster than this raises dust
    float comboWindow = 1.2f;  // game seconds between kills that still make one combo

    void fields(FieldList& f) override;

    // The player rig's, or null.
    static ImpactFeel* of(World& world);

    // A contact of an enemy at `speed` (the relative velocity's length) at `point`; `ground`:
    // the other side is the ground.
    void contact(Vec3 point, float speed, bool ground);
    // An enemy died at `position`.
    void kill(Vec3 position);

    // The shake a contact at `speed` gives: 0 below shakeMinSpeed, growing with the speed up
    // to maxShake; 0 with the settings' shake switch off.
    float shakeStrength(float speed) const;
    // Kills in the current combo (1 after a lone kill, 0 before any).
    int combo() const { return combo_; }

protected:
    void onBegin() override;
    void onDestroy() override;

private:
    void shake(float strength);
    void burstCoins(Vec3 position);
    void showCombo();

    Random visual_{0x1d0c};  // the effects' own source
    Tween shake_;
    float lastKillTime_ = 0;
    int combo_ = 0;
    Ref<SceneObject> comboShown_;
};

}  // namespace yoink
