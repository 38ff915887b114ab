/*
 * Shows the push item while the publisher SDK reports one and hides it otherwise, including when
 * no SDK is present.
 */
#include "ui/start_ui.h"

#include "engine/core/log.h"
#include "game/game_manager.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "services/push_item.h"

namespace yoink {

void StartUI::fields(FieldList& f) {
    f("pushHotItem", pushHotItem);
    f("pushObject", pushObject);
}

void StartUI::operations(OperationList& ops) {
    ops("OpenGm", [this] { OpenGm(); });
}

void StartUI::ActivationPushItem(bool enabled) {
    if (!enabled) {
        log::info("隐藏互推");
        if (pushHotItem) pushHotItem->SetVisible(false);
        return;
    }
    log::info("展示互推");
    platform::PublisherSdk* sdk = platform::services().publisher;
    if (sdk && sdk->IsHaveHotPushItem()) {
        // The container is switched on before the item is made visible. Hiding goes through
        // SetVisible(false) alone and leaves the container active.
        if (pushObject && !pushObject->activeSelf()) pushObject->setActive(true);
        if (pushHotItem) pushHotItem->SetVisible(true);
    } else {
        log::info("没有互推");
        if (pushHotItem) pushHotItem->SetVisible(false);
    }
}

void StartUI::OpenGm() {
    // Does nothing while there is no GameManager.
    if (GameManager* gm = GameManager::Instance()) gm->DebugMenu();
}

}  // namespace yoink
