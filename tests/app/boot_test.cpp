// The boot scene on the shipped data: the crash reporter and the channel first, the bar's texts,
// the background load and the hand-over to Main; and the channel's effect on the banner.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/scene_loading.h"
#include "engine/core/scene_load.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "platform/crash/crash_reporter.h"
#include "platform/publisher/house_ads.h"
#include "platform/services.h"
#include "services/global_date.h"
#include "services/native_ad_manger.h"
#include "shipped_game.h"

namespace yoink::test {
namespace {

class BootTest : public ShippedGame {
protected:
    platform::RecordingCrashReporter crash;

    void SetUp() override {
        GlobalDate::channel.clear();
        GlobalDate::isOpenBanner = false;
        // A Chinese device shows the design's own loading line; no real handlers in the test process.
        open({.language = "Chinese", .services = {.crash = &crash}});
        ASSERT_NO_FATAL_FAILURE(play());
        ASSERT_EQ(world().activeScene().name(), "Boot");
    }
    SceneLoading* loading() { return world().findObjectOfType<SceneLoading>(); }
    std::string text() { return loading()->loadingText->text; }
    bool loadReady() {
        SceneLoading* l = loading();
        return l && l->async_AsyncMessage && l->async_AsyncMessage->progress() >= 0.9f;
    }
    // Frames of `dt` until the bar has finished and the load is ready; false after `limit`.
    bool untilReady(float dt, int limit = 1000) {
        for (int i = 0; i < limit && !loadReady(); ++i) world().frame(dt);
        return loadReady();
    }
};

TEST_F(BootTest, TheBarFillsForThreeSecondsThenTheHundredthReadyFrameHandsOver) {
    const float dt = 1.0f / 60;
    world().frame(dt);
    EXPECT_EQ(crash.calls(), (std::vector<std::string>{"initialize ", "enableExceptionHandler"}));
    EXPECT_EQ(GlobalDate::channel, "desktop");
    EXPECT_TRUE(logs.has("渠道：desktop"));
    EXPECT_EQ(text(), "正在加载中......(10%)");
    EXPECT_EQ(loading()->sliderBar->fillAmount, 0);

    // Opening before anything is loaded only complains.
    loading()->OpenScene();
    EXPECT_TRUE(logs.has("没读取完成就打开了场景"));

    // Half a second of real time, then the percentages climb once per frame to 98 or 99.
    std::vector<std::string> seen;
    for (int i = 0; i < 400 && !loading()->async_AsyncMessage; ++i) {
        world().frame(dt);
        if (seen.empty() || seen.back() != text()) seen.push_back(text());
    }
    ASSERT_TRUE(loading()->async_AsyncMessage) << "the bar never finished";
    ASSERT_GE(seen.size(), 90u);
    EXPECT_EQ(seen[0], "正在加载中......(10%)");
    EXPECT_EQ(seen[1], "正在加载中......(0%)");
    EXPECT_EQ(seen[2], "正在加载中......(1%)");
    EXPECT_TRUE(seen.back() == "正在加载中......(98%)" || seen.back() == "正在加载中......(99%)") << seen.back();
    EXPECT_GT(loading()->sliderBar->fillAmount, 0.97f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "正在加载中......(100%)"), 0);
    EXPECT_FALSE(loading()->async_AsyncMessage->allowSceneActivation);
    EXPECT_NEAR(world().time().time(), 0.5 + 3.0, 0.05);

