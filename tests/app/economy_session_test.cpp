// The economy through the shipped screens, as a player's mouse plays it: levels won, the bomb
// bought on the start screen and thrown, the shop's common unlock and coin video, the skin worn
// in the next level, and the win screens' skin gauge with its offer. The saved keys are checked
// against the store after each step. With YOINK_SHOTS=DIR set, screenshots go there as
// economy-*.png.
#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "level/level.h"
#include "platform/analytics/game_analytics.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"
#include "player/power_ups.h"
#include "services/native_ad_manger.h"
#include "shipped_game.h"
#include "ui/shop_scene.h"
#include "ui/unlock_screen.h"

namespace yoink::test {
namespace {

class EconomySessionTest : public ShippedGame {
protected:
    platform::RecordingPublisher publisher;  // every ad ready; videos answered by the test
    platform::RecordingGameAnalytics analytics;
    std::vector<std::string> tips;

    void SetUp() override {}  // each test starts its own game
    // A fresh profile, or a returning player's saved keys, then the game from its first scene.
    void start(const SavedKeys& saved = {}) {
        open({.seed = 7,
              .language = "English",
              .services = {.analytics = &analytics, .publisher = &publisher},
              .shotPrefix = "economy-"});
        ASSERT_NO_FATAL_FAILURE(play("Main", saved));
        frames(10);
        NativeAdManger::Instance()->toast = [this](const std::string& t) { tips.push_back(t); };
    }
    PrefStore& prefs() { return *platform::services().prefs; }
    bool inShop() { return !world().findObjectsOfType<ShopScene>().empty(); }
    int count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    void winLevel() {
        startPlaying();
        for (Enemy* e : gm().level->object().getComponentsInChildren<Enemy>())
            if (e->isAlive) e->die();
        ASSERT_TRUE(waitFor(GameState::Win));
        frames(40);
    }
    // On, past an offer of a skin with its no-thanks when one comes up.
    void continueToNextLevel() {
        if (!find("Canvas/WinScreen/Continue").activeSelf()) {
            frames(125);
            auto offers = world().findObjectsOfType<UnlockScreen>();
            ASSERT_EQ(offers.size(), 1u);
            clickWorld(offers.front()->noThanks->object());
            ASSERT_FALSE(offers.front()->object().activeSelf());
        }
        clickButton("Canvas/WinScreen/Continue");
        ASSERT_TRUE(waitFor(GameState::Start));
        frames(30);
    }
    ShopScene& openShop() {
        clickWorld(find("WorldUI/StartScreen/ShopButton"));
        for (int i = 0; i < 200 && !inShop(); ++i) frames(1);
        if (!inShop()) throw std::runtime_error("the shop did not open");
        frames(30);
        return *world().findObjectsOfType<ShopScene>().front();
    }
    // The skin ids of a shop page, as its buttons show them.
    std::vector<std::string> page(ShopScene& shop, bool rare) {
        std::vector<std::string> out;
        for (std::size_t i = rare ? 6 : 0; i < (rare ? 12u : 6u); ++i)
            out.push_back(static_cast<HandSkinsShopButton&>(*shop.handsMenu->buttons[i]).skin->id);
        return out;
    }
    std::vector<std::string> owned(const std::vector<std::string>& ids) {
        std::vector<std::string> out;
        for (auto& id : ids)
            if (prefs().hasKey(id)) out.push_back(id);
        return out;
    }
    // A press on `item` where the main camera shows it, held while the hand pulls it in with the
    // finger steering the hand at `at`, then lifted: the throw.
    void throwAt(SceneObject& item, Enemy& at) {
        Camera& cam = *Camera::main(world());
        GravityGunPointer& pointer = *gm().player->gravityGun;
        const Vec2 screen{Screen::of(world()).width(), Screen::of(world()).height()};
        Vec3 s3 = cam.worldToScreenPoint(item.transform().position());
        const Vec2 s{s3.x, s3.y};
        world().input().moveMouse(s);
        world().input().mouseDown(0);
        frames(1);
        ASSERT_EQ(pointer.target.get(), &item) << "the press did not catch the item";
        // Caught in the press's first step: the hand's aim carries half the press's offset from
        // the centre, and moves 1.5 times the finger sideways, 2.5 times up and down.
        const Vec2 offset = (s - glm::floor(screen / 2.0f)) * 0.5f;
        for (int i = 0; i < 60; ++i) {
            Vec3 a3 = cam.worldToScreenPoint(at.transform().position());
            Vec2 aim = Vec2{a3.x, a3.y} - offset;
            world().input().moveMouse(
                {s.x + (aim.x - s.x) / 1.5f, s.y + (aim.y - 0.3f * screen.y - 0.5f * s.y) / 2.5f});
            frames(1);
            if (glm::distance(item.transform().position(), pointer.FloatPoint->position()) < 0.3f) break;
        }
        world().input().mouseUp(0);
        frames(1);
    }
    std::vector<std::string> ownedCommons() {
        std::vector<std::string> out;
        for (std::size_t i = 1; i < 6; ++i)
            if (prefs().hasKey(gm().allSkins[i]->id)) out.push_back(gm().allSkins[i]->id);
        return out;
    }
};

TEST_F(EconomySessionTest, WonLevelsBuyTheBombWhichAppearsBesideTheHandAndKills) {
    constexpr float kReach = 9;
    start();
    for (int i = 0; i < 4; ++i) {
        winLevel();
        continueToNextLevel();
    }
    ASSERT_EQ(gm().levelIndex(), 4);
    ASSERT_EQ(gm().coins(), 600);
    EXPECT_EQ(prefs().getInt("powerup_bomb"), 0);
    EXPECT_FALSE(prefs().hasKey("playerItem"));
    shot("upgrade-panel");

    clickWorld(find("WorldUI/StartScreen/ItemsPanel/Upgrade"));
    EXPECT_EQ(gm().coins(), 450);
    EXPECT_EQ(prefs().getInt("coins"), 450);
    EXPECT_EQ(prefs().getInt("powerup_bomb"), 1);
    EXPECT_EQ(prefs().getString("playerItem"), "powerup_bomb");
    EXPECT_EQ(count(analytics.calls, "design:UI:PowerUp1:Level1"), 1);
    EXPECT_EQ(gm().currentState(), GameState::Start);  // a press on the panel starts nothing
    frames(15);
    ASSERT_EQ(gm().player->playerItemSpawn->childCount(), 1u);
    SceneObject& bought = gm().player->playerItemSpawn->child(0).object();
    ASSERT_NE(bought.getComponent<PlayerItemBomb>(), nullptr);
    EXPECT_NEAR(bought.transform().localScale().x, 0.495f, 1e-4f);

    // A second press, still in the celebration, buys nothing more.
    clickWorld(find("WorldUI/StartScreen/ItemsPanel/Upgrade"));
    EXPECT_EQ(gm().coins(), 450);

    // The next level spawns it as well: the choice is saved.
    winLevel();
    continueToNextLevel();
    ASSERT_EQ(gm().levelIndex(), 5);
    Transform& spawn = *gm().player->playerItemSpawn;
    ASSERT_EQ(spawn.childCount(), 1u);
    SceneObject& bomb = spawn.child(0).object();
    click({640, 150});
    ASSERT_EQ(gm().currentState(), GameState::Playing);
    frames(20);
    ASSERT_TRUE(bomb.activeInHierarchy());  // still beside the hand, resting
    shot("bomb-beside-the-hand");
    // The nearest enemy a blast kills, once it has come within easy reach.
    Enemy* victim = nullptr;
    for (int i = 0; i < 400 && !victim; ++i) {
        frames(1);
        float best = kReach;
        for (Enemy* e : gm().level->object().getComponentsInChildren<Enemy>()) {
            const float d = glm::distance(e->transform().position(), gm().player->transform().position());
            if (e->isAlive && e->hitPoints <= 1 && !e->shieldOfChoice && d < best) best = d, victim = e;
        }
    }
    ASSERT_NE(victim, nullptr);
    const int killsBefore = gm().level->killedEnemies;
    Ref<SceneObject> thrown(bomb);
    throwAt(bomb, *victim);
    for (int i = 0; i < 150 && thrown; ++i) frames(1);
    ASSERT_FALSE(thrown) << "the bomb never went off";
    frames(3);
    shot("bomb-blast");
    EXPECT_FALSE(victim->isAlive);
    EXPECT_GT(gm().level->killedEnemies, killsBefore);
}

TEST_F(EconomySessionTest, TheShopSellsOneLockedCommonSkinThatTheNextLevelWears) {
    start({{"levelIndex", 5}, {"coins", 2600}});
    EXPECT_EQ(prefs().getInt("unlockstartlevel"), 5);  // an old save: the gauge counts from here
    const auto commonsBefore = ownedCommons();
    EXPECT_TRUE(commonsBefore.empty());

    clickWorld(find("WorldUI/StartScreen/ShopButton"));
    EXPECT_EQ(count(analytics.calls, "design:UI:Shop"), 1);
    for (int i = 0; i < 200 && !inShop(); ++i) frames(1);
    ASSERT_TRUE(inShop());
    frames(30);
    ShopScene& shop = *world().findObjectsOfType<ShopScene>().front();
    EXPECT_EQ(shop.tabsMenu->value, 0);
    shot("shop-common");

    clickWorld(shop.unlockCommonButton->object());
    EXPECT_EQ(gm().coins(), 100);
    EXPECT_EQ(prefs().getInt("coins"), 100);
    const auto commonsAfter = ownedCommons();
    ASSERT_EQ(commonsAfter.size(), 1u);
    const std::string won = commonsAfter[0];
    EXPECT_EQ(prefs().getInt(won), 1);
    EXPECT_EQ(prefs().getString("skin"), won);
    EXPECT_EQ(gm().handSkin->id, won);
    EXPECT_FALSE(gm().handSkin->locked);
    EXPECT_EQ(count(analytics.calls, "design:UI:Shop:UnlockCommon"), 1);
    EXPECT_EQ(count(publisher.calls, "TJCustomEvent:unlock:normal"), 1);
    for (std::size_t i = 6; i < 12; ++i) EXPECT_FALSE(prefs().hasKey(gm().allSkins[i]->id));

    frames(25);  // 0.5 s later
    clickWorld(shop.unlockCommonButton->object());
    EXPECT_EQ(tips, std::vector<std::string>{"Slow down!"});
    frames(30);
    clickWorld(shop.unlockCommonButton->object());
    EXPECT_EQ(tips.back(), "Not enough coins!");
    EXPECT_EQ(ownedCommons().size(), 1u);

    clickWorld(shop.moreCoinButton->object());
    ASSERT_FALSE(publisher.callbacks.empty());
    publisher.callbacks.back()(true);
    frames(5);
    EXPECT_EQ(gm().coins(), 700);
    EXPECT_EQ(prefs().getInt("coins"), 700);

    clickWorld(shop.rareTab->object());
    frames(30);
    EXPECT_EQ(shop.tabsMenu->value, 1);
    EXPECT_TRUE(find("Tabs/Rare/On").activeSelf());
    EXPECT_FALSE(find("Tabs/Common/On").activeSelf());
    shot("shop-rare");

    clickWorld(find("Back"));
    ASSERT_TRUE(waitFor(GameState::Start));
    for (int i = 0; i < 200 && inShop(); ++i) frames(1);
    frames(30);
    ASSERT_FALSE(inShop());
    GravityGunPointer& pointer = *gm().player->gravityGun;
    EXPECT_EQ(pointer.handMesh->material.get(), gm().handSkin->handMaterial.get());
    EXPECT_EQ(pointer.sleeveMesh->material.get(), gm().handSkin->sleeveMaterial.get());
    click({640, 150});
    EXPECT_EQ(gm().currentState(), GameState::Playing);
    frames(40);
    shot("level-in-the-new-skin");
}

TEST_F(EconomySessionTest, TheGaugeFillsOnTheWinScreenAndTheOfferGivesTheSkin) {
    start({{"levelIndex", 1}});
    winLevel();  // index 2 reached: the golden hand's level
    EXPECT_TRUE(find("WorldUI/SkinGauge").activeInHierarchy());
    EXPECT_FALSE(find("Canvas/WinScreen/Continue").activeSelf());  // the offer is coming
    frames(120);                                                   // 2.4 s after the screen came up
    auto offers = world().findObjectsOfType<UnlockScreen>();
    ASSERT_EQ(offers.size(), 1u);
    UnlockScreen& offer = *offers.front();
    EXPECT_EQ(offer.handSkin->id, "skin_gold");
    EXPECT_FALSE(find("WorldUI/SkinGauge").activeInHierarchy());
    EXPECT_FALSE(gm().mainUI->object().activeSelf());  // the win screen steps back
    shot("unlock-offer");

    clickWorld(offer.getButton->object());
    ASSERT_FALSE(publisher.callbacks.empty());
    EXPECT_FALSE(prefs().hasKey("skin_gold"));
    publisher.callbacks.back()(true);
    frames(5);
    EXPECT_EQ(prefs().getInt("skin_gold"), 1);
    EXPECT_EQ(prefs().getString("skin"), "skin_gold");
    EXPECT_EQ(gm().handSkin->id, "skin_gold");
    EXPECT_TRUE(gm().RewardedWatchedInLevel);
    EXPECT_FALSE(offer.object().activeSelf());
    EXPECT_TRUE(gm().mainUI->object().activeSelf());
    EXPECT_EQ(world().findObjectsOfType<SkinsAfterRewardedUI>().size(), 1u);
    shot("skin-won");

    continueToNextLevel();
    EXPECT_EQ(gm().player->gravityGun->handMesh->material.get(), gm().handSkin->handMaterial.get());
    // The next win goes on to the robot hand, half way.
    winLevel();
    EXPECT_TRUE(find("WorldUI/SkinGauge").activeInHierarchy());
    EXPECT_TRUE(find("Canvas/WinScreen/Continue").activeSelf());
    frames(100);  // the bar fills from 0 % (level 2, the gold hand) to 50 % (level 4, the robot)
    EXPECT_EQ(find("WorldUI/SkinGauge/Percent").getComponent<WorldText>()->text, "50%");
    shot("gauge");
}

// One page's random unlock, pressed on the shop's own buttons.
struct PageCase {
    const char* what;
    bool rare;
    int price;
};
const PageCase kPages[] = {{"common", false, 2500}, {"rare", true, 5000}};

TEST_F(EconomySessionTest, ARareUnlockSellsOneLockedRareSkinAndShortCoinsChangeNothing) {
    start({{"levelIndex", 5}, {"coins", 5100}});
    ShopScene& shop = openShop();
    const auto rares = page(shop, true), commons = page(shop, false);
    clickWorld(shop.rareTab->object());
    frames(30);
    clickWorld(shop.unlockRareButton->object());
    EXPECT_EQ(gm().coins(), 100);
    EXPECT_EQ(prefs().getInt("coins"), 100);
    const auto won = owned(rares);
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(prefs().getInt(won[0]), 1);
    EXPECT_EQ(prefs().getString("skin"), won[0]);
    EXPECT_EQ(gm().handSkin->id, won[0]);
    EXPECT_FALSE(gm().handSkin->locked);
    EXPECT_TRUE(owned(commons).empty());
    EXPECT_EQ(count(analytics.calls, "design:UI:Shop:UnlockRare"), 1);
    EXPECT_EQ(count(publisher.calls, "TJCustomEvent:unlock:rare"), 1);
    EXPECT_TRUE(tips.empty());
}

TEST_F(EconomySessionTest, ARandomUnlockOneCoinShortSaysSoAndChangesNothing) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.what);
        start({{"levelIndex", 5}, {"coins", c.price - 1}});
        ShopScene& shop = openShop();
        const auto ids = page(shop, c.rare);
        const std::string skinBefore = prefs().getString("skin");
        if (c.rare) {
            clickWorld(shop.rareTab->object());
            frames(30);
        }
        clickWorld((c.rare ? shop.unlockRareButton : shop.unlockCommonButton)->object());
        EXPECT_EQ(tips, std::vector<std::string>{"Not enough coins!"});
        EXPECT_EQ(gm().coins(), c.price - 1);
        EXPECT_EQ(prefs().getInt("coins"), c.price - 1);
        EXPECT_TRUE(owned(ids).empty());
        EXPECT_EQ(prefs().getString("skin"), skinBefore);
        EXPECT_EQ(count(analytics.calls, c.rare ? "design:UI:Shop:UnlockRare" : "design:UI:Shop:UnlockCommon"), 0);
        tips.clear();
        analytics.calls.clear();
    }
}

