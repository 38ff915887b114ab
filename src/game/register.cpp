#include "game/register.h"

#include "enemies/enemy.h"
#include "enemies/enemy_spawner.h"
#include "engine/data/component_registry.h"
#include "engine/physics2d/collider2d.h"
#include "game/game_manager.h"
#include "game/main_scene.h"
#include "game/transition.h"
#include "services/push_item.h"
#include "ui/simple_button.h"
#include "ui/start_ui.h"
#include "level/backgrounds.h"
#include "level/level.h"
#include "level/level_group.h"
#include "level/scenery_motion.h"
#include "player/cameras.h"
#include "player/grabbable.h"
#include "player/gravity_gun_pointer.h"
#include "engine/anim/animator.h"
#include "engine/fx/feedbacks.h"
#include "services/sound_manger.h"
#include "player/hand_poses.h"
#include "player/hand_skin.h"
#include "player/player.h"
#include "player/player_item.h"
#include "player/scale_fade.h"
#include "services/attribution_agent.h"
#include "services/global_date.h"
#include "services/native_ad_manger.h"

namespace yoink {

void registerGameComponents(ComponentRegistry& r) {
    // Engine pieces that live in small modules of their own.
    r.add<BoxCollider2D>();
    r.add<CircleCollider2D>();
    // Game flow.
    r.add<GameManager>();
    r.add<Transition>();
    r.add<MainScene>();
    r.add<StateActivator>();
    r.add<UIManager>();
    r.add<MainUI>();
    r.add<Quit>();
    r.add<LoadingUI>();
    r.add<change>();
    r.add<SimpleButton>();
    r.add<MultiButtonsMenu>();
    r.add<StartUI>();
    r.add<PushItem>();
    r.add<NativeAdManger>();
    r.add<GlobalDate>();
    r.add<AttributionAgent>();
    // Levels and scenery.
    r.add<Level>();
    r.add<SineMove>();
    r.add<Rotator>();
    r.add<AutoDestroy>();
    r.add<AudioInAnimation>();
    r.add<FreezeAllUntilCollision>();
    r.add<BackgroundGradientPoly>();
    r.add<BackgroundGradientQuad>();
    r.add<BackgroundSelect>();
    r.addAsset<LevelTheme>();
    r.addAsset<LevelGroup>();
    // Player and enemies.
    r.add<Animator>();
    r.add<Feedbacks>();
    r.add<Player>();
    r.add<Dangerous>();
    r.add<Grabbable>();
    r.add<Shield>();
    r.add<GravityGunPointer>();
    r.add<HandPoses>();
    r.add<PlayerItem>();
    r.add<PlayerItemBomb>();
    r.add<PlayerItemBuzzSaw>();
    r.add<Explosive>();
    r.add<Explosion>();
    r.add<ScaleFade>();
    r.add<SoundManger>();
    r.add<SlightlyLookCamera>();
    r.add<SimpleCameraFollow>();
    r.addAsset<HandSkin>();
    r.add<Enemy>();
    r.add<EnemySpawner>();
}

}  // namespace yoink
