/*
 * These tests check when the ad manager passes a request on to the publisher and when it holds it
 * back. A recording publisher stores each call and callback, so a test can play the part of the ad
 * network and report a video as watched or not. Player messages are caught by a hook and compared
 * as text. Delayed requests need frames to run, as their time passes only there.
 */
#include <array>

#include "engine/app/application.h"
#include "game_fixture.h"
#include "services/global_date.h"
#include "services/native_ad_manger.h"

namespace yoink::test {
namespace {

class AdsTest : public GameTest {
protected:
    NativeAdManger* ads = nullptr;
    std::vector<std::string> tips;
    // The GlobalDate fields are static and would carry over from an earlier test, so they are
    // reset before the manager is made.
    void SetUp() override {
        GlobalDate::channel = "";
        GlobalDate::isOpenBanner = false;
        makeManager();
        ads = NativeAdManger::Instance();
        ads->toast = [this](const std::string& t) { tips.push_back(t); };
    }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(publisher.calls.begin(), publisher.calls.end(), call));
    }
};

// Three opens end in three ways: not loaded, broken off, and watched. Only the last one runs its
// reward.
TEST_F(AdsTest, RewardedVideoRunsItsActionOnlyWhenWatched) {
    int rewards = 0;
    publisher.ready = false;
    ads->OpenAd("gold_mfzs", [&] { ++rewards; });
    EXPECT_EQ(tips, (std::vector<std::string>{"视频广告未加载完成，请稍后再试！"}));
    publisher.ready = true;
    ads->OpenAd("gold_mfzs", [&] { ++rewards; });
    // One callback after two opens: the refused one never reached the publisher. The third open
    // therefore gets index 1.
    ASSERT_EQ(publisher.callbacks.size(), 1u);
    publisher.callbacks[0](false);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(tips.back(), "视频广告未观看完整！");
    ads->OpenAd("gold_mfzs", [&] { ++rewards; });
    publisher.callbacks[1](true);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(publisher.calls.back(), "TJCustomEvent:video:gold_mfzs");
}

TEST_F(AdsTest, InterstitialsAskTheLevelRuleAndDropOthersPending) {
    publisher.openInLevel = false;
    ads->OpenPlaqueAd("level_win", 0);
    frame();
    EXPECT_EQ(count("OpenAd:level_win"), 0);
    publisher.openInLevel = true;
    ads->OpenPlaqueAd("level_win", 0);
    ads->OpenPlaqueAd("restart_game", 0.5f);
    // 40 frames are 0.8 s, past the 0.5 s of the second request, so its absence means it was
    // dropped and is not just late.
    frames(40);
    EXPECT_EQ(count("OpenAd:level_win"), 1);
    EXPECT_EQ(count("OpenAd:restart_game"), 0);  // dropped when the first one ran
}

// On huawei a second open is ignored while the banner shows, and a native ad leaves the banner
// alone. On the other channel both opens go through and the native ad closes the banner.
TEST_F(AdsTest, BannerPolicyOnHuaweiAndElsewhere) {
    struct Case {
        const char* channel;
        int bannersAfterTwoOpens;
        bool bannerClosedByNative;
    };
    for (auto [channel, banners, closed] : {Case{"huawei", 1, false}, Case{"desktop", 2, true}}) {
        GlobalDate::channel = channel;
        // Both cases use the same manager, so the flag and the recorded calls of the first must
        // not count for the second.
        GlobalDate::isOpenBanner = false;
        publisher.calls.clear();
        ads->OpenBanner();
        ads->OpenBanner();
        EXPECT_EQ(count("OpenAd:banner"), banners) << channel;
        ads->OpenNativeAd(0);
        EXPECT_TRUE(ads->isOpenYs);
        EXPECT_EQ(count("CloseAd:banner") == 1, closed) << channel;
        ads->CloseNativeAd();
        EXPECT_FALSE(ads->isOpenYs);
    }
}

TEST_F(AdsTest, NativeAdRectangleAndToastDeduplication) {
    Vec2 size = NativeAdManger::GetNativeAdSize(1080, 1920);
    // 90 % of 1080 is 972, and 0.56 x 972 = 544.32 is cut to 544. Centred, that leaves (1080 -
    // 972) / 2 = 54 on the left.
    EXPECT_EQ(size, (Vec2{972, 544}));
    EXPECT_EQ(NativeAdManger::GetNativeAdPos(1.7f, 1080, 1920, size), (Vec2{54, 1049}));
    // Landscape: the card keeps clear of the lower half, where the screens have their buttons.
    Vec2 wide = NativeAdManger::GetNativeAdSize(1280, 720);
    EXPECT_EQ(wide, (Vec2{360, 201}));
    EXPECT_GT(NativeAdManger::GetNativeAdPos(1.7f, 1280, 720, wide).y, 360);
    // Kept once computed, and measured again on another screen (a resized window).
    struct Case {
        int w, h;
        std::array<int, 4> rect;  // width, height, x, y
    };
    // The repeated first row reads the kept rectangle. The change to 720 x 1280 and back shows
    // that a kept one is not reused for another screen size.
    for (const Case& c : {Case{1080, 1920, {972, 544, 54, 1049}}, Case{1080, 1920, {972, 544, 54, 1049}},
                          Case{720, 1280, {648, 362, 36, 700}}, Case{1080, 1920, {972, 544, 54, 1049}}}) {
        EXPECT_EQ(NativeAdManger::GetNativeAdPosAndSize(c.w, c.h), c.rect) << c.w << "x" << c.h;
        EXPECT_EQ(NativeAdManger::nativeSize, (Vec2{c.rect[0], c.rect[1]}));
        EXPECT_EQ(NativeAdManger::nativePos, (Vec2{c.rect[2], c.rect[3]}));
    }
    ads->PopTip("金币不足！");
    ads->PopTip("金币不足！");
    frames(20);  // 0.4 s later it shows again
    ads->PopTip("金币不足！");
    ads->PopTip("操作频繁！");
    // Four calls give three messages: the immediate repeat is swallowed, while a different text
    // does not have to wait.
    EXPECT_EQ(tips, (std::vector<std::string>{"金币不足！", "金币不足！", "操作频繁！"}));
}

TEST_F(AdsTest, LeavingThroughTheExitPanelKeepsEveryWrite) {
    prefs->setInt("coins", 999);
    ads->OnCloseGame();
    EXPECT_TRUE(world.quitRequested());
    // Opens the stored preferences again, so the 999 must have been written out and not merely
    // held in memory.
    reopenPrefs();
    EXPECT_EQ(prefs->getInt("coins"), 999);
}

}  // namespace
}  // namespace yoink::test
