/*
 * Holds one client instance that ConnectAgent obtains and SendEvent uses, connecting on demand.
 */
#include "services/attribution_agent.h"

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "platform/attribution/attribution.h"
#include "platform/services.h"

namespace yoink {

void AttributionAgent::ConnectAgent() {
    platform::AttributionClient* client = platform::services().attribution;
    // Leaves instance unchanged, so SendEvent must check it again.
    if (!client) {
        log::warn("[ATTRIBUTION] no attribution client; events are not sent");
        return;
    }
    // The key is a setting; it is never logged.
    const app::Settings* settings = platform::services().settings;
    instance = client->instanceFor(settings ? settings->getString("attribution.api_key") : "");
    instance->connect();
    log::info("[ATTRIBUTION] connected");
}

void AttributionAgent::SendEvent(const std::string& name) {
    // An event can come before a connection. With no client, each event tries again and ends up
    // only in the log.
    if (!instance) ConnectAgent();
    log::info("[ATTRIBUTION] " + name);
    if (instance) instance->sendEvent(name);
}

}  // namespace yoink
