/*
 * Checks what the game manager and Progress read from the preference store, what they write back,
 * and how they treat damaged values or failing writes. Tests for returning players fill the store
 * before making the manager, because it takes its state from there when it starts. Later changes
 * go through progress() and reach the store on Save(). Where the file itself matters, a second
 * SQLite connection reads or alters it beside the store.
 */
#include <sqlite3.h>

#include <climits>

#include "full_disk.h"
#include "game_fixture.h"

namespace yoink::test {
namespace {

class ProgressTest : public GameTest {
protected:
    // Registers each skin under its id and returns references in the order given, so a test can
    // list them unsorted and check the manager's own order.
    std::vector<AssetRef<HandSkin>> skins(std::initializer_list<std::pair<const char*, int>> list) {
        std::vector<AssetRef<HandSkin>> out;
        for (auto [id, unlock] : list) {
            auto s = std::make_shared<HandSkin>();
            s->id = id;
            s->unlockLevel = unlock;
            world.assets().add(id, s);
            out.push_back(world.assets().find<HandSkin>(id));
        }
        return out;
    }
    // The world keeps the template object; the returned reference points at the component on it.
    Ref<PlayerItem> item(const char* id) {
        auto root = std::make_unique<SceneObject>(id);
        root->addComponent<PlayerItem>().id = id;
        return Ref<PlayerItem>(world.addTemplate(id, std::move(root)).getComponent<PlayerItem>());
    }
};

TEST_F(ProgressTest, FirstRunWritesTheSwitchesAndVersionOnly) {
    GameManager& gm = makeManager([&](GameManager& g) {
        g.allSkins = skins({{"gold", 3}, {"blue", 1}});
        g.playerItems = {item("bomb")};
    });
    EXPECT_EQ(prefs->getInt("sound"), 1);
    EXPECT_EQ(prefs->getInt("haptic"), 1);
    EXPECT_EQ(prefs->getInt("shake"), 1);
    EXPECT_EQ(prefs->getInt("version"), 100);
    // Level 0 is too early for this key; the UnlockStartTest cases show where it begins.
    EXPECT_FALSE(prefs->hasKey("unlockstartlevel"));
    EXPECT_EQ(gm.levelIndex(), 0);
    EXPECT_EQ(gm.coins(), 0);
    EXPECT_TRUE(gm.haptics);
    EXPECT_TRUE(gm.cameraShake);
    for (auto& s : gm.sortedSkins) EXPECT_TRUE(s->locked);
    // Blue unlocks at 1 and gold at 3, so blue comes first although it was listed second.
    EXPECT_EQ(gm.sortedSkins.front()->id, "blue");
    EXPECT_EQ(gm.playerItems[0]->level, 0);
    EXPECT_EQ(analytics.calls.front(), "initialize");
    // The whole key list is compared, so a level, coin, skin or item key written on a first run
    // would fail here.
    EXPECT_EQ(prefs->keys(), (std::vector<std::string>{"haptic", "shake", "sound", "version"}));
    EXPECT_EQ(gm.Levels.size(), 10u);
    EXPECT_TRUE(gm.RVFlow && gm.RVShop);
    EXPECT_TRUE(logs.has("[LEVELGROUP] "));
    EXPECT_TRUE(logs.has("[RVFLOW]: 0 : True"));
}

// A save the disk refuses is kept in memory and not called saved; one warning says why, and the
// next save after the disk has room reaches the file and says so.
TEST_F(ProgressTest, SavedIsSaidOnlyOfASaveThatReachedTheFile) {
    FullDisk disk;
    // The store is opened again once the FullDisk exists, so its connection is made with the disk
    // in place.
    reopenPrefs();
    GameManager& gm = makeManager([](GameManager&) {});
    logs.clear();
    disk.fill();
    // Three refused saves in a row must give a single warning, while memory moves on to level 3.
    for (int level = 1; level <= 3; ++level) {
        gm.progress().setLevelIndex(level);
        gm.Save();
    }
    EXPECT_EQ(logs.count("[GAMEMANAGER] SAVED"), 0);
    EXPECT_EQ(logs.count("prefs: cannot write"), 1);
    EXPECT_EQ(prefs->getInt("levelIndex"), 3);
    disk.free();
    gm.progress().addCoins(150);
    gm.Save();
    EXPECT_EQ(logs.count("[GAMEMANAGER] SAVED"), 1);
    EXPECT_TRUE(prefs->saved());
    // A separate connection sees only what reached the file, not what the store holds in memory.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'coins'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 150);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(ProgressTest, ReturningPlayerGetsProgressSkinAndItems) {
    // All of this must be stored before makeManager, which loads it.
    prefs->setInt("levelIndex", 5);
    prefs->setInt("coins", 320);
    prefs->setInt("sound", 0);
    prefs->setInt("haptic", 0);
    prefs->setInt("blue", 0);  // present counts as owned, whatever the value
    prefs->setString("skin", "blue");
    prefs->setInt("bomb", 4);
    prefs->setString("playerItem", "bomb");
    GameManager& gm = makeManager([&](GameManager& g) {
        g.allSkins = skins({{"gold", 3}, {"blue", 1}});
        g.playerItems = {item("saw"), item("bomb")};
    });
    EXPECT_EQ(gm.levelIndex(), 5);
    EXPECT_EQ(gm.coins(), 320);
    EXPECT_FALSE(gm.haptics);
    // A stored 0 is a choice the player made; the first-run default of 1 must not replace it.
    EXPECT_EQ(prefs->getInt("sound"), 0);
    ASSERT_TRUE(gm.handSkin);
    EXPECT_EQ(gm.handSkin->id, "blue");
    EXPECT_FALSE(gm.handSkin->locked);
    // Level 5 is past gold's unlock level of 3, yet gold stays locked: ownership comes from the
    // skin's key, not from the level.
    EXPECT_TRUE(gm.getSkinByID("gold")->locked);
    ASSERT_TRUE(gm.playerItem);
    EXPECT_EQ(gm.playerItem->id, "bomb");
    EXPECT_EQ(gm.playerItem->level, 4);
    EXPECT_FALSE(prefs->hasKey("unlockstartlevel"));  // a saved skin exists
    EXPECT_TRUE(logs.has("CURRENTSKINIDblue"));
}

// One starting state: the saved level, one key already present ("" for none), and whether the
// manager should then write unlockstartlevel.
struct UnlockStartCase {
    int levelIndex;
    const char* presentKey;
    bool written;
};

class UnlockStartTest : public ProgressTest, public ::testing::WithParamInterface<UnlockStartCase> {};

TEST_P(UnlockStartTest, CountsSkinProgressFromLateStarters) {
    auto [index, key, written] = GetParam();
    prefs->setInt("levelIndex", index);
    if (*key) prefs->setInt(key, 1);
    makeManager();
    // The key is there afterwards if the manager wrote it or if the case put it there itself.
    EXPECT_EQ(prefs->hasKey("unlockstartlevel"), written || std::string(key) == "unlockstartlevel");
    if (written) {
        EXPECT_EQ(prefs->getInt("unlockstartlevel"), index);
    }
}

// Level 3 is the lowest that writes the key and 2 does not. At level 5 an existing checkpoint or
// skin key holds the write back, as does the key itself at level 7.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockStartTest,
                         ::testing::Values(UnlockStartCase{5, "", true}, UnlockStartCase{3, "", true},
                                           UnlockStartCase{2, "", false}, UnlockStartCase{5, "checkpoint_lvl2", false},
                                           UnlockStartCase{5, "skin", false},
                                           UnlockStartCase{7, "unlockstartlevel", false}));

TEST_F(ProgressTest, ASecondManagerRemovesItsWholeObject) {
    GameManager& first = makeManager();
    first.progress().setLevelIndex(7);
    auto obj = std::make_unique<SceneObject>("GameManager (copy)");
    obj->addComponent<GameManager>();
    SceneObject& second = world.place(std::move(obj));
    // The reference turns false when its object is destroyed, so it can be tested after the frame,
    // when `second` may no longer be used.
    Ref<SceneObject> secondRef(second);
    frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameManager::Instance(), &first);
    // Level 7 was never saved, so it survives only if the first manager keeps its own state.
    EXPECT_EQ(first.levelIndex(), 7);
    // The first one survives scene loads.
    world.loadSceneNow("Shop");
    EXPECT_EQ(GameManager::Instance(), &first);
}

