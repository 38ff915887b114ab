#include "game/progress.h"

#include <cassert>

#include "engine/prefs/pref_store.h"
#include "platform/services.h"

namespace yoink {

namespace {
PrefStore& prefs() {
    PrefStore* p = platform::services().prefs;
    assert(p && "the preference store is installed before the game starts");
    return *p;
}
}  // namespace

int Progress::readSwitch(const char* key) {
    PrefStore* p = platform::services().prefs;
    if (!p) return 1;
    if (p->hasKey(key)) return p->getInt(key) == 1 ? 1 : 0;
    p->setInt(key, 1);
    return 1;
}

void Progress::writeSwitch(const char* key, int value) {
    if (PrefStore* p = platform::services().prefs) p->setInt(key, value);
}

void Progress::load() {
    levelIndex_ = prefs().getInt("levelIndex");
    coins_ = prefs().getInt("coins");
}

void Progress::markFirstStartOfThisVersion() {
    if (levelIndex_ > 2 && !prefs().hasKey("skin") && !prefs().hasKey("checkpoint_lvl2") && !prefs().hasKey("unlockstartlevel"))
        prefs().setInt("unlockstartlevel", levelIndex_);
    prefs().setInt("version", VERSION_NUMBER);
}

void Progress::save(const std::string& skinId, const std::string& itemId) {
    prefs().setInt("levelIndex", levelIndex_);
    prefs().setInt("coins", coins_);
    if (!skinId.empty()) prefs().setString("skin", skinId);
    if (!itemId.empty()) prefs().setString("playerItem", itemId);
    prefs().flush();
}

void Progress::saveCoins() {
    prefs().setInt("coins", coins_);
    prefs().flush();
}

void Progress::resetLevel() {
    levelIndex_ = 0;
    prefs().setInt("levelIndex", 0);
    prefs().flush();
}

bool Progress::spendCoins(int price) {
    if (price < 0 || coins_ < price) return false;
    coins_ -= price;
    return true;
}

int Progress::unlockStartLevel() { return prefs().getInt("unlockstartlevel"); }

void Progress::saveLevelIndex() {
    prefs().setInt("levelIndex", levelIndex_);
    prefs().flush();
}

void Progress::eraseAll() {
    levelIndex_ = 0;
    coins_ = 0;
    prefs().deleteAll();
    prefs().flush();
}

bool Progress::ownsSkin(const std::string& skinId) { return prefs().hasKey(skinId); }
std::string Progress::wornSkin() { return prefs().getString("skin"); }

void Progress::unlockSkin(const std::string& skinId) {
    prefs().setInt(skinId, 1);
    prefs().setString("skin", skinId);
    prefs().flush();
}

std::string Progress::chosenItem() { return prefs().getString("playerItem"); }

int Progress::itemLevel(const std::string& itemId) { return prefs().hasKey(itemId) ? prefs().getInt(itemId) : 0; }

void Progress::saveItemLevel(const std::string& itemId, int level) {
    if (PrefStore* p = platform::services().prefs) p->setInt(itemId, level);
}

void Progress::markLevel2Checkpoint() {
    if (PrefStore* p = platform::services().prefs) p->setInt("checkpoint_lvl2", 1);
}

}  // namespace yoink
