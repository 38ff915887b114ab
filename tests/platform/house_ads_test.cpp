#include "platform/publisher/house_ads.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "../engine/render/render_fixture.h"
#include "engine/app/application.h"
#include "engine/app/settings.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_lines.h"
#include "engine/ui/ui_text.h"
#include "platform/events/event_store.h"
#include "temp_dir.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

using platform::HouseAds;
using platform::HouseAdsConfig;

// Short times keep the tests quick: ready after 25 frames, a video of 50 frames, an interstitial
// of 100. The frame counts in the tests sit just before or after these limits, so changing a
// number here means changing them too.
HouseAdsConfig quickConfig() {
    HouseAdsConfig c;
    c.readyDelay = 0.5f;
    c.videoSeconds = 1;
    c.interstitialSeconds = 2;
    c.interstitialRule = {0, 1};
    return c;
}

// A house-ads service drawn into the test world, with every answer it gives recorded.
class HouseAdsTest : public WorldTest {
protected:
    // Declared before ads, so it is built first and destroyed last; the service is constructed
    // from this store.
    std::unique_ptr<platform::EventStore> store = platform::EventStore::inMemory();
    std::unique_ptr<HouseAds> ads;
    // A list and not a flag, so that a second answer to the same request would show up as an extra
    // entry.
    std::vector<bool> answers;
    // Frame in which the latest answer came. It starts at -1, below any frame an ad is opened in,
    // so a missing answer cannot pass for a late one.
    std::int64_t answeredFrame = -1;

    void make(HouseAdsConfig c = quickConfig()) {
        // The new service is built before the assignment destroys the old one. The store and the
        // recorded answers carry over, so a test that calls make() again clears answers itself
        // where it matters.
        ads = std::make_unique<HouseAds>(*store, std::move(c));
        ads->attach(world);
    }
    void SetUp() override { make(); }

    std::function<void(bool)> recorder() {
        return [this](bool watched) {
            answers.push_back(watched);
            answeredFrame = world.time().frameCount();
        };
    }
    void waitReady(const std::string& placement) {
        // The limit of 200 frames is 4 s, far beyond the 0.5 s delay, so a placement that never
        // fills fails the test instead of hanging it. Asking also starts the loading of a name the
        // service has not met.
        for (int i = 0; i < 200 && !ads->IsAdReady(placement); ++i) frame();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(ads->IsAdReady(placement)) << placement;
    }
    // Gives null when no overlay is open or the path does not exist in it.
    SceneObject* overlay(const std::string& path) const { return ads->root()->findChild("HouseAdsOverlay/" + path); }
    // A full tap on the centre of an overlay widget.
    void tap(const std::string& path) {
        SceneObject* o = overlay(path);
        ASSERT_NE(o, nullptr) << path;
        Vec2 at = o->getComponent<RectTransform>()->screenRect().center();
        // Press and release each get a frame of their own, so the UI sees the button go down and
        // then come up at the same point.
        world.input().moveMouse(at);
        world.input().mouseDown(0);
        frame();
        world.input().mouseUp(0);
        frame();
    }
};

TEST(HouseAdsPlacements, TheGamesVideosAreRewardedAndTheRestInterstitials) {
    for (const char* p : {"level_win_mfzs", "gold_mfzs", "pass_mfzs", "skin_mfzs"})
        EXPECT_EQ(platform::placementKind(p), platform::PlacementKind::Rewarded) << p;
    // "level_win" is an interstitial here while "level_win_mfzs" elsewhere plays as a video, so
    // the kind cannot be told from the start of the name.
    for (const char* p : {"level_win", "level_fail", "restart_game", "exit_game"})
        EXPECT_EQ(platform::placementKind(p), platform::PlacementKind::Interstitial) << p;
}