TEST_F(ProgressTest, SaveWritesOnlyWhatIsSet) {
    GameManager& gm = makeManager();
    gm.progress().setLevelIndex(3);
    gm.progress().setCoins(40);
    gm.Save();
    EXPECT_EQ(prefs->getInt("levelIndex"), 3);
    EXPECT_EQ(prefs->getInt("coins"), 40);
    EXPECT_FALSE(prefs->hasKey("skin"));
    EXPECT_FALSE(prefs->hasKey("playerItem"));
    // Resets the level alone; the coins stay.
    gm.ResetSave();
    EXPECT_EQ(prefs->getInt("levelIndex"), 0);
    EXPECT_EQ(prefs->getInt("coins"), 40);
    // Opening the store anew shows that the coins came from the file.
    reopenPrefs();
    EXPECT_EQ(prefs->getInt("coins"), 40);
}

TEST_F(ProgressTest, UnlockSkinWearsItAndStoresOwnership) {
    GameManager& gm = makeManager([&](GameManager& g) { g.allSkins = skins({{"gold", 3}}); });
    HandSkin& gold = *gm.getSkinByID("gold");
    gm.unlockSkin(gold);
    // The worn skin is the very object from the list, not a copy.
    EXPECT_EQ(gm.handSkin.get(), &gold);
    EXPECT_EQ(prefs->getInt("gold"), 1);
    EXPECT_EQ(prefs->getString("skin"), "gold");
    EXPECT_TRUE(gold.locked);  // the caller clears it
    EXPECT_TRUE(logs.has("UNLOCKED SKIN:gold"));
    EXPECT_EQ(gm.getSkinByID("none"), nullptr);
}

