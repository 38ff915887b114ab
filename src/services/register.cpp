/*
 * Adds the service components to the registry passed in; a new service component needs its own
 * line here to be registered along with the others.
 */
#include "services/register.h"

#include "engine/data/component_registry.h"
#include "services/attribution_agent.h"
#include "services/global_date.h"
#include "services/native_ad_manger.h"
#include "services/push_item.h"
#include "services/sound_manger.h"

namespace yoink {

void registerServiceComponents(ComponentRegistry& r) {
    r.add<PushItem>();
    r.add<NativeAdManger>();
    r.add<GlobalDate>();
    r.add<AttributionAgent>();
    r.add<SoundManger>();
}

}  // namespace yoink
