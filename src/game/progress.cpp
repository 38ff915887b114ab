/*
 * Moves the run's progress between memory and the preference store. Level and coins are held here
 * as members: load() fills them through a range check, the setters clamp them to the same limits,
 * and a saving call has to follow before a change reaches the store. Skins, power-ups, switches
 * and lessons have no copy here; static calls read and write their keys directly. Calls that go
 * through prefs() need the store installed first, while the others test for it and carry on
 * without.
 */
#include "game/progress.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "platform/services.h"

namespace yoink {

namespace {
PrefStore& prefs() {
    PrefStore* p = platform::services().prefs;
    assert(p && "the preference store is installed before the game starts");
    return *p;
}

// Clamps in 64 bits before narrowing, so a stored 5000000000 becomes `max` instead of wrapping.
int clampCount(std::int64_t v, int max) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, max)); }

// A saved count, 0..max. Whatever else is there is said out loud before the next save replaces it.
int readCount(const char* key, int max) {
    const PrefInt r = prefs().readInt(key);
    switch (r.status) {
        case PrefStatus::Missing:
        case PrefStatus::Error:  // the store has said why
            return 0;
        case PrefStatus::Invalid:
            log::warnf("[PROGRESS] saved '{}' holds {}, not a number; using 0", key, r.shown);
            return 0;
        case PrefStatus::Converted:
        case PrefStatus::Ok: break;
    }
    // Converted values are clamped too, but get a single warning. A plain levelIndex of 1200000
    // comes back as 999999 with the range message.
    const int v = clampCount(r.value, max);
    if (r.status == PrefStatus::Converted)
        log::warnf("[PROGRESS] saved '{}' holds {}, not an int; using {}", key, r.shown, v);
    else if (v != r.value) log::warnf("[PROGRESS] saved '{}' is {}, outside 0..{}; using {}", key, r.value, max, v);
    return v;
}
}  // namespace

int Progress::readSwitch(const char* key) {
    PrefStore* p = platform::services().prefs;
    if (!p) return 1;
    // Any stored value other than 1 counts as off.
    if (p->hasKey(key)) return p->getInt(key) == 1 ? 1 : 0;
    p->setInt(key, 1);
    return 1;
}

void Progress::writeSwitch(const char* key, int value) {
    if (PrefStore* p = platform::services().prefs) p->setInt(key, value);
}

void Progress::load() {
    levelIndex_ = readCount("levelIndex", kMaxLevelIndex);
    coins_ = readCount("coins", kMaxCoins);
}

void Progress::setLevelIndex(int index) { levelIndex_ = clampCount(index, kMaxLevelIndex); }
// The sum is made in 64 bits because 999999999 + 2000000000 would overflow an int; here it ends at
// kMaxCoins.
void Progress::addCoins(int amount) { coins_ = clampCount(std::int64_t{coins_} + amount, kMaxCoins); }
void Progress::setCoins(int coins) { coins_ = clampCount(coins, kMaxCoins); }

void Progress::markFirstStartOfThisVersion() {
    // With none of the three keys present, index 7 is remembered as 7, while index 2 writes
    // nothing. Once written, the key blocks a second write, so later progress cannot move the
    // start.
    if (levelIndex_ > 2 && !prefs().hasKey("skin") && !prefs().hasKey("checkpoint_lvl2") &&
        !prefs().hasKey("unlockstartlevel"))
        prefs().setInt("unlockstartlevel", levelIndex_);
    prefs().setInt("version", VERSION_NUMBER);
}

bool Progress::save(const std::string& skinId, const std::string& itemId) {
    // One transaction: a kill between the level and its coins would lose the coins for good.
    const bool landed = prefs().transaction([&] {
        prefs().setInt("levelIndex", levelIndex_);
        prefs().setInt("coins", coins_);
        if (!skinId.empty()) prefs().setString("skin", skinId);
        if (!itemId.empty()) prefs().setString("playerItem", itemId);
    });
    prefs().flush();  // also writes a memory copy back, once the file takes it
    // Asked after the flush, since that may be what moves a memory copy into the file.
    return landed && prefs().persistent();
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
    // A negative price would add coins, so it is refused. A price equal to the balance passes: 150
    // coins at price 150 leave 0. Only memory changes; the caller still has to save.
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
    // The members are cleared as well, or the next save() would write the old counts back.
    levelIndex_ = 0;
    coins_ = 0;
    prefs().deleteAll();
    prefs().flush();
}

bool Progress::ownsSkin(const std::string& skinId) { return prefs().hasKey(skinId); }
std::string Progress::wornSkin() { return prefs().getString("skin"); }

void Progress::unlockSkin(const std::string& skinId) {
    // One transaction, so the store cannot end up with the skin worn but not owned.
    prefs().transaction([&] {
        prefs().setInt(skinId, 1);
        prefs().setString("skin", skinId);
    });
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

namespace {
// The prefix keeps lessons apart from skin and item ids, which are used as bare keys.
std::string lessonKey(std::string_view lesson) { return "learned_" + std::string(lesson); }
}  // namespace

bool Progress::learned(std::string_view lesson) {
    PrefStore* p = platform::services().prefs;
    return p && p->getInt(lessonKey(lesson)) == 1;
}

void Progress::markLearned(std::string_view lesson) {
    PrefStore* p = platform::services().prefs;
    // Repeated calls stop here and cost no write or flush.
    if (!p || learned(lesson)) return;
    p->setInt(lessonKey(lesson), 1);
    p->flush();
}

}  // namespace yoink
