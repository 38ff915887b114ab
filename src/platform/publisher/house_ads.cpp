/*
 * Simulates an ad network: slots load on a timer, one overlay at a time can be up, and results are
 * handed out later. OpenAd takes a ready slot and fills the modal state; endModal() clears that
 * state, restarts the slot's load and queues the result; update() advances the timers, refreshes
 * the views and then delivers. The same logic runs with or without a world, since drawing is
 * skipped while nothing is attached. Callbacks leave through update() alone, so a caller without a
 * world has to drive it.
 */
#include "platform/publisher/house_ads.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "platform/publisher/house_ads_views.h"
#include "platform/services.h"

namespace yoink::platform {

namespace {

// Drives the service from the world's frame, after sequences and before tweens' effects are
// drawn, on unscaled time: a paused game (time scale 0) still finishes its video.
class HouseAdsDriver final : public Subsystem {
public:
    // Holds the service through a shared cell containing a raw pointer, which ~HouseAds sets to
    // null. The driver belongs to the world and may run after the service is gone, so run() checks
    // both that the cell still exists and that it is not null.
    explicit HouseAdsDriver(std::weak_ptr<HouseAds*> ads) : ads_(std::move(ads)) {}
    void run(Phase phase, World& world) override {
        if (phase != Phase::Tweens) return;
        if (auto p = ads_.lock(); p && *p) (*p)->update(world.time().unscaledDeltaTime());
    }
    std::weak_ptr<HouseAds*> ads_;
};

// A call that does nothing once the service is gone (buttons outlive it in tests).
std::function<void()> guarded(const std::shared_ptr<HouseAds*>& self, void (*fn)(HouseAds&)) {
    // Captured weakly, so a button that keeps this function does not keep the cell alive.
    std::weak_ptr<HouseAds*> weak = self;
    return [weak, fn] {
        if (auto p = weak.lock(); p && *p) fn(**p);
    };
}

// Gives an empty string, after a warning, when there is no world or no such asset; showPolicy()
// then has an empty body as its last resort.
std::string pageText(World* world, const char* asset) {
    if (world)
        if (auto t = world->assets().find<TextAsset>(asset)) return t->text;
    log::warnf("[ADS] no text asset '{}'", asset);
    return "";
}

}  // namespace

// Names are compared exactly, so a misspelt rewarded name plays as an interstitial when opened
// without a callback.
PlacementKind placementKind(const std::string& p) {
    if (p == "banner") return PlacementKind::Banner;
    if (p == "load_msg") return PlacementKind::Native;
    if (p == "level_win_mfzs" || p == "gold_mfzs" || p == "pass_mfzs" || p == "skin_mfzs")
        return PlacementKind::Rewarded;
    return PlacementKind::Interstitial;
}

// With minLevel 3 and every 2, levels 3, 5 and 7 pass while 4 does not. An `every` of 0 or 1
// passes each level from minLevel on and also keeps the remainder from dividing by zero. The
// subtraction is done in long long so that a far negative minLevel cannot overflow int.
bool LevelRule::allows(int levelIndex) const {
    if (levelIndex < minLevel) return false;
    return every <= 1 || (static_cast<long long>(levelIndex) - minLevel) % every == 0;
}

// The base class is built first, so it reads config.channel before config is moved from. rng_
// takes its seed from config_, which works because config_ is declared ahead of it in the class.
HouseAds::HouseAds(EventStore& store, HouseAdsConfig config)
    : DesktopPublisher(store, config.channel), config_(std::move(config)), rng_(config_.seed),
      self_(std::make_shared<HouseAds*>(this)) {
    // The game's own placements start loading at once, like an SDK warming up at boot.
    for (const char* p : {"banner", "load_msg", "level_win", "level_fail", "restart_game", "exit_game",
                          "level_win_mfzs", "gold_mfzs", "pass_mfzs", "skin_mfzs"})
        slot(p);
}

// The cell is nulled first, so the driver and the buttons stop reaching this object before
// anything is torn down. The sources silenced for a video are then given their sound back.
HouseAds::~HouseAds() {
    *self_ = nullptr;
    views_.reset();
    for (auto& r : modal_.muted)
        if (AudioSource* s = r.get()) s->mute = false;
    // A closed video has handed its list of muted sources to its answer, so lists can wait here as
    // well as in modal_.
    for (auto& a : answers_)
        for (auto& r : a.muted)
            if (AudioSource* s = r.get()) s->mute = false;
}

void HouseAds::attach(World& world) {
    // Attaching again to the same world does nothing while the overlay root still exists.
    if (world_ == &world && attached()) return;
    world_ = &world;
    // The lambdas capture nothing because guarded() takes plain function pointers; all they need
    // comes through the HouseAds reference.
    views_ = std::make_unique<HouseAdViews>(world, config_.promotions, texts_,
                                            guarded(self_, [](HouseAds& a) { a.closeModal(); }),
                                            guarded(self_, [](HouseAds& a) {
                                                // Whatever the run wrote must be on disk first.
                                                if (PrefStore* p = services().prefs) p->flush();
                                                if (World* w = a.world_) w->requestQuit(0);
                                            }));
    world.addSubsystem<HouseAdsDriver>(std::weak_ptr<HouseAds*>(self_));
    // A banner opened before attach appears now if it has loaded. If not, update() shows it on the
    // frame its load fills.
    if (bannerShown_ && slot("banner").ready) views_->showBanner(true);
}

// Asks for the overlay root itself, so this turns false again when the root is destroyed, and
// frameNow() then goes back to counting updates.
bool HouseAds::attached() const { return views_ && views_->root(); }
SceneObject* HouseAds::root() const { return views_ ? views_->root() : nullptr; }

// Frames when attached, else updates: an answer is due once this has moved past its stamp.
std::int64_t HouseAds::frameNow() const { return attached() ? world_->time().frameCount() : updates_; }

// ---- loading -------------------------------------------------------------------------------

HouseAds::Slot& HouseAds::slot(const std::string& placement) {
    // A name seen for the first time gets a slot and starts loading, even if the caller merely
    // asked whether it was ready. References to map entries survive later insertions, so callers
    // may hold the result.
    auto [it, fresh] = slots_.try_emplace(placement);
    if (fresh) startLoading(it->second);
    return it->second;
}

// A delay of zero or less still leaves the slot unready until the next update() draws for it.
void HouseAds::startLoading(Slot& s) {
    s.ready = s.inUse = false;
    s.wait = std::max(0.0f, config_.readyDelay);
}

float HouseAds::draw() {
    // splitmix64: the same seed fills the same loads on every machine.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly, so the result runs from 0 to just
    // under 1. A fillRate of 1 therefore fills each load and 0 fills none.
    return float(z >> 40) / float(1ull << 24);
}

bool HouseAds::IsAdReady(const std::string& placement) { return slot(placement).ready; }

bool HouseAds::IsAdBeOpenInLevel(const std::string& placement, int levelIndex) {
    // Level rules concern interstitials; banners, native ads and rewarded videos pass at any
    // level.
    if (placementKind(placement) != PlacementKind::Interstitial) return true;
    auto it = config_.placementRules.find(placement);
    // A rule for the placement replaces the general one; the two are not combined.
    return (it != config_.placementRules.end() ? it->second : config_.interstitialRule).allows(levelIndex);
}

// ---- opening and closing -------------------------------------------------------------------

void HouseAds::OpenAd(const std::string& placement) {
    Slot& s = slot(placement);
    switch (placementKind(placement)) {
        case PlacementKind::Banner:
            // Shown as soon as it has loaded.
            bannerShown_ = bannerWanted_ = true;
            if (s.ready && attached()) views_->showBanner(true);
            log::infof("[ADS] banner {}", s.ready ? "shown" : "waiting for its load");
            return;
        case PlacementKind::Native:
            log::warnf("[ADS] '{}' is a native placement: OpenNativeAd shows it", placement);
            return;
        case PlacementKind::Rewarded:
        case PlacementKind::Interstitial: break;
    }
    // A refused request leaves the slot as it was, so an ad that was ready can still be opened
    // later.
    if (!s.ready || modal_.kind != Modal::None) {
        log::infof("[ADS] {} not shown ({})", placement, s.ready ? "another ad is up" : "not loaded");
        return;
    }
    // inUse keeps update() from loading this slot again while its ad is on screen; endModal()
    // starts the next load.
    s.ready = false, s.inUse = true;
    openModal(Modal::Interstitial, placement, config_.interstitialSeconds);
}

void HouseAds::OpenAd(const std::string& placement, std::function<void(bool)> done) {
    Slot& s = slot(placement);
    // An interstitial's name is accepted here too and then plays as a video with a callback.
    if (!s.ready || modal_.kind != Modal::None || placementKind(placement) == PlacementKind::Banner ||
        placementKind(placement) == PlacementKind::Native) {
        log::infof("[ADS] video {} not shown", placement);
        answerLater(std::move(done), false);
        return;
    }
    s.ready = false, s.inUse = true;
    openModal(Modal::Video, placement, config_.videoSeconds);
    // These fields are set after openModal() because it replaces the whole modal state and would
    // wipe them.
    modal_.done = std::move(done);
    modal_.openedAt = frameNow();
    // Silence the game for the video; remember whom, so a source muted before stays muted.
    if (attached())
        for (AudioSource* a : AudioSystem::of(*world_).sources())
            if (!a->mute) {
                a->mute = true;
                modal_.muted.push_back(Ref<AudioSource>(*a));
            }
}

// A negative duration becomes 0, and a video of length 0 counts as watched from the start.
void HouseAds::openModal(Modal kind, const std::string& placement, float duration) {
    modal_ = ModalState{kind, placement, 0, std::max(0.0f, duration), {}, {}};
    log::infof("[ADS] open {}", placement.empty() ? "page" : placement);
    if (attached()) views_->openModal(kind);
}

void HouseAds::closeModal() {
    switch (modal_.kind) {
        case Modal::None: return;
        // The argument is worked out while modal_ still holds the video. Closed at 14.9 of 15
        // seconds it gives false, at 15 or more true.
        case Modal::Video: endModal(videoWatched()); return;
        default: endModal(false); return;
    }
}

// The state is moved out and reset before anything else, so the modal already reads as None while
// the rest of the work uses the local copy.
void HouseAds::endModal(bool watched) {
    ModalState m = std::move(modal_);
    modal_ = {};
    if (attached()) views_->closeModal();
    // Pages and the exit dialog have an empty placement and so no slot to reload.
    if (!m.placement.empty()) startLoading(slot(m.placement));
    log::infof("[ADS] close {}{}", m.placement.empty() ? "page" : m.placement,
               m.kind == Modal::Video ? (watched ? " (watched)" : " (closed early)") : "");
    // Stamped with the frame of opening, not of closing: a video opened in frame 100 and closed in
    // frame 400 is due at the next pass over the answers, while one closed in the frame it opened
    // waits for a later one.
    if (m.kind == Modal::Video) answers_.push_back({std::move(m.done), watched, m.openedAt, std::move(m.muted)});
    // Reported from update(), like the answers, whoever closed it.
    if (m.kind == Modal::Interstitial) ++interstitialsEnded_;
}

void HouseAds::answerLater(std::function<void(bool)> done, bool watched) {
    // No ad was shown, so there are no muted sources to restore.
    answers_.push_back({std::move(done), watched, frameNow(), {}});
}

void HouseAds::CloseAd(const std::string& placement) {
    switch (placementKind(placement)) {
        case PlacementKind::Banner:
            // The slot stays ready, so opening the banner again shows it without a new load.
            bannerShown_ = bannerWanted_ = false;
            if (attached()) views_->showBanner(false);
            return;
        case PlacementKind::Native:
            nativeShown_ = false;
            if (attached()) views_->showNative(false, {});
            return;
        default:
            // Ends the overlay only if it belongs to this placement; a video closed this way is
            // answered false.
            if (modal_.placement == placement) endModal(false);
    }
}

void HouseAds::OpenNativeAd(ScreenRect area, const std::string& placement) {
    // A native ad does not use up its slot, so it can be moved by calling this again with another
    // area.
    if (!slot(placement).ready) {
        log::infof("[ADS] native {} not loaded", placement);
        return;
    }
    nativeShown_ = true;
    nativeArea_ = area;
    if (attached()) views_->showNative(true, area);
}

// ---- pages and the exit dialog -------------------------------------------------------------

void HouseAds::showPolicy(const char* asset, const std::string& url, const char* titleId, const char* title) {
    if (!url.empty()) {
        // Returning early needs all three: an acceptable URL, a spawner that is set, and a program
        // that started. Otherwise the player still gets the text as a page.
        if (isViewableUrl(url) && spawner && spawner({"xdg-open", url})) return;
        log::warnf("[ADS] cannot open '{}' in a viewer; showing the text shipped with the game", url);
    }
    // Leaves before the texts are looked up when another overlay is up.
    if (modal_.kind != Modal::None) return;
    // The body in the player's language from the game's texts ("<asset>_text"), else the text
    // shipped with the game.
    showPage({texts_.get(titleId, title),
              texts_.get(std::string(asset) + "_text", pageText(world_ && attached() ? world_ : nullptr, asset))});
}

void HouseAds::showPage(const PageText& page) {
    if (modal_.kind != Modal::None) return;
    // The duration of 0 has no effect on a page: update() times videos and interstitials, so a
    // page waits for the player.
    modal_ = ModalState{Modal::Page, "", 0, 0, {}, {}};
    if (attached()) views_->openModal(Modal::Page, &page);
}

void HouseAds::OpenPrivacyPolicy() {
    showPolicy("privacy_policy", config_.policyUrl, "privacy_policy", "Privacy policy");
}
void HouseAds::OpenUserAgreementNoCompany() {
    showPolicy("user_agreement", config_.agreementUrl, "user_agreement", "User agreement");
}
// The same page on a desktop and in a browser: the short list the executable carries, which
// names where its full texts are.
void HouseAds::OpenLicences() {
    const std::string& notices = app::thirdPartyNotices();
    showPage({texts_.get("licences", "Licences"), notices.empty() ? "No third-party notices were built in." : notices});
}

void HouseAds::OpenExitGame() {
    // Ignored where the settings do not support leaving, and while another overlay is up.
    if (!config_.supportExit || modal_.kind != Modal::None) return;
    modal_ = ModalState{Modal::ExitDialog, "", 0, 0, {}, {}};
    if (attached()) views_->openModal(Modal::ExitDialog);
}

// ---- the frame -----------------------------------------------------------------------------

void HouseAds::update(float realDelta) {
    const float dt = std::max(0.0f, realDelta);
    // Counted before anything else, so without a world an answer queued since the last update is
    // already older than frameNow().
    ++updates_;
    reapChildren();
    for (auto& [name, s] : slots_) {
        if (s.ready || s.inUse) continue;
        // With a readyDelay of 2 and steps of 0.5 seconds, the wait reaches 0 on the fourth update
        // and the draw happens then. A failed draw sets a new wait and tries again.
        s.wait -= dt;
        if (s.wait > 0) continue;
        s.ready = draw() < config_.fillRate;
        if (!s.ready) s.wait = std::max(0.01f, config_.retryDelay);
        if (s.ready && name == "banner" && bannerWanted_ && attached()) views_->showBanner(true);
    }
    if (modal_.kind == Modal::Video || modal_.kind == Modal::Interstitial) {
        modal_.elapsed += dt;
        // An interstitial closes itself here. A video whose time is up stays open for the player
        // to close, unless the run is headless.
        if (modal_.elapsed >= modal_.duration) {
            if (modal_.kind == Modal::Interstitial) endModal(false);
            else if (config_.headless) endModal(config_.headlessCompletes);
        }
    }
    // Runs after the timers, so the count-down shows this frame's value.
    if (attached()) views_->refresh(*this);
    // Answers, never in the frame the ad was asked for; the sound comes back just before.
    const std::int64_t now = frameNow();
    // Due answers are moved to a local list before any callback runs, because a callback may open
    // another ad and add to answers_. An answer asked for in frame 10 is kept back in frame 10 and
    // given in frame 11; the stable partition keeps the order of asking.
    std::vector<Answer> due;
    auto split =
        std::stable_partition(answers_.begin(), answers_.end(), [&](const Answer& a) { return a.askedAt >= now; });
    std::move(split, answers_.end(), std::back_inserter(due));
    answers_.erase(split, answers_.end());
    for (auto& a : due) {
        for (auto& r : a.muted)
            if (AudioSource* s = r.get()) s->mute = false;
        if (a.done) a.done(a.watched);
        // Reported even when the caller gave no callback.
        if (a.watched) rewardedCompleted();
    }
    // A count and not a flag: two interstitials opened and closed between updates are reported one
    // by one.
    for (; interstitialsEnded_ > 0; --interstitialsEnded_) interstitialCompleted();
}

}  // namespace yoink::platform
