#include "game/register.h"

#include "engine/data/component_registry.h"
#include "game/game_manager.h"
#include "game/hand_skin.h"
#include "game/player_item.h"
#include "game/transition.h"

namespace yoink {

void registerGameCoreComponents(ComponentRegistry& r) {
    r.add<GameManager>();
    r.add<Transition>();
    r.add<PlayerItem>();
    r.addAsset<HandSkin>();
}

}  // namespace yoink
