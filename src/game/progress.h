#pragma once
// The run's saved progress: the level reached, the coins, the worn and the unlocked skins, the
// power-up levels and the one-off marks. It alone writes those preference keys; the rest of the
// game reads the values here and changes them through these calls. Values that change during
// play (level, coins) live in memory until save(); the rest are written when they change.
#include <string>
#include <string_view>

namespace yoink {

class Progress {
public:
    static constexpr int VERSION_NUMBER = 100;
    // Far beyond any real run, and far enough below INT_MAX that "level N+1" and a level's
    // reward never overflow.
    static constexpr int kMaxLevelIndex = 999'999;
    static constexpr int kMaxCoins = 999'999'999;

    // A 0/1 switch of the settings ("sound", "haptic", "shake"): 1 and written as 1 when never set.
    static int readSwitch(const char* key);
    static void writeSwitch(const char* key, int value);

    // Level and coins from the store. A value that is not a count in range (a tool or a bad
    // disk put it there) is warned about, naming the key and the value, and clamped or reset.
    void load();
    // On an old save that predates skins (past level 3, no skin, no level-2 mark) remembers the
    // level the skin gauge starts from; stamps the save's version.
    void markFirstStartOfThisVersion();

    int levelIndex() const { return levelIndex_; }
    int coins() const { return coins_; }
    void setLevelIndex(int index);
    // Saturates at 0 and kMaxCoins.
    void addCoins(int amount);
    void setCoins(int coins);

    // Level, coins, and (when given) the worn skin and the chosen power-up, committed together
    // in one transaction. True once they are in the file; false while the store keeps them in
    // memory (a full disk: they go to the file at a later save, once it takes them).
    bool save(const std::string& skinId, const std::string& itemId);
    // Only the coins, committed (a reward paid outside the level loop).
    void saveCoins();
    // Back to level 1, committed.
    void resetLevel();
    // Only the level index, committed (the debug menu's start).
    void saveLevelIndex();
    // Every saved key gone and the run back to level 1 with no coins, committed (the debug
    // menu's reset).
    void eraseAll();

    // Coins paid for something; false (and nothing paid) when they do not cover the price.
    bool spendCoins(int price);

    static bool ownsSkin(const std::string& skinId);
    // The level the skin gauge counts from on an old save (0: from the first level).
    static int unlockStartLevel();
    static std::string wornSkin();
    // Marks the skin owned and worn, committed.
    static void unlockSkin(const std::string& skinId);

    static std::string chosenItem();
    // A power-up's saved level; 0 when never bought.
    static int itemLevel(const std::string& itemId);
    static void saveItemLevel(const std::string& itemId, int level);

    // The player reached level 2 without an interstitial in between.
    static void markLevel2Checkpoint();

    // The one-off lessons of a new player (a hint learned, a tip seen), kept per profile under
    // "learned_<lesson>". Marking is committed at once: a lesson never comes back after a crash.
    static constexpr std::string_view kThrowLesson = "first_throw";  // the first throw: press, drag, let go
    static bool learned(std::string_view lesson);
    static void markLearned(std::string_view lesson);

private:
    int levelIndex_ = 0;
    int coins_ = 0;
};

}  // namespace yoink
