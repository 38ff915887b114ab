#pragma once
// The desktop publisher SDK: "house ads" that promote the game's own power-ups and skins and
// behave like a mobile ad network. Placements load, become ready after a delay (or fail to
// fill and retry), are used once and reload; a rewarded video is a full-screen overlay with a
// count-down, interstitials are overlays the player closes, the banner is a strip at the
// bottom and the native ad a panel in the rectangle it is given. Statistics go to the event
// store (DesktopPublisher). Settings keys: docs/settings.md.
//
// Contract:
//  - Main thread only. attach(world) puts the overlays in the world's survivor scene and lets
//    the world drive update() once a frame on unscaled time (do not call update yourself then).
//    Without attach nothing is drawn and a caller must drive update() (logic tests).
//  - Rewarded callbacks run exactly once, from update(), never inside OpenAd and never in the
//    frame OpenAd was called in. From the opening until just before the callback every audio
//    source that was not muted is muted; then exactly those are unmuted.
//  - Headless runs answer a video by themselves after its duration: true with
//    ads.headless_video = "complete", false with "skip".
//  - Ad completions (setAdCompletions): an interstitial's when it closes, by the player or by
//    itself; a video's right after its callback, only when it was watched to the end.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "platform/publisher/ad_texts.h"
#include "platform/publisher/promotions.h"
#include "platform/publisher/publisher_sdk.h"

namespace yoink {
class World;
class SceneObject;
class AudioSource;
namespace app {
class Settings;
}
}  // namespace yoink

namespace yoink::platform {

class HouseAdViews;
struct PageText;

enum class PlacementKind { Banner, Native, Interstitial, Rewarded };
// The publisher's catalogue of names; an unknown name counts as an interstitial.
PlacementKind placementKind(const std::string& placement);

struct LevelRule {
    int minLevel = 1;  // first 0-based level index an interstitial may show at
    int every = 1;     // then every Nth level from there
    bool allows(int levelIndex) const;
};

struct HouseAdsConfig {
    float readyDelay = 2;           // seconds a placement takes to load
    float fillRate = 1;             // chance a load fills, 0..1
    float retryDelay = 5;           // seconds before a failed load tries again
    float videoSeconds = 15;        // rewarded video length
    float interstitialSeconds = 5;  // an interstitial closes by itself after this
    LevelRule interstitialRule;
    std::map<std::string, LevelRule> placementRules;  // per-placement overrides
    bool headless = false;                            // nobody is there to watch: videos answer by themselves
    bool headlessCompletes = true;                    // ... true ("complete") or false ("skip")
    std::uint32_t seed = 1;                           // fill draws
    std::string channel = "desktop";
    std::string policyUrl, agreementUrl;  // when set, open in the desktop's viewer
    bool hotPushItem = false;
    bool supportExit = false;
    Promotions promotions;  // what the ads show: the game's data, not settings

    // The ads.* and publisher.* keys; `headlessDefault` when ads.headless is not set.
    static HouseAdsConfig fromSettings(const app::Settings& settings, bool headlessDefault);
};

// Starts a program with exactly these arguments (no shell); false when it could not start.
using ProcessSpawner = std::function<bool(const std::vector<std::string>& argv)>;
// posix_spawnp; the children are reaped by reapChildren().
bool spawnProcess(const std::vector<std::string>& argv);
void reapChildren();
// Only plain http(s) URLs reach the viewer: no option-like text, no spaces or control bytes.
bool isViewableUrl(const std::string& url);

class HouseAds : public DesktopPublisher {
public:
    HouseAds(EventStore& store, HouseAdsConfig config);
    ~HouseAds() override;

    // Builds the overlay root in `world`'s survivor scene and drives update() from its frame.
    void attach(World& world);
    const HouseAdsConfig& config() const { return config_; }
    // The ads built from now on show these.
    void setPromotions(Promotions promotions) { config_.promotions = std::move(promotions); }
    // Where the ads' words come from (ad_texts.h); without it they read English.
    void setTexts(TextLookup lookup) { texts_.setLookup(std::move(lookup)); }
    const AdTexts& texts() const { return texts_; }
    // What opens the policy URLs; tests swap it for a recorder.
    ProcessSpawner spawner = spawnProcess;

    bool IsAdReady(const std::string& placement) override;
    bool IsAdBeOpenInLevel(const std::string& placement, int levelIndex) override;
    void OpenAd(const std::string& placement) override;
    void OpenAd(const std::string& placement, std::function<void(bool)> done) override;
    void CloseAd(const std::string& placement) override;
    void OpenNativeAd(ScreenRect area, const std::string& placement) override;
    std::string GetChannel() override { return config_.channel; }
    void OpenPrivacyPolicy() override;
    void OpenUserAgreementNoCompany() override;
    void OpenLicences() override;
    bool IsHaveHotPushItem() override { return config_.hotPushItem; }
    bool IsSupportExit() override { return config_.supportExit; }
    void OpenExitGame() override;
    void update(float realDelta) override;

    // ---- what is up, for the views, tests and tools ----
    enum class Modal { None, Video, Interstitial, Page, ExitDialog };
    Modal modal() const { return modal_.kind; }
    const std::string& modalPlacement() const { return modal_.placement; }
    float modalElapsed() const { return modal_.elapsed; }
    float modalDuration() const { return modal_.duration; }
    bool videoWatched() const { return modal_.kind == Modal::Video && modal_.elapsed >= modal_.duration; }
    bool nativeShown() const { return nativeShown_; }
    ScreenRect nativeArea() const { return nativeArea_; }
    // The close button of the overlay on top: a video counts as watched only after the count-down.
    void closeModal();
    // The root object of the overlays (null before attach).
    SceneObject* root() const;

private:
    struct Slot {
        bool ready = false;
        bool inUse = false;  // on screen now; the next one loads once it closes
        float wait = 0;      // seconds until the current load answers
    };
    struct ModalState {
        Modal kind = Modal::None;
        std::string placement;
        float elapsed = 0, duration = 0;
        std::function<void(bool)> done;
        std::vector<Ref<AudioSource>> muted;
        std::int64_t openedAt = 0;
    };
    struct Answer {
        std::function<void(bool)> done;
        bool watched;
        std::int64_t askedAt;                 // frameNow() of the OpenAd call
        std::vector<Ref<AudioSource>> muted;  // unmuted just before the answer
    };

    Slot& slot(const std::string& placement);
    void startLoading(Slot& s);
    float draw();
    void openModal(Modal kind, const std::string& placement, float duration);
    void endModal(bool watched);
    void answerLater(std::function<void(bool)> done, bool watched);
    std::int64_t frameNow() const;
    void showPolicy(const char* asset, const std::string& url, const char* titleId, const char* title);
    void showPage(const PageText& page);
    bool attached() const;

    HouseAdsConfig config_;
    AdTexts texts_;
    std::map<std::string, Slot> slots_;
    std::uint64_t rng_;
    std::int64_t updates_ = 0;
    ModalState modal_;
    std::vector<Answer> answers_;
    int interstitialsEnded_ = 0;  // closed since the last update
    bool bannerWanted_ = false;
    bool nativeShown_ = false;
    ScreenRect nativeArea_;
    World* world_ = nullptr;
    std::unique_ptr<HouseAdViews> views_;
    std::shared_ptr<HouseAds*> self_;  // the world's driver and the buttons hold it weakly
};

}  // namespace yoink::platform