TEST_F(HouseAdsTest, PlacementsBecomeReadyAfterTheDelayAndReloadAfterUse) {
    EXPECT_FALSE(ads->IsAdReady("level_win"));
    frames(20);  // 0.4 s
    EXPECT_FALSE(ads->IsAdReady("level_win"));
    // That makes 26 frames, or 0.52 s, just past the 0.5 s delay. Stopping at 25 would land on the
    // limit itself and depend on float rounding.
    frames(6);
    EXPECT_TRUE(ads->IsAdReady("level_win"));
    EXPECT_TRUE(ads->IsAdReady("gold_mfzs"));
    EXPECT_FALSE(ads->IsAdReady("somewhere_new"));  // an unknown name starts loading when asked
    ads->OpenAd("level_win");
    EXPECT_EQ(ads->modal(), HouseAds::Modal::Interstitial);
    EXPECT_FALSE(ads->IsAdReady("level_win"));  // used once
    ads->closeModal();
    // Enough both for the used placement to load again and for "somewhere_new", whose loading
    // began with the question above.
    frames(26);
    EXPECT_TRUE(ads->IsAdReady("level_win"));
    EXPECT_TRUE(ads->IsAdReady("somewhere_new"));

    // Nothing fills at a fill rate of 0, however long it tries.
    HouseAdsConfig dry = quickConfig();
    dry.fillRate = 0;
    dry.retryDelay = 0.1f;
    make(dry);
    // 200 frames are 4 s, which leaves time for several retries after the first attempt.
    frames(200);
    EXPECT_FALSE(ads->IsAdReady("gold_mfzs"));
}

TEST_F(HouseAdsTest, RewardedVideoAnswersOnceOnALaterFrame) {
    struct Case {
        const char* what;
        int framesBeforeClose;  // the video is 50 frames long
        bool watched;
    };
    // Ten frames are 0.2 s of a 1 s video, so closing then is a skip. 55 frames are 1.1 s, past
    // the end, so closing then counts as watched. The second round also relies on the placement
    // loading again after the first.
    for (auto [what, wait, watched] : {Case{"closed early", 10, false}, Case{"watched through", 55, true}}) {
        answers.clear();
        waitReady("gold_mfzs");
        ads->OpenAd("gold_mfzs", recorder());
        const std::int64_t opened = world.time().frameCount();
        EXPECT_TRUE(answers.empty()) << what << ": answered inside OpenAd";
        ASSERT_NE(overlay("Card"), nullptr) << what;
        frames(wait);
        EXPECT_TRUE(answers.empty()) << what << ": a player's video waits for the close button";
        tap("TopBar/Close");
        // Extra frames give a wrongly repeated answer the chance to appear before the list is
        // compared.
        frames(3);
        EXPECT_EQ(answers, std::vector<bool>{watched}) << what;
        // Strictly later than the opening frame: a caller may rely on OpenAd returning before its
        // callback runs.
        EXPECT_GT(answeredFrame, opened) << what;
        EXPECT_EQ(ads->modal(), HouseAds::Modal::None);
        EXPECT_EQ(ads->root()->findChild("HouseAdsOverlay"), nullptr) << what;
        EXPECT_FALSE(ads->IsAdReady("gold_mfzs"));  // reloading
    }
    // Not loaded, or another ad on screen: a "no" from the frame loop, never from the call.
    answers.clear();
    ads->OpenAd("brand_new_video", recorder());  // only starts loading now
    // This one has had time to load and takes the screen, so the request after it is refused
    // although it names another placement.
    ads->OpenAd("pass_mfzs", recorder());
    ads->OpenAd("level_win_mfzs", recorder());
    EXPECT_TRUE(answers.empty());
    frame();
    // The two refusals belong to the first and third requests. The second has no answer yet
    // because its video is still open.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(ads->modalPlacement(), "pass_mfzs");
}

