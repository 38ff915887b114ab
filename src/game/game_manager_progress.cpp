// Start-up, saving, skins and texts: the manager's side of the saved progress.
#include <algorithm>

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/game_manager.h"
#include "game/game_rules.h"
#include "game/platform_bridge.h"
#include "locale/locale_manager.h"
#include "locale/locale_source.h"
#include "platform/analytics/game_analytics.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"

namespace yoink {

void GameManager::onCreate() {
    // A later copy must return here: the code below would repeat the start-up work and take over
    // the registration from the manager already in use.
    if (_instance && _instance.get() != this) {
        world().destroy(object());
        return;
    }
    _instance = Ref<GameManager>(*this);
    world().keepAcrossScenes(object());

    int sound = Progress::readSwitch("sound");
    int haptic = Progress::readSwitch("haptic");
    // A profile with no saved switch starts audible, because readSwitch() returns 1 for a missing
    // key.
    setGlobalVolume(world(), sound == 1 ? 1.0f : 0.0f);
    haptics = haptic == 1;
    cameraShake = Progress::readSwitch("shake") == 1;
    if (const app::Settings* settings = platform::services().settings)
        frameRate_.fixedMsaa = FrameRatePolicy::fixedMsaaFrom(settings->getString("render.msaa", "auto"));

    // Has to precede markFirstStartOfThisVersion() below, which tests the loaded level; with the
    // initial 0 it would never record a starting level.
    progress_.load();

    localeManager = std::make_unique<LocaleManager>();
    // Captures nothing and asks Instance() on each call, so the locale source turns null with the
    // manager instead of keeping a stale pointer.
    setLocaleManagerSource([] {
        GameManager* gm = Instance();
        return gm ? gm->localeManager.get() : nullptr;
    });
    if (localeJson) localeManager->init(localeJson->text);

    if (auto* a = platform::services().analytics) a->initialize();
    // The SDK's full-screen ads report their ends to the registered manager, whichever it is then.
    if (auto* sdk = platform::services().publisher)
        sdk->setAdCompletions({.interstitial =
                                   [] {
                                       if (GameManager* gm = Instance()) gm->interstitialAdCompleted();
                                   },
                               .rewarded =
                                   [] {
                                       if (GameManager* gm = Instance()) gm->rewardedVideoCompleted();
                                   }});
    AssignLevelGroup();

    // Sorts a copy, leaving allSkins in the order of the data.
    sortedSkins = allSkins;
    // Stable: skins of one level keep the file's order with every standard library.
    std::stable_sort(
        sortedSkins.begin(), sortedSkins.end(),
        [](const AssetRef<HandSkin>& a, const AssetRef<HandSkin>& b) { return a->unlockLevel < b->unlockLevel; });

    std::string savedSkin = Progress::wornSkin();
    progress_.markFirstStartOfThisVersion();
    log::info("CURRENTSKINID" + savedSkin);

    for (auto& skin : sortedSkins) {
        // `locked` is not among the skin's data fields, so it is rebuilt from the store at
        // start-up.
        skin->locked = !Progress::ownsSkin(skin->id);
        // A saved id that matches no skin leaves handSkin as it was.
        if (skin->id == savedSkin) handSkin = skin;
    }

    std::string savedItem = Progress::chosenItem();
    for (auto& item : playerItems) {
        if (!item) continue;
        item->level = Progress::itemLevel(item->id);
        if (item->id == savedItem) playerItem = item;
    }

    std::string list;
    for (auto& skin : sortedSkins) list += (list.empty() ? "" : ", ") + skin->id;
    log::info("[" + list + "]");
}

void GameManager::Save() {
    // The skin comes from the registered manager, where unlockSkin() puts it. An unset skin or
    // item becomes an empty id, which tells Progress::save() to leave that key alone.
    GameManager& gm = registered();
    // Said only of a save that reached the file: the store has warned once when it could not.
    if (progress_.save(gm.handSkin ? gm.handSkin->id : std::string(), playerItem ? playerItem->id : std::string()))
        log::info("[GAMEMANAGER] SAVED");
}

// Only the level goes back; coins, skins and power-up levels keep their values.
void GameManager::ResetSave() {
    progress_.resetLevel();
    log::info("Reset Save");
}

void GameManager::unlockSkin(HandSkin& skin) {
    GameManager& gm = registered();
    // Compares addresses, not ids, to find the list's own reference to this skin. A skin outside
    // allSkins is still saved as owned and worn, but handSkin does not change.
    for (auto& s : allSkins)
        if (s.get() == &skin) gm.handSkin = s;
    Progress::unlockSkin(skin.id);
    log::info("UNLOCKED SKIN:" + skin.id);
}

HandSkin* GameManager::getSkinByID(const std::string& id) {
    // Null entries are skipped, and the first match wins if two skins share an id.
    for (auto& s : allSkins)
        if (s && s->id == id) return s.get();
    return nullptr;
}

std::string GameManager::getText(const std::string& id) {
    // Without a locale manager the id itself serves as the text.
    return localeManager ? localeManager->getText(id, false) : id;
}
std::string GameManager::fixText(const std::string& input) {
    return localeManager ? localeManager->fixText(input, false) : input;
}

}  // namespace yoink
