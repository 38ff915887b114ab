#include "game_fixture.h"

namespace yoink::test {
namespace {

class ProgressTest : public GameTest {
protected:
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
    EXPECT_EQ(prefs->getInt("version"), 100);
    EXPECT_FALSE(prefs->hasKey("unlockstartlevel"));
    EXPECT_EQ(gm.levelIndex(), 0);
    EXPECT_EQ(gm.coins(), 0);
    EXPECT_TRUE(gm.haptics);
    for (auto& s : gm.sortedSkins) EXPECT_TRUE(s->locked);
    EXPECT_EQ(gm.sortedSkins.front()->id, "blue");
    EXPECT_EQ(gm.playerItems[0]->level, 0);
    EXPECT_EQ(analytics.calls.front(), "initialize");
    EXPECT_EQ(prefs->keys(), (std::vector<std::string>{"haptic", "sound", "version"}));
    EXPECT_EQ(gm.Levels.size(), 10u);
    EXPECT_TRUE(gm.RVFlow && gm.RVShop);
    EXPECT_TRUE(logs.has("[LEVELGROUP] "));
    EXPECT_TRUE(logs.has("[RVFLOW]: 0 : True"));
}

TEST_F(ProgressTest, ReturningPlayerGetsProgressSkinAndItems) {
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
    EXPECT_EQ(prefs->getInt("sound"), 0);
    ASSERT_TRUE(gm.handSkin);
    EXPECT_EQ(gm.handSkin->id, "blue");
    EXPECT_FALSE(gm.handSkin->locked);
    EXPECT_TRUE(gm.getSkinByID("gold")->locked);
    ASSERT_TRUE(gm.playerItem);
    EXPECT_EQ(gm.playerItem->id, "bomb");
    EXPECT_EQ(gm.playerItem->level, 4);
    EXPECT_FALSE(prefs->hasKey("unlockstartlevel"));  // a saved skin exists
    EXPECT_TRUE(logs.has("CURRENTSKINIDblue"));
}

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
    EXPECT_EQ(prefs->hasKey("unlockstartlevel"), written || std::string(key) == "unlockstartlevel");
    if (written) {
        EXPECT_EQ(prefs->getInt("unlockstartlevel"), index);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnlockStartTest,
                         ::testing::Values(UnlockStartCase{5, "", true}, UnlockStartCase{3, "", true},
                                           UnlockStartCase{2, "", false}, UnlockStartCase{5, "checkpoint_lvl2", false},
                                           UnlockStartCase{5, "skin", false}, UnlockStartCase{7, "unlockstartlevel", false}));

TEST_F(ProgressTest, ASecondManagerRemovesItsWholeObject) {
    GameManager& first = makeManager();
    first.progress().setLevelIndex(7);
    auto obj = std::make_unique<SceneObject>("GameManager (copy)");
    obj->addComponent<GameManager>();
    SceneObject& second = world.place(std::move(obj));
    Ref<SceneObject> secondRef(second);
    frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameManager::Instance(), &first);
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
    gm.ResetSave();
    EXPECT_EQ(prefs->getInt("levelIndex"), 0);
    EXPECT_EQ(prefs->getInt("coins"), 40);
    reopenPrefs();
    EXPECT_EQ(prefs->getInt("coins"), 40);
}

TEST_F(ProgressTest, UnlockSkinWearsItAndStoresOwnership) {
    GameManager& gm = makeManager([&](GameManager& g) { g.allSkins = skins({{"gold", 3}}); });
    HandSkin& gold = *gm.getSkinByID("gold");
    gm.unlockSkin(gold);
    EXPECT_EQ(gm.handSkin.get(), &gold);
    EXPECT_EQ(prefs->getInt("gold"), 1);
    EXPECT_EQ(prefs->getString("skin"), "gold");
    EXPECT_TRUE(gold.locked);  // the caller clears it
    EXPECT_TRUE(logs.has("UNLOCKED SKIN:gold"));
    EXPECT_EQ(gm.getSkinByID("none"), nullptr);
}

TEST_F(ProgressTest, AShortLevelListIsRefusedAtStartUp) {
    GameManager& gm = makeManager([&](GameManager& g) {
        auto group = std::make_shared<LevelGroup>();
        for (int i = 0; i < 4; ++i) group->levels.emplace_back(levelTemplate("Short" + std::to_string(i), 1).getComponent<Level>());
        world.assets().add("Short", group);
        loopOf(g).LevelGroupA = world.assets().find<LevelGroup>("Short");
    });
    EXPECT_TRUE(gm.Levels.empty());
    EXPECT_EQ(logs.count("at least 5 are needed"), 1);
}

}  // namespace
}  // namespace yoink::test
