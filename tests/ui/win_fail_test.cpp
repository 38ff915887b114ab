/*
 * Plays the screens that follow a level, won or lost, and checks coins, ads and scene loads. The
 * win tests go through winLevel() and then build(), in that order, since the screen reads the
 * state of the win as it comes up. Pressing the video button leaves a callback with the fake
 * publisher, and the test answers it with true or false to stand for a video watched or closed
 * early. Time passes through frames(), at 0.02 s a frame. The coin burst is tested apart from the
 * screens, by following the spawned coins.
 */
#include <map>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "screens_fixture.h"
#include "services/native_ad_manger.h"
#include "ui/fall_screen_ui.h"
#include "ui/win_coins_effect.h"
#include "ui/win_screen_ui.h"

namespace yoink::test {
namespace {

class WinScreenTest : public ScreensTest {
protected:
    GameManager* gm = nullptr;
    Level* level = nullptr;
    WinScreenUI* win = nullptr;
    Button *next = nullptr, *video = nullptr;
    UiText *coinText = nullptr, *rewardText = nullptr;
    SceneObject *coinLabel = nullptr, *fx = nullptr, *coinCounter = nullptr, *progress = nullptr;
    std::vector<std::string> tips;

    // A level worth 50 coins just won at index `index` (the win has paid its 50 already).
    void winLevel(int index = 3) {
        gm = &makeManager();
        level = &playLevel(*gm);
        level->coinsValue = 50;
        // Winning has already moved the index on, so a level won at 3 leaves 4 behind. The ad
        // check after a win therefore carries 4.
        gm->progress().setLevelIndex(index + 1);
        gm->progress().setCoins(100 + 50);
        gm->RewardedWatchedInLevel = true;  // left over from the level: the screen clears it
        NativeAdManger::Instance()->toast = [this](const std::string& t) { tips.push_back(t); };
        coinCounter = &world.createObject("CoinCounter");
        coinCounter->setActive(false);
        progress = &world.createObject("LevelProgress");
    }
    void build() {
        auto& root = world.createObject("WinScreen");
        root.setActive(false);  // shown by its state activator
        win = &root.addComponent<WinScreenUI>();
        next = &widget<Button>("Continue", &root);
        video = &widget<Button>("Video", &root);
        coinLabel = &world.createObject("CoinLabel", &root);
        coinText = &widget<UiText>("Value", coinLabel);
        fx = &world.createObject("AfterReward", &root);
        fx->setActive(false);
        rewardText = &widget<UiText>("Total", fx);
        win->buttonsContainer = Ref<Button>(*next);
        win->doubleCoinsButton = Ref<Button>(*video);
        win->cointext = Ref<UiText>(*coinText);
        win->doubleCointext = Ref<UiText>(*rewardText);
        win->AfterRewardedFX = Ref<SceneObject>(*fx);
        win->coinUI = Ref<SceneObject>(*coinCounter);
        win->levelProgress = Ref<SceneObject>(*progress);
        // Activated last, when the references are in place, so the screen never comes up half
        // wired.
        root.setActive(true);
        frame();
    }
};

TEST_F(WinScreenTest, ShowsTheLevelsCoinsAndOffersTheVideo) {
    winLevel();
    build();
    EXPECT_EQ(coinText->text, "50");
    EXPECT_TRUE(video->object().activeSelf());
    EXPECT_TRUE(coinCounter->activeSelf());
    EXPECT_FALSE(progress->activeSelf());
    EXPECT_FALSE(gm->RewardedWatchedInLevel);
    EXPECT_EQ(count("OpenNativeAd:load_msg"), 1);
}

TEST_F(WinScreenTest, TheVideoPaysFourTimesMoreAndSkipsTheInterstitial) {
    winLevel();
    build();
    video->onClick.invoke();
    // An ASSERT, because the next steps index into callbacks and would read past the end if it
    // were empty.
    ASSERT_EQ(publisher.callbacks.size(), 1u);
    EXPECT_EQ(count("OpenAd:level_win_mfzs:cb"), 1);
    publisher.callbacks[0](true);
    // The video adds 4 x 50 = 200 to the 150 already there. The label below reads "+250" because
    // it counts the 50 paid at the win as well.
    EXPECT_EQ(gm->coins(), 150 + 200);
    EXPECT_EQ(prefs->getInt("coins"), 350);
    EXPECT_TRUE(gm->RewardedWatchedInLevel);
    EXPECT_TRUE(win->gotReward);
    EXPECT_EQ(rewardText->text, "+250");
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_FALSE(video->object().activeSelf());
    EXPECT_FALSE(next->object().activeSelf());
    EXPECT_FALSE(coinLabel->activeSelf());
    // The screen moves on by itself after 1.8 s; the next level loads with no interstitial.
    frames(85);
    // 85 frames are 1.7 s, just short of the 1.8 s wait; the ten below bring it to 1.9 s, just
    // past it.
    EXPECT_TRUE(win->object().activeSelf());
    frames(10);
    EXPECT_FALSE(win->object().activeSelf());
    frames(120);
    EXPECT_EQ(countLoads("Main"), 1);
    EXPECT_EQ(count("CloseAd:load_msg"), 1);
    // The rewarded request "OpenAd:level_win_mfzs:cb" was sent earlier and must not be counted
    // here, so this relies on count() matching more than the start of an entry.
    EXPECT_EQ(count("OpenAd:level_win"), 0);
    reopenPrefs();
    EXPECT_EQ(prefs->getInt("coins"), 350);
}

TEST_F(WinScreenTest, APlainContinueIsFollowedByTheInterstitial) {
    winLevel();
    build();
    next->onClick.invoke();
    // Unlike after a video, the screen closes at once, with no wait.
    EXPECT_FALSE(win->object().activeSelf());
    EXPECT_EQ(count("CloseAd:load_msg"), 1);
    frames(120);
    EXPECT_EQ(count("IsAdBeOpenInLevel:level_win:4"), 1);
    EXPECT_EQ(count("OpenAd:level_win"), 1);
    EXPECT_EQ(countLoads("Main"), 1);
    EXPECT_EQ(gm->coins(), 150);
}

TEST_F(WinScreenTest, AVideoClosedEarlyPaysNothing) {
    winLevel();
    build();
    video->onClick.invoke();
    publisher.callbacks[0](false);
    EXPECT_EQ(gm->coins(), 150);
    EXPECT_FALSE(win->gotReward);
    EXPECT_TRUE(next->object().activeSelf());
    EXPECT_EQ(tips, (std::vector<std::string>{"视频广告未观看完整！"}));
    // 2.4 s is longer than the 1.8 s wait after a reward, so a move wrongly started by the failed
    // video would show up as a load.
    frames(120);
    EXPECT_EQ(countLoads("Main"), 0);  // the player is still on the screen
}

TEST_F(WinScreenTest, AVideoNotReadyAtTheStartIsNeverOffered) {
    winLevel();
    publisher.ready = false;
    build();
    EXPECT_FALSE(video->object().activeSelf());
    // The offer is settled when the screen comes up; a video that becomes ready later does not
    // bring the button back.
    publisher.ready = true;
    frames(5);
    EXPECT_FALSE(video->object().activeSelf());
}

TEST_F(WinScreenTest, ARepeatedRewardAnswerPaysOnce) {
    winLevel();
    build();
    win->giveReward();
    win->giveReward();
    // 150 + 200 once; a second payment would make it 550.
    EXPECT_EQ(gm->coins(), 350);
}

using WinCoinsTest = ScreensTest;

TEST_F(WinCoinsTest, CoinsFlyToTheCounterCornerOrToTheFallbackPoint) {
    makeManager();
    auto coin = std::make_unique<SceneObject>("Coin");
    coin->transform().setLocalScale({0.4f, 0.4f, 0.4f});
    SceneObject& coinTmpl = world.addTemplate("Coin", std::move(coin));
    auto burst = [&](bool isUI) {
        auto& fx = widget<WinCoinsEffect>("Burst");
        fx.transform().setPosition({0, 0, 4});
        fx.isUI = isUI;
        fx.coinTemplate = Ref<SceneObject>(coinTmpl);
        frame();
        return &fx;
    };
    auto coins = [&] {
        std::vector<SceneObject*> out;
        // Spawned coins are roots that carry the template's name. The template itself must not be
        // among the roots, or the list could never become empty.
        for (SceneObject* r : world.roots())
            if (r->name() == "Coin") out.push_back(r);
        return out;
    };
    WinCoinsEffect* fx = burst(false);
    // With isUI off the target is the fallback point, at the burst's own depth of 4.
    EXPECT_EQ(fx->targetPoint(), Vec3(3, 6.8f, 4));
    ASSERT_EQ(coins().size(), 20u);
    for (SceneObject* c : coins()) {
        EXPECT_LE(std::abs(c->transform().position().x), 0.75f);
        EXPECT_FLOAT_EQ(c->transform().position().z, 4);
    }
    std::map<SceneObject*, float> away;
    for (SceneObject* c : coins()) away[c] = glm::distance(c->transform().position(), Vec3(3, 6.8f, 4));
    // 0.6 s is past the longest delay of 0.35 s and short of the 1 s flight, so the coins are all
    // moving and none has arrived. The map is keyed by pointer, which needs them still alive.
    frames(30);
    for (SceneObject* c : coins()) EXPECT_LT(glm::distance(c->transform().position(), Vec3(3, 6.8f, 4)), away[c]);
    // With the 30 before, this makes 75 frames or 1.5 s, more than the 1.35 s of the slowest coin.
    frames(45);                    // the slowest coin: 0.35 s late, 1 s on the way
    EXPECT_TRUE(coins().empty());  // each is gone once it arrives

    Screen::of(world).setSize(1080, 1920);
    auto& camObj = world.createObject("UICamera");
    camObj.setTag("UICamera");
    auto& cam = camObj.addComponent<Camera>();
    cam.projection = Projection::Orthographic;
    cam.orthographicSize = 8;
    camObj.transform().setPosition({0, 0, -10});
    fx = burst(true);
    // The corner is 30 pixels in from the far x edge and 100 from the far y edge, at a depth of 10
    // from the camera.
    Vec3 corner = cam.screenToWorldPoint({1080 - 30, 1920 - 100, 10});
    EXPECT_NEAR(glm::distance(fx->targetPoint(), corner), 0, 1e-4f);
    // The first burst is gone, so these coins belong to the second. In UI mode they scatter around
    // y = -1, although the effect itself sits at y = 0.
    for (SceneObject* c : coins()) EXPECT_NEAR(c->transform().position().y, -1, 0.75f + 1e-5f);
}

class FailScreenTest : public ScreensTest {};

TEST_F(FailScreenTest, RetryReloadsTheLevelAndAsksForTheFailInterstitial) {
    GameManager& gm = makeManager();
    gm.progress().setLevelIndex(3);
    auto& screen = world.createObject("FailScreen");
    screen.setActive(false);
    auto& fail = screen.addComponent<FallScreenUI>();
    // Adding the component to an inactive object must not ask for the ad; activation does, even
    // before a frame has run.
    EXPECT_EQ(count("OpenNativeAd:load_msg"), 0);
    screen.setActive(true);
    EXPECT_EQ(count("OpenNativeAd:load_msg"), 1);
    frame();
    fail.RestartGame();
    fail.RestartGame();  // a second press in the transition changes nothing
    EXPECT_EQ(count("CloseAd:load_msg"), 1);
    frames(80);
    EXPECT_EQ(countLoads("Main"), 1);
    // A lost level does not move the index, so the check carries the 3 set above.
    EXPECT_EQ(count("IsAdBeOpenInLevel:level_fail:3"), 1);
    EXPECT_EQ(count("OpenAd:level_fail"), 1);
}

}  // namespace
}  // namespace yoink::test