// What a tool, a bad disk or an old bug can leave in the save: said out loud, never played as is.
TEST_F(ProgressTest, DamagedLevelAndCoinsAreWarnedAboutAndBroughtInRange) {
    // Both values are pasted into the SQL as literals, so a case can store text, a fraction, NULL
    // or a blob, which setInt could not.
    struct Case {
        const char* level;  // SQL values
        const char* coins;
        int wantLevel, wantCoins, warnings;
    };
    // Text that reads as a whole number is used but still warned about: '3' gives 3. A fraction is
    // not rounded: 3.5 gives 0. 4294967296 is 2^32, which would turn into 0 unnoticed if cut to 32
    // bits, so the warning count matters there.
    const Case cases[] = {
        {"4", "300", 4, 300, 0},
        {"-1", "-5", 0, 0, 2},
        {"2147483647", "2147483647", Progress::kMaxLevelIndex, Progress::kMaxCoins, 2},
        {"'3'", "'abc'", 3, 0, 2},
        {"3.5", "NULL", 0, 0, 2},
        {"x'01'", "4294967296", 0, 0, 2},
    };
    for (const Case& c : cases) {
        prefs->deleteAll();
        // Both rows must exist, because the UPDATE below changes nothing for a missing key.
        prefs->setInt("levelIndex", 0);
        prefs->setInt("coins", 0);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(prefs->path().c_str(), &db), SQLITE_OK);
        const std::string sql = std::string("UPDATE prefs SET value = ") + c.level + " WHERE key = 'levelIndex';" +
                                "UPDATE prefs SET value = " + c.coins + " WHERE key = 'coins';";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Clearing here makes the warning count belong to this case alone.
        logs.clear();
        Progress p;
        p.load();
        EXPECT_EQ(p.levelIndex(), c.wantLevel) << c.level;
        EXPECT_EQ(p.coins(), c.wantCoins) << c.coins;
        EXPECT_EQ(logs.count("[PROGRESS] saved '"), c.warnings) << c.level << " " << c.coins;
    }
    // The log holds only the last case's lines by now, so the blob case has to stay last in the
    // table.
    EXPECT_TRUE(logs.has("[PROGRESS] saved 'levelIndex' holds a blob of 1 bytes, not a number; using 0"));
}

TEST_F(ProgressTest, CountsSaturateInsteadOfWrapping) {
    Progress p;
    p.setCoins(Progress::kMaxCoins - 10);
    p.addCoins(150);
    EXPECT_EQ(p.coins(), Progress::kMaxCoins);
    // Each subtraction stops at 0. Added up first, the two would make -4,000,000,000, which is
    // below what a 32-bit int can hold.
    p.addCoins(-2'000'000'000);
    p.addCoins(-2'000'000'000);
    EXPECT_EQ(p.coins(), 0);
    p.setLevelIndex(INT_MAX);
    EXPECT_EQ(p.levelIndex(), Progress::kMaxLevelIndex);
    p.setLevelIndex(-3);
    EXPECT_EQ(p.levelIndex(), 0);
}

// The level and its coins are one save: a write that fails takes the other back with it.
TEST_F(ProgressTest, SaveIsOneTransaction) {
    GameManager& gm = makeManager();
    gm.progress().setLevelIndex(1);
    gm.progress().setCoins(150);
    // This save creates both rows. The trigger below fires on updates only, so the next save has
    // to find them there.
    gm.Save();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(prefs->path().c_str(), &db), SQLITE_OK);
    // A trigger is part of the database, so it also acts on the store's own connection. It refuses
    // each update of the coins and lets the level through.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER no_coins BEFORE UPDATE ON prefs WHEN NEW.key = 'coins' "
                           "BEGIN SELECT RAISE(ABORT, 'disk gone'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    gm.progress().setLevelIndex(2);
    gm.progress().addCoins(150);
    gm.Save();
    // The level's own write was allowed, so the old value shows that it was rolled back with the
    // coins. Unlike on a full disk, the store does not keep the refused values in memory.
    EXPECT_EQ(prefs->getInt("levelIndex"), 1);
    EXPECT_EQ(prefs->getInt("coins"), 150);
}

// A list of one to four levels plays as it is; only cycling past its end needs five.
TEST_F(ProgressTest, AShortLevelListIsPlayed) {
    auto group = std::make_shared<LevelGroup>();
    for (int i = 0; i < 4; ++i)
        group->levels.emplace_back(levelTemplate("Short" + std::to_string(i), 1).getComponent<Level>());
    world.assets().add("Short", group);
    // Puts the four-level list in place of the fixture's group A.
    GameManager& gm =
        makeManager([&](GameManager& g) { loopOf(g).LevelGroupA = world.assets().find<LevelGroup>("Short"); });
    EXPECT_EQ(gm.Levels.size(), 4u);
    // A short list must not be reported as an error; a failure prints the offending line.
    for (const auto& l : logs.lines()) EXPECT_NE(l.level, log::Level::Error) << l.text;
}

}  // namespace
}  // namespace yoink::test