    // The load is ready at the end of the frame that started it; 99 more frames keep the boot
    // screen up, the 100th switches.
    ASSERT_TRUE(loadReady());
    for (int i = 1; i < 100; ++i) {
        world().frame(dt);
        ASSERT_EQ(world().activeScene().name(), "Boot") << "frame " << i;
    }
    EXPECT_NE(text(), "正在加载中......(100%)");
    world().frame(dt);
    EXPECT_EQ(world().activeScene().name(), "Main");
    EXPECT_TRUE(logs.has("[BOOT] 正在加载中......(100%)"));
    world().frame(dt);
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(crash.calls().size(), 2u) << "the crash reporter starts once";
}

TEST_F(BootTest, AFinalFrameLongerThanTheLastTenthStillStartsTheLoad) {
    // Whole-second frames leave the bar at two thirds when the time is up.
    world().time().setMaximumDeltaTime(2);
    for (int i = 0; i < 30; ++i) world().frame(1.0f / 60);
    for (int i = 0; i < 4; ++i) world().frame(1.0f);
    ASSERT_TRUE(loading()->async_AsyncMessage) << "no load once the bar had finished";
    EXPECT_LT(loading()->sliderBar->fillAmount, 0.7f);
    ASSERT_TRUE(untilReady(0.02f));
    for (int i = 0; i < 100; ++i) world().frame(0.02f);
    EXPECT_EQ(world().activeScene().name(), "Main");
}

TEST_F(BootTest, TheRealTimeWaitIgnoresTheTimeScale) {
    world().time().setTimeScale(0.5f);
    for (int i = 0; i < 25; ++i) world().frame(0.02f);  // 0.5 s of real time
    world().frame(0.02f);
    EXPECT_EQ(text(), "正在加载中......(0%)");
}

// The loading line in the device's language; the log keeps the design's Chinese.
class BootLanguageTest : public ShippedGame, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
protected:
    platform::RecordingCrashReporter crash;

    void SetUp() override {
        open({.language = GetParam().first, .services = {.crash = &crash}});
        ASSERT_NO_FATAL_FAILURE(play());
    }
};

TEST_P(BootLanguageTest, TheLoadingLineSpeaksTheDevicesLanguage) {
    world().frame(1.0f / 60);
    EXPECT_EQ(world().findObjectOfType<SceneLoading>()->loadingText->text, GetParam().second);
    EXPECT_TRUE(logs.has("[BOOT] 正在加载中......(10%)"));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, BootLanguageTest,
    ::testing::Values(std::pair{"English", "Loading... 10%"}, std::pair{"German", "Wird geladen... 10\u00a0%"},
                      std::pair{"Spanish", "Cargando... 10\u00a0%"}, std::pair{"French", "Chargement... 10\u202f%"},
                      std::pair{"Italian", "Caricamento... 10%"}, std::pair{"Japanese", "読み込み中… 10%"},
                      std::pair{"Korean", "불러오는 중… 10%"}, std::pair{"Portuguese", "Carregando... 10%"},
                      std::pair{"Russian", "Загрузка... 10\u00a0%"}, std::pair{"Chinese", "正在加载中......(10%)"},
                      std::pair{"Chinese (traditional)", "正在載入中……(10%)"}),
    [](const auto& p) {
        std::string name;
        for (const char* c = p.param.first; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace

// The channel read at boot decides the banner: on "huawei" it opens once and stays up when the
// native ad shows; elsewhere the native ad takes its place.
class BootChannelTest : public ShippedGame, public ::testing::WithParamInterface<std::pair<const char*, bool>> {
protected:
    platform::RecordingCrashReporter crash;

    void SetUp() override {
        GlobalDate::channel.clear();
        GlobalDate::isOpenBanner = false;
        app::Settings settings;
        settings.set("publisher.channel", GetParam().first);
        open({.settings = settings, .services = {.crash = &crash}});
    }
};

TEST_P(BootChannelTest, TheBannerFollowsTheChannelsPolicy) {
    auto [channel, bannerStaysWithNative] = GetParam();
    ASSERT_NO_FATAL_FAILURE(play());
    for (int i = 0; i < 400 && !GameManager::Instance(); ++i) frames(1);
    ASSERT_NE(GameManager::Instance(), nullptr) << "never left the boot scene";
    frames(1);
    EXPECT_EQ(GlobalDate::channel, channel);
    EXPECT_TRUE(logs.has(std::string("渠道：") + channel));
    auto& ads = static_cast<platform::HouseAds&>(*platform::services().publisher);
    for (int i = 0; i < 300 && !ads.IsAdReady("load_msg"); ++i) frames(1);
    ASSERT_TRUE(ads.bannerShown());
    NativeAdManger::Instance()->OpenNativeAd(0);
    EXPECT_TRUE(ads.nativeShown());
    EXPECT_EQ(ads.bannerShown(), bannerStaysWithNative);
}

INSTANTIATE_TEST_SUITE_P(Channels, BootChannelTest,
                         ::testing::Values(std::pair{"huawei", true}, std::pair{"desktop", false}),
                         [](const auto& p) { return std::string(p.param.first); });

}  // namespace yoink::test
