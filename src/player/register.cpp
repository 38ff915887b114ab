/*
 * Hands the registry it is given the player's component types: the rig, what the hand grabs, the
 * power-ups, the cameras and the effects. Another component type here takes its header above and
 * one more add line in the function.
 */
#include "player/register.h"

#include "engine/data/component_registry.h"
#include "player/cameras.h"
#include "player/grab_hover.h"
#include "player/grabbable.h"
#include "player/gravity_gun_pointer.h"
#include "player/hand_poses.h"
#include "player/impact_feel.h"
#include "player/player.h"
#include "player/power_ups.h"
#include "player/scale_fade.h"

namespace yoink {

void registerPlayerComponents(ComponentRegistry& r) {
    r.add<Player>();
    r.add<Dangerous>();
    r.add<Grabbable>();
    r.add<Shield>();
    r.add<GravityGunPointer>();
    r.add<GrabHover>();
    r.add<HandPoses>();
    r.add<PlayerItemBomb>();
    r.add<PlayerItemBuzzSaw>();
    r.add<Explosive>();
    r.add<Explosion>();
    r.add<ScaleFade>();
    r.add<SlightlyLookCamera>();
    r.add<SimpleCameraFollow>();
    r.add<ImpactFeel>();
}

}  // namespace yoink
