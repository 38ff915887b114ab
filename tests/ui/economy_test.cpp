// The economy's screens: the skin gauge's arithmetic, the upgrade panel, and the unlock offer's
// count-down. The shop is played through the shipped scene (tests/app/economy_session_test).
#include <cmath>

#include "engine/physics2d/collider2d.h"
#include "engine/render/shapes.h"
#include "game/player_item.h"
#include "screens_fixture.h"
#include "services/native_ad_manger.h"
#include "ui/player_items_ui.h"
#include "ui/simple_button.h"
#include "ui/unlock_progress_ui.h"
#include "ui/unlock_screen.h"

namespace yoink::test {
namespace {

// Runs the gauge function over a table without any scene, then plays two screens built from bare
// widgets. Each fixture's build() makes a manager, assigns the widgets to the component's Ref
// fields and runs one frame, so a test begins with a screen that has already updated. Presses are
// direct OnTouch calls, and time passes only through frames(n) at 0.02 s a frame. Results are read
// from active flags, label texts, the manager's coins and item, and the recorded prefs, analytics,
// toasts and ad calls.
struct GaugeCase {
    const char* what;
    std::vector<int> levels;  // unlock levels, sorted
    std::vector<bool> locked;
    int L;
    int target;  // index into levels, -1 for none
    float start, percent;
    bool unlock;
};

TEST(UnlockGauge, FollowsTheSkinsThenCyclesTheLockedOnes) {
    // Within the list the fill is the share of the span between two skins' levels: level 5 between
    // 3 and 7 gives (5-3)/4 = 0.5, starting from the previous level's (4-3)/4 = 0.25. Past the
    // list it goes by quarters of a four-level cycle, so level 9 gives 0.25 and level 8 a full 1.
    // There the start is 0.05 above the previous quarter: 0.8 at levels 8 and 12, 0.05 at level 9.
    const GaugeCase cases[] = {
        {"between two skins", {0, 3, 7}, {true, true, true}, 5, 2, 0.25f, 0.5f, false},
        {"on a skin's level", {0, 3, 7}, {true, true, true}, 7, 2, 0.75f, 1, true},
        {"past the list, a multiple of four", {0, 3, 7}, {true, true, true}, 8, 0, 0.8f, 1, true},
        {"past the list, one level on", {0, 3, 7}, {false, true, true}, 9, 1, 0.05f, 0.25f, false},
        {"past the list, the second locked one", {0, 3, 7}, {true, true, true}, 12, 1, 0.8f, 1, true},
        {"past the list, nothing locked", {0, 3, 7}, {false, false, false}, 9, -1, 0, 0, false},
        // Two skins on one level: a zero span counts as reached rather than dividing by zero.
        {"two skins on one level", {0, 0, 4}, {true, true, true}, 0, 0, 0, 1, true},
    };
    for (const GaugeCase& c : cases) {
        // Sized once and never grown, because both `sorted` and the expected target point into
        // this vector.
        std::vector<HandSkin> skins(c.levels.size());
        std::vector<const HandSkin*> sorted;
        for (std::size_t i = 0; i < skins.size(); ++i) {
            skins[i].id = "s" + std::to_string(i);
            skins[i].unlockLevel = c.levels[i];
            skins[i].locked = c.locked[i];
            sorted.push_back(&skins[i]);
        }
        UnlockGauge g = unlockGaugeFor(c.L, sorted);
        // The target is compared by address, so an equal-looking copy would not pass. The sign is
        // tested before the cast, since -1 as a size_t would index far outside the vector.
        EXPECT_EQ(g.target, c.target < 0 ? nullptr : &skins[static_cast<std::size_t>(c.target)]) << c.what;
        // Without a target the remaining gauge values carry no expectation.
        if (!g.target) continue;
        EXPECT_NEAR(g.startPercent, c.start, 1e-5f) << c.what;
        EXPECT_NEAR(g.percent, c.percent, 1e-5f) << c.what;
        EXPECT_EQ(g.willUnlock, c.unlock) << c.what;
        EXPECT_FALSE(std::isnan(g.percent) || std::isnan(g.startPercent)) << c.what;
    }
}

TEST(UnlockGauge, PrintsWholePercentsRoundingHalvesToEven) {
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to 12 and 37.5
    // up to 38. Plain rounding up would print 13% for the first.
    const std::pair<float, const char*> cases[] = {
        {0, "0%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.333f, "33%"}, {1, "100%"}};
    for (auto [f, text] : cases) EXPECT_EQ(UnlockProgressUI::percentLabel(f), text) << f;
}

// The panel on its own: the widgets it shows and hides, a bomb template as its item, and a
// player whose spawn point takes the bought copy.
class UpgradePanelTest : public ScreensTest {
protected:
    GameManager* gm = nullptr;
    PlayerItem* item = nullptr;
    PlayerItemsUI* panel = nullptr;
    Player* player = nullptr;
    // Every toast message in order, which lets a test tell a refused press from an ignored one.
    std::vector<std::string> tips;
    // Unset until build() assigns them, so a test must call build() before it touches any of
    // these.
    SceneObject *buy, *price, *levelObj, *notice, *button, *max, *cantAfford, *arrow, *back, *backSmall, *layoutUp,
        *layoutBuy;

    // The order matters: coins, level index and item level are in place before the panel is
    // created, so its first frame already shows the state the test asked for.
    void build(int levelIndex, int coins, int itemLevel = 0) {
        SceneObject& tmpl = world.createObject("BombItem");
        item = &tmpl.addComponent<PlayerItem>();
        item->id = "powerup_test";
        tmpl.setActive(false);  // a template stand-in: copies are made of it
        gm = &makeManager([&](GameManager& m) { m.playerItems = {Ref<PlayerItem>(*item)}; });
        item->level = itemLevel;  // the manager read 0 from the fresh store
        gm->progress().setLevelIndex(levelIndex);
        gm->progress().setCoins(coins);
        NativeAdManger::Instance()->toast = [this](const std::string& t) { tips.push_back(t); };
        player = &makePlayer(*gm);
        player->playerItemSpawn = Ref<Transform>(world.createObject("Spawn").transform());
        // Connects the purchase to the spawn point: the panel changes the manager's item, this
        // event fires, and the player then puts its copy under playerItemSpawn.
        gm->OnPlayerItemChange.add(*player, [this] { player->UpdatePlayerItem(); });

        SceneObject& root = world.createObject("ItemsPanel");
        panel = &root.addComponent<PlayerItemsUI>();
        // Returns the object rather than the text, since the tests mostly ask whether a widget is
        // active; textOf() fetches the text again when needed.
        auto text = [&](const char* name, SceneObject* parent) {
            auto& t = widget<WorldText>(name, parent);
            return &t.object();
        };
        buy = text("Name", &root);
        levelObj = text("Level", &root);
        notice = text("Notice", &root);
        // The notice, the arrow and the small back button start switched off, so finding one
        // active proves that the panel turned it on.
        notice->setActive(false);
        button = &world.createObject("Upgrade", &root);
        button->addComponent<SimpleButton>();
        // Price, both layouts and the can't-afford mark are children of the button. The tests read
        // activeSelf(), an object's own flag, so hiding the button does not by itself change what
        // they see for these.
        price = text("Price", button);
        layoutBuy = &world.createObject("Buy", button);
        layoutUp = &world.createObject("UpgradeLabel", button);
        cantAfford = &world.createObject("CantAfford", button);
        max = &world.createObject("Max", &root);
        arrow = &world.createObject("Arrow", &root);
        arrow->setActive(false);
        back = &world.createObject("Back", &root);
        backSmall = &world.createObject("BackSmall", &root);
        backSmall->setActive(false);
        panel->buyText = Ref<WorldText>(*buy->getComponent<WorldText>());
        panel->priceText = Ref<WorldText>(*price->getComponent<WorldText>());
        // The same object as priceText's: the panel writes the number through one reference and
        // shows or hides it through the other.
        panel->priceLayout = Ref<SceneObject>(*price);
        panel->levelText = Ref<WorldText>(*levelObj->getComponent<WorldText>());
        panel->minLevelText = Ref<WorldText>(*notice->getComponent<WorldText>());
        panel->upgradeButton = Ref<SimpleButton>(*button->getComponent<SimpleButton>());
        panel->maxLevel = Ref<SceneObject>(*max);
        panel->cantAffordRect = Ref<SceneObject>(*cantAfford);
        panel->tutorialArrow = Ref<SceneObject>(*arrow);
        panel->backRect = Ref<SceneObject>(*back);
        panel->backRectSmall = Ref<SceneObject>(*backSmall);
        panel->buttonLayoutUpgrade = Ref<SceneObject>(*layoutUp);
        panel->buttonLayoutBuy = Ref<SceneObject>(*layoutBuy);
        frame();
    }
    std::string textOf(SceneObject* o) { return o->getComponent<WorldText>()->text; }
};

class UpgradePanelNotice : public UpgradePanelTest, public ::testing::WithParamInterface<int> {};

// Indexes count from zero, so 3 is the fourth level. With 1000 coins at hand, a hidden button
// cannot be put down to a lack of money.
TEST_P(UpgradePanelNotice, TheFirstFourLevelsShowOnlyTheNotice) {
    const int index = GetParam();
    build(index, 1000);
    EXPECT_EQ(notice->activeSelf(), index == 3);
    EXPECT_EQ(backSmall->activeSelf(), index == 3);
    EXPECT_EQ(button->activeSelf(), index != 3);
    EXPECT_EQ(back->activeSelf(), index != 3);
    EXPECT_EQ(buy->activeSelf(), index != 3);
    // Hidden in both cases, because an item still at level 0 has no level to show.
    EXPECT_FALSE(levelObj->activeSelf());
}
// One index on each side of the switch from notice to shop.
INSTANTIATE_TEST_SUITE_P(LevelIndex, UpgradePanelNotice, ::testing::Values(3, 4));

TEST_F(UpgradePanelTest, BuyingPaysSelectsSavesAndSpawnsTheItemAQuarterSecondLater) {
    // Exactly the first price, so the purchase also shows that an equal amount is enough and
    // leaves 0 coins.
    build(4, 150);
    EXPECT_TRUE(buy->activeSelf());
    EXPECT_EQ(textOf(price), "150");
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_FALSE(cantAfford->activeSelf());
    EXPECT_TRUE(layoutBuy->activeSelf());

    button->getComponent<SimpleButton>()->OnTouch();
    EXPECT_EQ(gm->coins(), 0);
    EXPECT_EQ(item->level, 1);
    EXPECT_EQ(gm->playerItem.get(), item);
    // The in-game hint uses this flag to show its bomb text on the next level start.
    EXPECT_TRUE(gm->firstUnlockBoom);
    // The item's level is stored under its own id, and the selected item separately as that id.
    EXPECT_EQ(prefs->getInt("powerup_test"), 1);
    EXPECT_EQ(prefs->getString("playerItem"), "powerup_test");
    EXPECT_EQ(prefs->getInt("coins"), 0);
    EXPECT_EQ(analytics.calls.back(), "design:UI:PowerUp1:Level1");
    EXPECT_EQ(textOf(levelObj), "LVL1");
    EXPECT_TRUE(levelObj->activeSelf());
    // The next price is written at once, although its object stays hidden until the celebration
    // ends.
    EXPECT_EQ(textOf(price), "300");
    EXPECT_FALSE(layoutBuy->activeSelf());
    EXPECT_FALSE(layoutUp->activeSelf());
    EXPECT_FALSE(price->activeSelf()) << "a price without its word while the upgrade is celebrated";
    // 0 coins do not cover 300, yet the mark waits for the celebration to end as well; it is
    // expected further down.
    EXPECT_FALSE(cantAfford->activeSelf());

    frames(10);  // 0.2 s: not yet
    EXPECT_EQ(player->playerItemSpawn->childCount(), 0u);
    // Fifteen frames make 0.3 s, just past the quarter second.
    frames(5);
    EXPECT_EQ(player->playerItemSpawn->childCount(), 1u);
    // 105 frames since the press, 2.1 s in all.
    frames(90);  // the 2 s celebration ends
    EXPECT_TRUE(layoutUp->activeSelf());
    EXPECT_TRUE(price->activeSelf());
    EXPECT_TRUE(cantAfford->activeSelf());
}

// The coins trace the presses: 2000 - 500 = 1500 after the first, unchanged by the second, 1500 -
// 1000 = 500 after the third. The fourth would need 1500 and gets the toast.
TEST_F(UpgradePanelTest, PressesDuringTheCelebrationOrAtTheTopLevelDoNothingUnlessCoinsAreShort) {
    build(6, 2000, 2);  // 500 for level 3, 1000 for level 4, 1500 for level 5
    button->getComponent<SimpleButton>()->OnTouch();
    EXPECT_EQ(item->level, 3);
    frames(50);  // 1 s later, still celebrating
    // 1500 coins would cover the 1000 for level 4, so only the running celebration can be what
    // stops this press, and it does so without a toast.
    button->getComponent<SimpleButton>()->OnTouch();
    EXPECT_EQ(item->level, 3);
    EXPECT_EQ(gm->coins(), 1500);
    EXPECT_TRUE(tips.empty());
    // Together with the 50 frames before, 2.1 s since the first purchase.
    frames(55);  // past the 2 s
    button->getComponent<SimpleButton>()->OnTouch();
    EXPECT_EQ(item->level, 4);
    EXPECT_EQ(analytics.calls.back(), "design:UI:PowerUp1:Level4");
    // The coin test comes first: a press the coins do not cover is answered even now.
    button->getComponent<SimpleButton>()->OnTouch();
    EXPECT_EQ(tips, std::vector<std::string>{"金币不足！"});
    EXPECT_EQ(gm->coins(), 500);
}

TEST_F(UpgradePanelTest, AtTheTopLevelThePanelShowsMaxAndIgnoresPresses) {
    build(6, 200, 10);
    EXPECT_EQ(textOf(price), "150");  // startPrice past the table
    EXPECT_TRUE(max->activeSelf());
    EXPECT_FALSE(layoutUp->activeSelf());
    EXPECT_FALSE(layoutBuy->activeSelf());
    // 200 coins cover the displayed 150, so the press gets past the coin test and is then dropped
    // silently for the top level.
    button->getComponent<SimpleButton>()->OnTouch();
    EXPECT_EQ(gm->coins(), 200);
    EXPECT_TRUE(tips.empty());
    // Now below 150: the coin test answers before the top level is considered, so the toast
    // appears even with nothing left to buy.
    gm->progress().setCoins(100);
    button->getComponent<SimpleButton>()->OnTouch();
    EXPECT_EQ(tips, std::vector<std::string>{"金币不足！"});
}

// Builds the offer with its two buttons, number and disc; the ad behind it is followed through the
// recorded calls.
class UnlockOfferTest : public ScreensTest {
protected:
    UnlockScreen* offer = nullptr;
    SimpleButton *get = nullptr, *no = nullptr;
    WorldText* number = nullptr;

    void build() {
        makeManager();
        SceneObject& root = world.createObject("Offer");
        // Kept inactive while the references are assigned, so the screen is first switched on with
        // all of them set.
        root.setActive(false);
        offer = &root.addComponent<UnlockScreen>();
        get = &widget<SimpleButton>("Get", &root);
        no = &widget<SimpleButton>("NoThanks", &root);
        number = &widget<WorldText>("Number", &root);
        offer->getButton = Ref<SimpleButton>(*get);
        offer->noThanks = Ref<SimpleButton>(*no);
        offer->countDownText = Ref<WorldText>(*number);
        offer->countDownDisc = Ref<Disc>(widget<Disc>("Disc", &root));
        root.setActive(true);
        frame();
    }
};

TEST_F(UnlockOfferTest, CountsThreeTwoOneThenShrinksAway) {
    build();
    EXPECT_EQ(number->text, "3");
    frames(63);  // 1.26 s
    EXPECT_EQ(number->text, "2");
    // 188 frames since build() returned; the object must stay active while it shrinks, or the
    // animation would be cut off.
    frames(125);  // 3.76 s: the shrink has begun
    EXPECT_TRUE(offer->object().activeSelf());
    frames(20);  // 4.16 s
    EXPECT_FALSE(offer->object().activeSelf());
}

TEST_F(UnlockOfferTest, NoThanksClosesAtOnce) {
    build();
    // No frame runs between the press and the check, so the closing has to happen within OnTouch
    // itself.
    no->OnTouch();
    EXPECT_FALSE(offer->object().activeSelf());
}

// The win screen's native ad steps aside while the offer shows and comes back when it goes.
TEST_F(UnlockOfferTest, TheNativeAdStepsAsideForTheOffer) {
    makeManager();
    // The ad must be open before the offer is built, or there would be nothing for the offer to
    // close and later restore.
    NativeAdManger::Instance()->OpenNativeAd(0);
    ASSERT_EQ(count("OpenNativeAd:load_msg"), 1);
    build();
    EXPECT_EQ(count("CloseAd:load_msg"), 1);
    // Still true after the close call, so the flag alone does not tell whether the ad is on screen
    // at the moment.
    EXPECT_TRUE(NativeAdManger::Instance()->isOpenYs);
    no->OnTouch();
    EXPECT_EQ(count("OpenNativeAd:load_msg"), 2);
    // Destroying an offer that has already closed is a second way out of the screen, and it must
    // not open the ad again.
    world.destroy(offer->object());
    frame();
    EXPECT_EQ(count("OpenNativeAd:load_msg"), 2);  // once back is enough
}

TEST_F(UnlockOfferTest, GetWaitsForTheVideo) {
    build();
    get->OnTouch();
    EXPECT_TRUE(offer->gettingSkin);
    EXPECT_FALSE(number->object().activeSelf());
    EXPECT_FALSE(get->object().activeSelf());  // until the video answers
    // 250 frames are 5 s, well past the 4.16 s by which an untouched offer has gone.
    frames(250);                               // the count-down runs on hidden; the screen stays for the reward
    EXPECT_TRUE(offer->object().activeSelf());
}

}  // namespace
}  // namespace yoink::test