// With one locked skin left on a page, the unlock gives exactly that one (never the default skin,
// whose key is missing too), and the page's buy button goes as its more-coins button takes the
// middle.
TEST_F(EconomySessionTest, TheLastLockedSkinOfAPageHidesItsBuyButton) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.what);
        start({{"levelIndex", 5}});
        const std::size_t first = c.rare ? 6 : 1;  // the default skin heads the common page
        const std::string last = gm().allSkins[c.rare ? 11 : 5]->id;
        std::vector<std::pair<std::string, int>> saved = {{"levelIndex", 5}, {"coins", c.price}};
        for (std::size_t i = first; i < first + (c.rare ? 5 : 4); ++i) saved.push_back({gm().allSkins[i]->id, 1});
        start(saved);
        ShopScene& shop = openShop();
        ASSERT_EQ(page(shop, c.rare).back(), last);
        if (c.rare) {
            clickWorld(shop.rareTab->object());
            frames(30);
        }
        Ref<Transform> buy = c.rare ? shop.unlockRareButton : shop.unlockCommonButton;
        Ref<Transform> more = c.rare ? shop.moreCoinButtonRate : shop.moreCoinButton;
        clickWorld(buy->object());
        EXPECT_EQ(prefs().getInt(last), 1);
        EXPECT_EQ(prefs().getString("skin"), last);
        EXPECT_FALSE(prefs().hasKey("skin_default"));
        EXPECT_EQ(gm().coins(), 0);
        EXPECT_FALSE(buy->object().activeSelf());
        EXPECT_NEAR(more->localPosition().x, c.rare ? 10.97f : 0.0f, 1e-4f);
        EXPECT_TRUE(more->object().activeSelf());
    }
}

