/*
 * Enters the level types in the registry it is given, components through add and records through
 * addAsset.
 */
#include "level/register.h"

#include "engine/data/component_registry.h"
#include "level/backgrounds.h"
#include "level/level.h"
#include "level/level_group.h"
#include "level/level_loop.h"
#include "level/level_theme.h"
#include "level/scenery_motion.h"

namespace yoink {

void registerLevelComponents(ComponentRegistry& r) {
    r.add<LevelLoop>();
    r.add<Level>();
    r.add<SineMove>();
    r.add<Rotator>();
    r.add<AutoDestroy>();
    r.add<AudioInAnimation>();
    r.add<FreezeAllUntilCollision>();
    r.add<BackgroundGradientPoly>();
    r.add<BackgroundGradientQuad>();
    r.add<BackgroundSelect>();
    // LevelTheme has no Component base, just kAssetType and fields(), so it goes in through
    // addAsset.
    r.addAsset<LevelTheme>();
    r.addAsset<LevelGroup>();
}

}  // namespace yoink
