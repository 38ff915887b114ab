/*
 * Turns the ads.* and publisher.* settings into a HouseAdsConfig, starting from the struct's own
 * defaults so that a missing key keeps the value declared there. The promotions are left untouched
 * for the game to fill in.
 */
#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "platform/publisher/house_ads.h"

namespace yoink::platform {

HouseAdsConfig HouseAdsConfig::fromSettings(const app::Settings& s, bool headlessDefault) {
    HouseAdsConfig c;
    c.readyDelay = s.getFloat("ads.ready_delay", c.readyDelay);
    c.fillRate = s.getFloat("ads.fill_rate", c.fillRate);
    c.retryDelay = s.getFloat("ads.retry_delay", c.retryDelay);
    c.videoSeconds = s.getFloat("ads.video_seconds", c.videoSeconds);
    c.interstitialSeconds = s.getFloat("ads.interstitial_seconds", c.interstitialSeconds);
    c.interstitialRule.minLevel = s.getInt("ads.interstitial_min_level", c.interstitialRule.minLevel);
    c.interstitialRule.every = s.getInt("ads.interstitial_every", c.interstitialRule.every);
    // A placement gets an entry only when one of its two keys is set. The half that is missing
    // comes from the general interstitial rule, so that rule must be read first: with
    // ads.interstitial_every = 3 and ads.level_win.min_level = 5, level_win becomes {5, 3}.
    for (const char* p : {"level_win", "level_fail", "restart_game", "exit_game"}) {
        const std::string base = std::string("ads.") + p;
        if (!s.has(base + ".min_level") && !s.has(base + ".every")) continue;
        c.placementRules[p] = {s.getInt(base + ".min_level", c.interstitialRule.minLevel),
                               s.getInt(base + ".every", c.interstitialRule.every)};
    }
    c.headless = s.getBool("ads.headless", headlessDefault);
    const std::string video = s.getString("ads.headless_video", "complete");
    if (video != "complete" && video != "skip")
        log::warnf("[ADS] ads.headless_video is 'complete' or 'skip', not '{}'; using 'complete'", video);
    // Anything but "skip" counts as complete, in line with the warning above.
    c.headlessCompletes = video != "skip";
    // A negative seed wraps: -1 becomes 4294967295.
    c.seed = static_cast<std::uint32_t>(s.getInt("ads.seed", int(c.seed)));
    c.channel = s.getString("publisher.channel", c.channel);
    c.policyUrl = s.getString("publisher.policy_url");
    c.agreementUrl = s.getString("publisher.agreement_url");
    c.hotPushItem = s.getBool("publisher.hot_push_item", c.hotPushItem);
    c.supportExit = s.getBool("publisher.support_exit", c.supportExit);
    return c;
}

}  // namespace yoink::platform
