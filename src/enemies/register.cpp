/*
 * Enters the enemy component types in the registry it is given, one add call per type.
 */
#include "enemies/register.h"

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

namespace yoink {

// A new component type needs its own add here, with its header included above, to be entered along
// with the others.
void registerEnemyComponents(ComponentRegistry& r) {
    r.add<Enemy>();
    r.add<EnemySpawner>();
    r.add<EnemyChange>();
    r.add<EnemyHealthBar>();
    r.add<EnemyPoseDriver>();
    // Weapon and Gun are separate entries, because add takes one exact type and the base does not
    // stand in for the derived class.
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