TEST_F(HouseAdsTest, VideoMutesTheSoundsThatPlayedAndGivesBackExactlyThose) {
    auto& music = world.createObject("Music").addComponent<AudioSource>();
    auto& muted = world.createObject("MutedBefore").addComponent<AudioSource>();
    // During the video both sources read as muted, so the service has to remember which of them it
    // muted itself. Unmuting everything at the end would turn this one on.
    muted.mute = true;
    waitReady("level_win_mfzs");
    bool musicBackInCallback = false;
    // Reads the flag at the moment of the answer, which pins the order: sound comes back first,
    // then the callback runs. Game code that plays a reward sound from the callback depends on it.
    ads->OpenAd("level_win_mfzs", [&](bool) { musicBackInCallback = !music.mute; });
    EXPECT_TRUE(music.mute);
    EXPECT_TRUE(muted.mute);
    frames(60);
    muted.mute = true;
    ads->closeModal();
    frames(2);
    EXPECT_TRUE(musicBackInCallback);
    EXPECT_FALSE(music.mute);
    EXPECT_TRUE(muted.mute);  // still the player's choice
}

TEST_F(HouseAdsTest, InterstitialClosesByButtonOrByItself) {
    waitReady("level_fail");
    ads->OpenAd("level_fail");
    ASSERT_EQ(ads->modal(), HouseAds::Modal::Interstitial);
    tap("TopBar/Close");
    EXPECT_EQ(ads->modal(), HouseAds::Modal::None);
    waitReady("level_fail");
    ads->OpenAd("level_fail");
    frames(99);  // 2 s less a frame
    EXPECT_EQ(ads->modal(), HouseAds::Modal::Interstitial);
    // Now 101 frames, or 2.02 s, have passed since the opening, so the ad has closed without a
    // tap.
    frames(2);
    EXPECT_EQ(ads->modal(), HouseAds::Modal::None);
}