TEST_F(EconomySessionTest, TheDefaultSkinIsNeverACandidateEvenWithoutItsKey) {
    start({{"levelIndex", 5}});
    std::vector<std::pair<std::string, int>> saved = {{"levelIndex", 5}, {"coins", 2500}};
    for (std::size_t i = 1; i < 6; ++i) saved.push_back({gm().allSkins[i]->id, 1});
    start(saved);
    ShopScene& shop = openShop();
    ASSERT_FALSE(prefs().hasKey("skin_default"));
    EXPECT_FALSE(shop.unlockCommonButton->object().activeSelf());  // the page is full to a player
    // Asked all the same, the unlock finds nothing to give: it costs nothing and writes no key.
    shop.UnlockRandomWithCoins();
    EXPECT_FALSE(prefs().hasKey("skin_default"));
    EXPECT_EQ(gm().coins(), 2500);
    EXPECT_EQ(prefs().getInt("coins"), 2500);
    EXPECT_EQ(count(analytics.calls, "design:UI:Shop:UnlockCommon"), 1);  // sent before the pick
    EXPECT_EQ(count(publisher.calls, "TJCustomEvent:unlock:normal"), 0);
}

// The shop's big preview wears the chosen skin after every action a player takes there: the
// first look, an unlock with coins, a touch on an owned skin, a page turn, a rare unlock.
class ShopFinishTest : public EconomySessionTest {};

