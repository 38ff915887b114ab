/*
 * Turns analytics calls into event store rows under "analytics", with the status text or id as
 * fields. Progression and design calls don't check whether initialize() has run.
 */
#include "platform/analytics/game_analytics.h"

#include "engine/core/log.h"
#include "platform/events/event_store.h"

namespace yoink::platform {

const char* progressionName(Progression p) {
    switch (p) {
        case Progression::Start: return "Start";
        case Progression::Complete: return "Complete";
        case Progression::Fail: return "Fail";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

void DesktopGameAnalytics::initialize() {
    // A repeat only warns; its row is still appended.
    if (initialized_) log::warn("game analytics initialised twice");
    initialized_ = true;
    store_.append("analytics", "initialize");
}

void DesktopGameAnalytics::progression(Progression status, const std::string& id) {
    store_.append("analytics", "progression", {{"status", progressionName(status)}, {"id", id}});
}

void DesktopGameAnalytics::design(const std::string& id) { store_.append("analytics", "design", {{"id", id}}); }

}  // namespace yoink::platform
