/*
 * Takes the publisher calls where no ad network exists: ad and page requests are logged, and level
 * and custom events go to the event store under "publisher". A video callback passes from OpenAd
 * through a pending queue to update(), which answers it false, so a caller with a callback depends
 * on update() being run.
 */
#include "engine/core/log.h"
#include "platform/events/event_store.h"
#include "platform/publisher/publisher_sdk.h"

namespace yoink::platform {

void DesktopPublisher::OpenAd(const std::string& placement) {
    if (placement == "banner") bannerShown_ = true;
    log::infof("[ADS] open {}", placement);
}

void DesktopPublisher::OpenAd(const std::string& placement, std::function<void(bool)> done) {
    // Nothing to show: the video counts as not watched, answered from the next frame.
    log::infof("[ADS] open {} (no video available)", placement);
    // An empty callback is dropped here, which lets update() call what it finds in the queue
    // without checking.
    if (done) pending_.push_back(std::move(done));
}

void DesktopPublisher::CloseAd(const std::string& placement) {
    if (placement == "banner") bannerShown_ = false;
    log::infof("[ADS] close {}", placement);
}

void DesktopPublisher::OpenNativeAd(ScreenRect, const std::string& placement) {
    log::infof("[ADS] native {}", placement);
}

void DesktopPublisher::StartLevel(const std::string& level) {
    store_.append("publisher", "StartLevel", {{"level", level}});
}
void DesktopPublisher::FinishLevel(const std::string& level, const std::string& score) {
    store_.append("publisher", "FinishLevel", {{"level", level}, {"score", score}});
}
void DesktopPublisher::FailLevel(const std::string& level, const std::string& score) {
    store_.append("publisher", "FailLevel", {{"level", level}, {"score", score}});
}
void DesktopPublisher::TJCustomEvent(const std::string& eventId, const std::string& label) {
    store_.append("publisher", "TJCustomEvent", {{"event", eventId}, {"label", label}});
}

void DesktopPublisher::OpenPrivacyPolicy() { log::info("[ADS] privacy policy requested"); }
void DesktopPublisher::OpenUserAgreementNoCompany() { log::info("[ADS] user agreement requested"); }
void DesktopPublisher::OpenLicences() { log::info("[ADS] licences requested"); }

void DesktopPublisher::update(float) {
    // The queue is emptied before the callbacks run: one that opens another video then adds to the
    // fresh queue, answered by the next update, and does not grow the vector being looped over.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& cb : due) cb(false);
}

}  // namespace yoink::platform
