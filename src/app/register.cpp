/*
 * Fills the component registry by calling one register function per game layer, then adding the
 * main scene's and boot scene's own types directly.
 */
#include "app/register.h"

#include "app/main_scene.h"
#include "app/scene_loading.h"
#include "enemies/register.h"
#include "engine/data/component_registry.h"
#include "game/register.h"
#include "level/register.h"
#include "player/register.h"
#include "services/register.h"
#include "ui/register.h"

namespace yoink {

void registerGameComponents(ComponentRegistry& r) {
    // Each game layer, bottom up, then the main scene's glue.
    registerGameCoreComponents(r);
    registerServiceComponents(r);
    registerPlayerComponents(r);
    registerLevelComponents(r);
    registerEnemyComponents(r);
    registerScreenComponents(r);
    // This list is kept by hand, so a new component in the app headers needs its own line here.
    r.add<MainScene>();
    r.add<StateActivator>();
    r.add<UIManager>();
    r.add<MainUI>();
    r.add<Quit>();
    r.add<LoadingUI>();
    r.add<change>();
    r.add<SceneLoading>();
}

}  // namespace yoink
