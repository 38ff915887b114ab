/*
 * Forwards named operations to the GameManager, looked up anew on each press so that no reference
 * is kept between presses; with no manager a press does nothing.
 */
#include "ui/manager_link.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/game_manager.h"

namespace yoink {

void ManagerLink::operations(OperationList& ops) {
    ops("OpenShop", [this] { OpenShop(); });
    ops("StartGame", [] {
        if (GameManager* gm = GameManager::Instance()) gm->StartGame();
    });
    ops("RestartLevel", [] {
        if (GameManager* gm = GameManager::Instance()) gm->RestartLevel();
    });
    ops("DebugMenu", [] {
        if (GameManager* gm = GameManager::Instance()) gm->DebugMenu();
    });
}

void ManagerLink::OpenShop() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A negative index means the scene is absent, so the manager is not asked at all.
    if (world().sceneIndex("Shop") < 0) {
        log::warn("[SHOP] no Shop scene in this build; the shop button does nothing");
        return;
    }
    gm->OpenShop();
}

}  // namespace yoink
