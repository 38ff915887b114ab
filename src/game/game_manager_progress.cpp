// Start-up, loading and saving progress, skins.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/game_manager.h"
#include "game/platform_bridge.h"
#include "locale/locale_manager.h"
#include "locale/locale_source.h"
#include "platform/analytics/game_analytics.h"
#include "platform/services.h"

namespace yoink {

namespace {
PrefStore& prefs() {
    PrefStore* p = platform::services().prefs;
    assert(p && "the preference store is installed before the game starts");
    return *p;
}

// Reads a 0/1 switch, writing 1 the first time.
int readSwitch(const char* key) {
    if (prefs().hasKey(key)) return prefs().getInt(key);
    prefs().setInt(key, 1);
    return 1;
}
}  // namespace

void GameManager::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(object());
        return;
    }
    _instance = Ref<GameManager>(*this);
    world().keepAcrossScenes(object());

    int sound = readSwitch("sound");
    int haptic = readSwitch("haptic");
    setGlobalVolume(world(), sound == 1 ? 1.0f : 0.0f);
    haptics = haptic == 1;

    levelIndex = prefs().getInt("levelIndex");
    coins = prefs().getInt("coins");

    localeManager = std::make_unique<LocaleManager>();
    setLocaleManagerSource([] {
        GameManager* gm = Instance();
        return gm ? gm->localeManager.get() : nullptr;
    });
    if (localeJson) localeManager->init(localeJson->text);

    if (auto* a = platform::services().analytics) a->initialize();
    AssignLevelGroup();

    sortedSkins = allSkins;
    std::sort(sortedSkins.begin(), sortedSkins.end(),
              [](const AssetRef<HandSkin>& a, const AssetRef<HandSkin>& b) { return a->unlockLevel < b->unlockLevel; });

    std::string savedSkin = prefs().getString("skin");
    if (levelIndex > 2 && !prefs().hasKey("skin") && !prefs().hasKey("checkpoint_lvl2") && !prefs().hasKey("unlockstartlevel"))
        prefs().setInt("unlockstartlevel", levelIndex);
    prefs().setInt("version", VERSION_NUMBER);
    log::info("CURRENTSKINID" + savedSkin);

    for (auto& skin : sortedSkins) {
        skin->locked = !prefs().hasKey(skin->id);
        if (skin->id == savedSkin) handSkin = skin;
    }

    std::string savedItem = prefs().getString("playerItem");
    for (auto& item : playerItems) {
        if (!item) continue;
        item->level = 0;
        if (prefs().hasKey(item->id)) item->level = prefs().getInt(item->id);
        if (item->id == savedItem) playerItem = item;
    }

    std::string list;
    for (auto& skin : sortedSkins) list += (list.empty() ? "" : ", ") + skin->id;
    log::info("[" + list + "]");
}

void GameManager::AssignLevelGroup() {
    GameManager* gm = &registered();
    gm->RVFlow = true;
    gm->RVShop = true;
    Levels = LevelGroupA ? LevelGroupA->levels : std::vector<Ref<Level>>{};
    // The main scene cycles past the end of the list with (N - 3) and (N - 4) as divisors:
    // a shorter list would fail mid-game, so it is refused here, where the cause is plain.
    if (Levels.size() < 5) {
        log::errorf("[LEVELGROUP] the level list has {} levels; at least 5 are needed. No level will be played.",
                    Levels.size());
        Levels.clear();
    }
    log::info("[LEVELGROUP] " + prefs().getString("levelGroup"));
    log::info("[RVFLOW]: " + std::to_string(prefs().getInt("RVFlow2")) + " : " + (RVFlow ? "True" : "False"));
    log::info("AWAKE");
}

void GameManager::Save() {
    prefs().setInt("levelIndex", levelIndex);
    prefs().setInt("coins", coins);
    GameManager* gm = &registered();
    if (gm->handSkin) prefs().setString("skin", gm->handSkin->id);
    if (playerItem) prefs().setString("playerItem", playerItem->id);
    prefs().flush();
    log::info("[GAMEMANAGER] SAVED");
}

void GameManager::ResetSave() {
    levelIndex = 0;
    prefs().setInt("levelIndex", 0);
    prefs().flush();
    log::info("Reset Save");
}

void GameManager::unlockSkin(HandSkin& skin) {
    GameManager* gm = &registered();
    for (auto& s : allSkins)
        if (s.get() == &skin) gm->handSkin = s;
    prefs().setInt(skin.id, 1);
    prefs().setString("skin", skin.id);
    log::info("UNLOCKED SKIN:" + skin.id);
    prefs().flush();
}

HandSkin* GameManager::getSkinByID(const std::string& id) {
    for (auto& s : allSkins)
        if (s && s->id == id) return s.get();
    return nullptr;
}

std::string GameManager::getText(const std::string& id) { return localeManager ? localeManager->getText(id, false) : id; }
std::string GameManager::fixText(const std::string& input) { return localeManager ? localeManager->fixText(input, false) : input; }

}  // namespace yoink