TEST_F(HouseAdsTest, CompletionsReportClosedInterstitialsAndVideosWatchedThrough) {
    std::vector<std::string> heard;
    // Both completions and the video callback write to the same list, so the comparison checks
    // their order as well as their number: "watched" has to come before "rewarded".
    ads->setAdCompletions(
        {.interstitial = [&] { heard.push_back("interstitial"); }, .rewarded = [&] { heard.push_back("rewarded"); }});
    auto video = [&](bool watched) { heard.push_back(watched ? "watched" : "not watched"); };
    struct Case {
        const char* what;
        std::function<void()> play;
        std::vector<std::string> heard;
    };
    // Each case plays its own steps and lists all that should be heard. An interstitial reports
    // however it closes; a video reports a completion only when watched through, while its
    // callback is answered either way.
    const std::vector<Case> cases = {
        {"interstitial closed by the player",
         [&] {
             ads->OpenAd("level_fail");
             tap("TopBar/Close");
         },
         {"interstitial"}},
        {"interstitial closing by itself",
         [&] {
             ads->OpenAd("level_fail");
             // 110 frames are 2.2 s, past the 2 s after which an interstitial closes itself.
             frames(110);
         },
         {"interstitial"}},
        {"video watched through",
         [&] {
             ads->OpenAd("gold_mfzs", video);
             frames(55);
             tap("TopBar/Close");
         },
         {"watched", "rewarded"}},
        {"video closed early",
         [&] {
             ads->OpenAd("gold_mfzs", video);
             frames(10);
             tap("TopBar/Close");
         },
         {"not watched"}},
        {"video not loaded",
         [&] {
             // No other case touches this name, so this call is the first to ask for it and
             // nothing can be loaded yet.
             ads->OpenAd("brand_new_video", video);
             frames(2);
         },
         {"not watched"}},
    };
    for (const Case& c : cases) {
        // Every case may have used up one of the two placements, so both are waited for before the
        // next one starts. The list is cleared after the waiting, just ahead of the play.
        waitReady("level_fail");
        waitReady("gold_mfzs");
        heard.clear();
        c.play();
        frames(2);
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}

TEST(HouseAdsRule, InterstitialLevelRuleComesFromSettings) {
    app::Settings s;
    s.set("ads.interstitial_min_level", "2");
    s.set("ads.interstitial_every", "3");
    // Settings under a placement's own name take the place of the general ones for that placement:
    // "exit_game" opens from level 0 at every level, while the others keep the rule above.
    s.set("ads.exit_game.min_level", "0");
    s.set("ads.exit_game.every", "1");
    auto store = platform::EventStore::inMemory();
    HouseAds ads(*store, HouseAdsConfig::fromSettings(s, true));
    struct Case {
        const char* placement;
        int level;
        bool open;
    };
    // With a minimum of 2 and a step of 3, the levels that open are 2, 5, 8 and so on. Level 3 is
    // one past the minimum and stays closed; level 8 is 6 past it, two full steps, and opens.
    // Levels 0 and 1 lie below the minimum.
    const Case cases[] = {
        {"level_win", 0, false}, {"level_win", 1, false}, {"level_win", 2, true},
        {"level_win", 3, false}, {"level_win", 5, true},  {"restart_game", 8, true},
        {"exit_game", 0, true},  {"exit_game", 7, true},  {"gold_mfzs", 0, true},  // videos have no level rule
    };
    for (const Case& c : cases)
        EXPECT_EQ(ads.IsAdBeOpenInLevel(c.placement, c.level), c.open) << c.placement << " " << c.level;
}

TEST_F(HouseAdsTest, HeadlessVideosCompleteOrSkipAfterTheirDuration) {
    // Headless, no close button is tapped: the video answers by itself once its second is over.
    // Both outcomes take equally long, with no answer at 49 frames (0.98 s) and one at 51 (1.02
    // s).
    for (bool complete : {true, false}) {
        HouseAdsConfig c = quickConfig();
        c.headless = true;
        c.headlessCompletes = complete;
        make(c);
        answers.clear();
        waitReady("gold_mfzs");
        ads->OpenAd("gold_mfzs", recorder());
        frames(49);  // 1 s less a frame
        EXPECT_TRUE(answers.empty());
        frames(2);
        EXPECT_EQ(answers, std::vector<bool>{complete}) << (complete ? "complete" : "skip");
    }
    app::Settings s;
    s.set("ads.headless_video", "skip");
    EXPECT_FALSE(HouseAdsConfig::fromSettings(s, true).headlessCompletes);
    // With true passed and "ads.headless" unset, the result is headless. The explicit "false"
    // below wins although the argument is still true.
    EXPECT_TRUE(HouseAdsConfig::fromSettings(s, true).headless);
    s.set("ads.headless", "false");
    EXPECT_FALSE(HouseAdsConfig::fromSettings(s, true).headless);
}

TEST_F(HouseAdsTest, PolicyPagesShowTheShippedTextOrAPlainUrlInTheViewer) {
    // quickConfig() sets no policyUrl, so the page takes its text from the asset of this name. The
    // comparison covers the line break and the Chinese characters, which have to come through
    // unchanged.
    world.assets().add("privacy_policy",
                       std::make_shared<TextAsset>(TextAsset{"我们不收集个人信息。\nNo personal data."}));
    ads->OpenPrivacyPolicy();
    ASSERT_EQ(ads->modal(), HouseAds::Modal::Page);
    EXPECT_EQ(overlay("Page/Body")->getComponent<UiText>()->text, "我们不收集个人信息。\nNo personal data.");
    tap("Page/Ok");
    EXPECT_EQ(ads->modal(), HouseAds::Modal::None);

    // With a URL: one program with the URL as one argument; anything else gets the panel.
    struct Case {
        const char* url;
        bool viewer;
    };
    // The first address holds characters a shell would act on, and has to arrive as they stand. A
    // space, another scheme or no scheme at all leads to the panel; "--help", passed on, could be
    // read by the viewer as an option.
    const Case cases[] = {
        {"https://example.com/privacy?a=1&b=$(id);x", true},
        {"http://example.com/p", true},
        {"https://example.com/a b", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        HouseAdsConfig cfg = quickConfig();
        cfg.policyUrl = c.url;
        make(cfg);
        std::vector<std::vector<std::string>> spawned;
        // Stands in for the real process start, so no browser opens during the test. The comma
        // expression stores the arguments and then returns true, which tells the service that the
        // start succeeded.
        ads->spawner = [&](const std::vector<std::string>& argv) { return spawned.push_back(argv), true; };
        ads->OpenPrivacyPolicy();
        if (c.viewer) EXPECT_EQ(spawned, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}})) << c.url;
        else EXPECT_TRUE(spawned.empty()) << c.url;
        // Exactly one of the two happens: a page panel on top of a started viewer would fail, and
        // so would neither.
        EXPECT_EQ(ads->modal() == HouseAds::Modal::Page, !c.viewer) << c.url;
    }
}

