#pragma once
// The publisher SDK the game talks to: ads by placement name, publisher statistics, the
// distribution channel, policy pages and the licences page, cross-promotion and the platform exit
// dialog.
// Callbacks (rewarded videos) always arrive later from the frame loop, never inside the call.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace yoink::platform {

class EventStore;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
};

class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;
    // Ads.
    virtual bool IsAdReady(const std::string& placement) = 0;
    virtual bool IsAdBeOpenInLevel(const std::string& placement, int levelIndex) = 0;
    virtual void OpenAd(const std::string& placement) = 0;
    virtual void OpenAd(const std::string& placement, std::function<void(bool watched)> done) = 0;
    virtual void CloseAd(const std::string& placement) = 0;
    virtual void OpenNativeAd(ScreenRect area, const std::string& placement) = 0;
    // Statistics.
    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level, const std::string& score) = 0;
    virtual void FailLevel(const std::string& level, const std::string& score) = 0;
    virtual void TJCustomEvent(const std::string& eventId, const std::string& label) = 0;
    // Platform.
    virtual std::string GetChannel() = 0;
    virtual void OpenPrivacyPolicy() = 0;
    virtual void OpenUserAgreementNoCompany() = 0;
    // The third-party notices the program carries (app::thirdPartyNotices()).
    virtual void OpenLicences() = 0;
    virtual bool IsHaveHotPushItem() = 0;
    virtual bool IsSupportExit() = 0;
    virtual void OpenExitGame() = 0;
    // The frame loop delivers pending callbacks here.
    virtual void update(float realDelta) { (void)realDelta; }

    // Told when a full-screen ad ends: an interstitial that was shown and has closed, a rewarded
    // video watched to the end (after its own callback). From update(), on the main thread;
    // whoever sets them replaces the last ones.
    struct AdCompletions {
        std::function<void()> interstitial, rewarded;
    };
    void setAdCompletions(AdCompletions completions) { completions_ = std::move(completions); }
    const AdCompletions& adCompletions() const { return completions_; }

protected:
    void interstitialCompleted() const {
        if (completions_.interstitial) completions_.interstitial();
    }
    void rewardedCompleted() const {
        if (completions_.rewarded) completions_.rewarded();
    }

private:
    AdCompletions completions_;
};

// Statistics into the event store ("publisher" rows) and the channel. On its own it serves no
// ads (nothing is ever ready); HouseAds (house_ads.h), the game's desktop SDK, builds on it.
class DesktopPublisher : public PublisherSdk {
public:
    DesktopPublisher(EventStore& store, std::string channel) : store_(store), channel_(std::move(channel)) {}
    bool IsAdReady(const std::string&) override { return false; }
    bool IsAdBeOpenInLevel(const std::string&, int) override { return false; }
    void OpenAd(const std::string& placement) override;
    void OpenAd(const std::string& placement, std::function<void(bool)> done) override;
    void CloseAd(const std::string& placement) override;
    void OpenNativeAd(ScreenRect area, const std::string& placement) override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level, const std::string& score) override;
    void FailLevel(const std::string& level, const std::string& score) override;
    void TJCustomEvent(const std::string& eventId, const std::string& label) override;
    std::string GetChannel() override { return channel_; }
    void OpenPrivacyPolicy() override;
    void OpenUserAgreementNoCompany() override;
    void OpenLicences() override;
    bool IsHaveHotPushItem() override { return false; }
    bool IsSupportExit() override { return false; }
    void OpenExitGame() override {}
    void update(float realDelta) override;

    bool bannerShown() const { return bannerShown_; }

protected:
    EventStore& store_;
    std::string channel_;
    bool bannerShown_ = false;
    std::vector<std::function<void(bool)>> pending_;
};

// Test double: records every call as text ("OpenAd:banner", "StartLevel:L_1").
class RecordingPublisher final : public PublisherSdk {
public:
    std::vector<std::string> calls;
    bool ready = true, openInLevel = true, supportExit = false;
    std::string channel;
    std::vector<std::function<void(bool)>> callbacks;  // rewarded videos waiting for an answer
    bool IsAdReady(const std::string& p) override { return note("IsAdReady:" + p), ready; }
    bool IsAdBeOpenInLevel(const std::string& p, int l) override {
        return note("IsAdBeOpenInLevel:" + p + ":" + std::to_string(l)), openInLevel;
    }
    void OpenAd(const std::string& p) override { note("OpenAd:" + p); }
    void OpenAd(const std::string& p, std::function<void(bool)> done) override {
        note("OpenAd:" + p + ":cb");
        callbacks.push_back(std::move(done));
    }
    void CloseAd(const std::string& p) override { note("CloseAd:" + p); }
    void OpenNativeAd(ScreenRect, const std::string& p) override { note("OpenNativeAd:" + p); }
    void StartLevel(const std::string& l) override { note("StartLevel:" + l); }
    void FinishLevel(const std::string& l, const std::string& s) override { note("FinishLevel:" + l + ":" + s); }
    void FailLevel(const std::string& l, const std::string& s) override { note("FailLevel:" + l + ":" + s); }
    void TJCustomEvent(const std::string& e, const std::string& l) override { note("TJCustomEvent:" + e + ":" + l); }
    std::string GetChannel() override { return note("GetChannel"), channel; }
    void OpenPrivacyPolicy() override { note("OpenPrivacyPolicy"); }
    void OpenUserAgreementNoCompany() override { note("OpenUserAgreementNoCompany"); }
    void OpenLicences() override { note("OpenLicences"); }
    bool IsHaveHotPushItem() override { return note("IsHaveHotPushItem"), false; }
    bool IsSupportExit() override { return note("IsSupportExit"), supportExit; }
    void OpenExitGame() override { note("OpenExitGame"); }
    // What an SDK would report when its full-screen ads end.
    void finishInterstitial() const { interstitialCompleted(); }
    void finishRewarded() const { rewardedCompleted(); }

private:
    void note(std::string s) { calls.push_back(std::move(s)); }
};

}  // namespace yoink::platform