TEST_F(ShopFinishTest, ThePreviewWearsTheChosenSkinAfterEveryShopAction) {
    start({{"levelIndex", 5}, {"coins", 10000}});
    ShopScene& shop = openShop();
    auto worn = [&](const char* after) {
        ASSERT_TRUE(gm().handSkin);
        EXPECT_EQ(shop.handMesh->sharedMaterial(), gm().handSkin->handMaterial.get())
            << "the preview's hand after " << after << " (" << gm().handSkin->id << ")";
        EXPECT_EQ(shop.sleeveMesh->sharedMaterial(), gm().handSkin->sleeveMaterial.get())
            << "the preview's sleeve after " << after;
    };
    worn("opening");
    const std::string first = gm().handSkin->id;
    clickWorld(shop.unlockCommonButton->object());
    frames(5);
    ASSERT_NE(gm().handSkin->id, first);
    worn("a common unlock");
    clickWorld(shop.handsMenu->buttons[0]->object());  // the default skin, owned from the start
    frames(5);
    ASSERT_EQ(gm().handSkin->id, first);
    worn("a touch on an owned skin");
    clickWorld(shop.rareTab->object());
    frames(60);  // past the guard against two unlocks in a moment
    worn("a page turn");
    clickWorld(shop.unlockRareButton->object());
    frames(5);
    ASSERT_NE(gm().handSkin->id, first);
    worn("a rare unlock");
}

}  // namespace
}  // namespace yoink::test