TEST_F(HouseAdsTest, LicencesPageShowsTheNoticesTheProgramCarries) {
    ads->setTexts([](std::string_view id) { return id == "licences" ? std::string("许可证") : std::string(); });
    app::setThirdPartyNotices("SDL2 2.26.5+dfsg-1: zlib");
    ads->OpenLicences();
    ASSERT_EQ(ads->modal(), HouseAds::Modal::Page);
    EXPECT_EQ(overlay("Page/Header/Title")->getComponent<UiText>()->text, "许可证");
    EXPECT_EQ(overlay("Page/Body")->getComponent<UiText>()->text, "SDL2 2.26.5+dfsg-1: zlib");
    tap("Page/Header/Close");
    EXPECT_EQ(ads->modal(), HouseAds::Modal::None);
    // A program that stamped none in says so rather than showing an empty page.
    app::setThirdPartyNotices("");
    ads->OpenLicences();
    EXPECT_EQ(overlay("Page/Body")->getComponent<UiText>()->text, "No third-party notices were built in.");
}

// A body taller than the panel keeps its size and turns pages instead: every line shown once,
// in order, each page within the body's rectangle.
TEST_F(HouseAdsTest, ALongPageTurnsPagesAndShowsEveryLine) {
    std::string notices;
    for (int i = 1; i <= 60; ++i) notices += fmt::format("{}libexample{} 1.{}: MIT", i > 1 ? "\n" : "", i, i);
    app::setThirdPartyNotices(notices);
    ads->OpenLicences();
    ASSERT_EQ(ads->modal(), HouseAds::Modal::Page);
    const UiText& body = *overlay("Page/Body")->getComponent<UiText>();
    const UiText& count = *overlay("Page/Pager/Count")->getComponent<UiText>();
    const float scale = ads->root()->findChild("HouseAdsOverlay")->getComponent<Canvas>()->scaleFactor;
    const float room = overlay("Page/Body")->getComponent<RectTransform>()->screenRect().size().y / scale;
    EXPECT_EQ(body.fontSize, 36);
    std::vector<std::string> seen;
    for (int page = 1; page < 10; ++page) {
        EXPECT_EQ(overlay("Page/Pager/Previous")->activeSelf(), page > 1) << page;
        const int lines = 1 + int(std::count(body.text.begin(), body.text.end(), '\n'));
        EXPECT_LE(float(lines) * lineHeight(body.fontSize), room) << page;
        seen.push_back(body.text);
        EXPECT_TRUE(count.text.starts_with(fmt::format("{} / ", page))) << count.text;
        if (!overlay("Page/Pager/Next")->activeSelf()) break;
        tap("Page/Pager/Next");
    }
    EXPECT_GT(seen.size(), 1u);
    EXPECT_EQ(fmt::format("{}", fmt::join(seen, "\n")), notices);
    tap("Page/Pager/Previous");
    EXPECT_EQ(body.text, seen[seen.size() - 2]);
    tap("Page/Ok");
    EXPECT_EQ(ads->modal(), HouseAds::Modal::None);
    app::setThirdPartyNotices("");
}

