/*
 * Tells the component registry which types the game has, one call per type, with the type itself
 * as the only argument. Components go in through add and asset records through addAsset. The
 * function keeps no state of its own; all it does lands in the registry the caller passes in.
 */
#include "game/register.h"

#include "enemies/bullet.h"
#include "enemies/enemy.h"
#include "enemies/enemy_change.h"
#include "enemies/enemy_health_bar.h"
#include "enemies/enemy_pose_driver.h"
#include "enemies/enemy_spawner.h"
#include "enemies/extra_spawner.h"
#include "enemies/in_game_ui_marker.h"
#include "enemies/muzzle_flash.h"
#include "enemies/object_shooter.h"
#include "enemies/trajectory_simulation.h"
#include "enemies/weapon.h"
#include "engine/data/component_registry.h"
#include "game/game_manager.h"
#include "game/main_scene.h"
#include "game/transition.h"
#include "services/push_item.h"
#include "ui/simple_button.h"
#include "ui/start_ui.h"
#include "ui/click_sound.h"
#include "ui/coin_ui.h"
#include "ui/exit_panel.h"
#include "ui/fall_screen_ui.h"
#include "ui/force_aspect_ratio.h"
#include "ui/in_game_ui.h"
#include "ui/level_progress_ui.h"
#include "ui/localize_text.h"
#include "ui/manager_link.h"
#include "ui/no_scale.h"
#include "ui/pulse.h"
#include "ui/screen_anchor.h"
#include "ui/screen_fade.h"
#include "ui/setting_panel.h"
#include "ui/start_screen.h"
#include "ui/text_shadow.h"
#include "ui/tutorial_arrow.h"
#include "ui/win_coins_effect.h"
#include "ui/win_screen_ui.h"
#include "level/backgrounds.h"
#include "level/level.h"
#include "level/level_group.h"
#include "level/scenery_motion.h"
#include "player/cameras.h"
#include "player/grabbable.h"
#include "player/gravity_gun_pointer.h"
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
    // Game flow.
    r.add<GameManager>();
    // Transition, like the other components here, is named by type alone; its saved values,
    // duration and canvas, are described by its own fields().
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
    // Screens and their helpers.
    r.add<InGameUI>();
    r.add<LevelProgressUI>();
    r.add<CoinUI>();
    r.add<TutorialArrow>();
    r.add<WinScreenUI>();
    r.add<WinCoinsEffect>();
    r.add<FallScreenUI>();
    r.add<StartScreen>();
    r.add<SettingPanel>();
    r.add<ExitPanel>();
    r.add<ScreenAnchor>();
    r.add<NoScaleOrthographic>();
    r.add<NoScalePerspective>();
    r.add<ForceAspectRatio>();
    r.add<LocalizeText>();
    r.add<ManagerLink>();
    r.add<ClickSound>();
    r.add<ScreenFade>();
    r.add<Pulse>();
    r.add<TextShadow>();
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
    // The two gradients are separate types because each colours a different shape component: the
    // first looks for a RegularPolygon on its object, the second for a Quad.
    r.add<BackgroundGradientPoly>();
    r.add<BackgroundGradientQuad>();
    // Has no behaviour, yet it is a component with a field list that scenes carry, so it is
    // registered like the rest.
    r.add<BackgroundSelect>();
    r.addAsset<LevelTheme>();
    // A LevelGroup is a plain struct with kAssetType and a field list, not a Component, so it goes
    // through addAsset.
    r.addAsset<LevelGroup>();
    // Player and enemies.
    r.add<Player>();
    r.add<Dangerous>();
    r.add<Grabbable>();
    r.add<Shield>();
    r.add<GravityGunPointer>();
    r.add<HandPoses>();
    // The general type is registered in its own right, next to the bomb and saw kinds, since it is
    // a concrete component with its own id, level and price.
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
    r.add<EnemyChange>();
    r.add<EnemyHealthBar>();
    r.add<EnemyPoseDriver>();
    r.add<Weapon>();
    r.add<Gun>();
    r.add<Bullet>();
    r.add<MuzzleFlash>();
    r.add<InGameUIMarker>();
    r.add<ExtraSpawner>();
    r.add<ObjectShooter>();
    r.add<ObjectShooterPath>();
    r.add<TrajectorySimulation>();
}

}  // namespace yoink