TEST(HouseAdsSpawn, ArgumentsReachTheProgramWithNoShellBetween) {
    // A shell would run the second command; posix_spawn hands it to `true` as text.
    const test::TempDir dir("spawn");
    const auto marker = dir / "marker";
    ASSERT_TRUE(platform::spawnProcess({"true", "; touch " + marker.string()}));
    EXPECT_FALSE(platform::spawnProcess({"no-such-program-yoink"}));  // a shell would start, then fail
    ::waitpid(-1, nullptr, 0);
    platform::reapChildren();
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(HouseAdsTest, ExitDialogFollowsTheSettingAndQuitsOnlyWhenAsked) {
    ads->OpenExitGame();
    EXPECT_EQ(ads->modal(), HouseAds::Modal::None);  // a desktop has none by default
    HouseAdsConfig c = quickConfig();
    c.supportExit = true;
    make(c);
    EXPECT_TRUE(ads->IsSupportExit());
    ads->OpenExitGame();
    frame();
    // Stay is tapped before Quit, while no quit has been requested, so a quit caused by the wrong
    // button would be noticed.
    tap("ExitDialog/Stay");
    EXPECT_EQ(ads->modal(), HouseAds::Modal::None);
    EXPECT_FALSE(world.quitRequested());
    ads->OpenExitGame();
    frame();
    tap("ExitDialog/Quit");
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(HouseAdsTest, StatisticsGoToTheEventStoreAndOverlaysSurviveSceneLoads) {
    ads->StartLevel("L_1");
    ads->TJCustomEvent("video", "gold_mfzs");
    // Counted before any ad is opened, so the two rows come from the two calls above.
    EXPECT_EQ(store->rows("publisher").size(), 2u);
    world.addScene("Next", [](World&, std::vector<std::unique_ptr<SceneObject>>&) { return true; });
    waitReady("gold_mfzs");
    ads->OpenAd("gold_mfzs", recorder());
    // The scene changes while the video is open. The overlay hangs below the service's own root,
    // and both it and the pending callback have to outlive the old scene.
    world.loadScene("Next");
    frames(2);
    ASSERT_NE(overlay("Card"), nullptr);
    ads->closeModal();
    frame();
    // Only a few frames of the 50 have played, so closing now answers "not watched".
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// ---- promotions --------------------------------------------------------------------------

constexpr const char* kPromotions = R"({
  "brand": "ACME",
  "promotions": [
    {"title": "火箭", "subtitle": "ROCKET", "tagline": "飞！\nFly!", "icon": "blast", "color": [1, 0, 0]},
    {"title": "盾牌", "titleEn": "SHIELD", "icon": "glove", "color": [0, 0, 1, 0.5]}
  ]
})";

TEST_F(HouseAdsTest, AdsShowThePromotionsTheyAreGivenInTurn) {
    platform::Promotions promotions;
    // The parser returns its list of errors, and an empty list means that every entry was
    // accepted.
    ASSERT_TRUE(platform::parsePromotions(kPromotions, "promotions.json", promotions).empty());
    ASSERT_EQ(promotions.creatives.size(), 2u);
    EXPECT_EQ(promotions.creatives[1].color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(promotions.creatives[1].icon, platform::Creative::Icon::Glove);
    EXPECT_EQ(promotions.creatives[1].subtitle, "SHIELD");  // older files name it titleEn
    ads->setPromotions(promotions);
    auto bannerTitle = [&] {
        // A missing banner gives a readable mismatch in the failure message instead of a null
        // access.
        SceneObject* t = ads->root()->findChild("HouseAdsDisplay/Banner/Title");
        return t ? t->getComponent<UiText>()->text : std::string("(no banner)");
    };
    waitReady("banner");
    ads->OpenAd("banner");
    EXPECT_EQ(bannerTitle(), "ACME · 火箭");
    ads->CloseAd("banner");
    frame();
    waitReady("banner");
    ads->OpenAd("banner");
    // The second opening moves on to the second promotion; reopening the same placement does not
    // repeat the first.
    EXPECT_EQ(bannerTitle(), "ACME · 盾牌");

    waitReady("level_win");
    ads->OpenAd("level_win");
    ASSERT_NE(overlay("Card/Ribbon/Label"), nullptr);
    EXPECT_EQ(overlay("Card/Ribbon/Label")->getComponent<UiText>()->text, "ACME picks");
    // The turn is shared by all placements: this is the third ad opened, and with two promotions
    // it wraps round to the first one.
    EXPECT_EQ(overlay("Card/Subtitle")->getComponent<UiText>()->text, "ROCKET");
    ads->closeModal();

    // With nothing to promote the ads still open and close, blank.
    ads->setPromotions({});
    waitReady("level_win");
    ads->OpenAd("level_win");
    ASSERT_NE(overlay("Card/Title"), nullptr);
    EXPECT_EQ(overlay("Card/Title")->getComponent<UiText>()->text, "");
    // Without a brand the ribbon cannot say "... picks", so it shows a text that needs no name.
    EXPECT_EQ(overlay("Card/Ribbon/Label")->getComponent<UiText>()->text, "Featured");
}

TEST_F(HouseAdsTest, AdsSpeakTheGamesWordsAndFallBackToEnglish) {
    // The game's table: the ads' own ids, a promotion's ids; anything else it does not know.
    const std::map<std::string, std::string, std::less<>> game = {{"ads_picks", "Tipps von {0}"},
                                                                  {"ads_closes_in", "Schließt in {0} s"},
                                                                  {"ads_exit_quit", "Beenden"},
                                                                  {"promo_rocket", "RAKETE"},
                                                                  {"promo_rocket_kind", "EXTRA"}};
    // An empty string tells the ads that the game does not know the id, and they then use their
    // own English or show the promotion's text as it is. The map's std::less<> lets find() take a
    // string_view without building a string.
    ads->setTexts([&](std::string_view id) {
        auto it = game.find(id);
        return it == game.end() ? std::string() : it->second;
    });
    platform::Promotions promotions;
    promotions.brand = "ACME";
    promotions.creatives.push_back(
        {platform::Creative::Icon::Blast, "promo_rocket", "promo_rocket_kind", "Fliegt!", {}});
    ads->setPromotions(promotions);
    waitReady("level_win");
    ads->OpenAd("level_win");
    frame();
    auto text = [&](const std::string& path) {
        SceneObject* o = overlay(path);
        return o ? o->getComponent<UiText>()->text : "(no " + path + ")";
    };
    // The game's text keeps its {0} until it is shown, and the brand is put in there. Each
    // language can so place the name where its grammar wants it.
    EXPECT_EQ(text("Card/Ribbon/Label"), "Tipps von ACME");
    EXPECT_EQ(text("Card/Title"), "RAKETE");
    EXPECT_EQ(text("Card/Subtitle"), "EXTRA");
    EXPECT_EQ(text("Card/Tagline"), "Fliegt!");                // not an id: shown as it stands
    EXPECT_EQ(text("Card/Cta/Label"), "Play now");             // the game has no text for it
    EXPECT_EQ(text("TopBar/Timer/Label"), "Schließt in 2 s");  // the count-down keeps its number
    ads->closeModal();

    HouseAdsConfig c = quickConfig();
    c.supportExit = true;
    make(c);
    // make() built a new service, which knows nothing of the texts given to the old one, so they
    // have to be set again.
    ads->setTexts([&](std::string_view id) { return id == "ads_exit_quit" ? std::string("Beenden") : std::string(); });
    ads->OpenExitGame();
    frame();
    EXPECT_EQ(text("ExitDialog/Quit/Label"), "Beenden");
    EXPECT_EQ(text("ExitDialog/Stay/Label"), "Play on");
}

TEST(Promotions, BadEntriesAreNamedAndSkipped) {
    // Keeps the expected errors off the console. The Capture in the loop still receives them, as
    // the count below requires.
    log::setStderr(false);
    struct Case {
        const char* json;
        const char* error;
    };
    // A message names the file, then the path to the bad value, then the reason. Indices count
    // from zero, so promotions[1] is the second entry, the one after the good "A".
    const Case cases[] = {
        {"[1", "p.json: file: not valid JSON"},
        {R"({"brand": 3})", "p.json: brand: expected a text"},
        {R"({"ads": []})", "p.json: ads: no such member"},
        {R"({"promotions": {}})", "p.json: promotions: expected a list"},
        {R"({"promotions": [{"title": "A"}, 7]})", "p.json: promotions[1]: expected an object"},
        {R"({"promotions": [{"title": "A"}, {"titleEn": "B"}]})", "p.json: promotions[1]: a promotion needs a title"},
        {R"({"promotions": [{"title": "A"}, {"title": 2}]})", "p.json: promotions[1].title: expected a text, got 2"},
        {R"({"promotions": [{"title": "A"}, {"title": "B", "icon": "star"}]})",
         "p.json: promotions[1].icon: expected blast, saw, glove, coins or none, got \"star\""},
        {R"({"promotions": [{"title": "A"}, {"title": "B", "color": [1, 0]}]})",
         "p.json: promotions[1].color: expected [r, g, b] or [r, g, b, a], got [1,0]"},
        {R"({"promotions": [{"title": "A"}, {"title": "B", "price": 1}]})",
         "p.json: promotions[1].price: no such field"},
    };
    for (const Case& c : cases) {
        log::Capture logs;
        platform::Promotions p;
        auto errors = platform::parsePromotions(c.json, "p.json", p);
        ASSERT_EQ(errors.size(), 1u) << c.json << ": " << ::testing::PrintToString(errors);
        EXPECT_EQ(errors[0], c.error);
        // Every error is both returned to the caller and logged, and logged just once.
        EXPECT_EQ(logs.count(c.error), 1) << c.json;
        // The good entry before a bad one is kept; the bad one is not.
        if (std::string_view(c.json).find(R"({"title": "A"})") != std::string_view::npos) {
            ASSERT_EQ(p.creatives.size(), 1u) << c.json;
            EXPECT_EQ(p.creatives[0].title, "A");
        }
    }
}

// ---- drawn -------------------------------------------------------------------------------

class HouseAdsPixels : public RenderTest {
protected:
    std::unique_ptr<platform::EventStore> store = platform::EventStore::inMemory();
    std::unique_ptr<HouseAds> ads;
    void SetUp() override {
        RenderTest::SetUp();
        // A skip inside RenderTest::SetUp() returns from that function only, so it has to be
        // checked here before anything is attached to the world.
        if (IsSkipped()) return;
        ads = std::make_unique<HouseAds>(*store, quickConfig());
        ads->attach(world);
        // Takes the placements past their loading delay, since the tests below open ads without
        // waiting.
        frames(30);
    }
    bool isBackground(const RgbaImage& img, int x, int y) { return colorNear(img.pixel(x, y), kBackground, 0.05f); }
};

TEST_F(HouseAdsPixels, BannerAndNativePanelAreDrawnWhileShown) {
    // The screen is 160 x 120: the banner is the bottom ~13 pixels, the native panel where asked.
    RgbaImage before = draw();
    EXPECT_TRUE(isBackground(before, 80, 4));
    EXPECT_TRUE(isBackground(before, 60, 80));
    ads->OpenAd("banner");
    // The panel spans x from 20 to 140 and y from 60 to 105, with y counted from the bottom. Pixel
    // (60, 70) lies inside it, (10, 80) to its left, and (80, 30) between it and the banner.
    ads->OpenNativeAd({20, 60, 120, 45}, "load_msg");
    RgbaImage shown = draw();
    EXPECT_FALSE(isBackground(shown, 80, 4));
    EXPECT_TRUE(isBackground(shown, 80, 30));          // between the two
    EXPECT_GT(brightness(shown.pixel(60, 70)), 0.8f);  // the white card ...
    EXPECT_TRUE(isBackground(shown, 10, 80));          // ... and not beside it
    ads->CloseAd("banner");
    ads->CloseAd("load_msg");
    frame();
    RgbaImage closed = draw();
    EXPECT_TRUE(isBackground(closed, 80, 4));
    EXPECT_TRUE(isBackground(closed, 60, 70));
}

TEST_F(HouseAdsPixels, VideoCoversTheWholeScreen) {
    ads->OpenAd("gold_mfzs", [](bool) {});
    RgbaImage img = draw();
    // Two opposite corners and the centre: a card that left a border free would fail at the
    // corners.
    for (Vec2 p : {Vec2{3, 3}, Vec2{156, 116}, Vec2{80, 60}}) EXPECT_FALSE(isBackground(img, int(p.x), int(p.y)));
}

}  // namespace
}  // namespace yoink::test
