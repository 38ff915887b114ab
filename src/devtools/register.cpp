/*
 * Adds the developer tools' component types to the given registry, one call per type; a new tool
 * component needs its own line here.
 */
#include "devtools/register.h"

#include "devtools/capture.h"
#include "devtools/debug_menu.h"
#include "devtools/input_replay.h"
#include "engine/data/component_registry.h"

namespace yoink {

void registerDevtoolsComponents(ComponentRegistry& r) {
    r.add<DebugMenu>();
    r.add<LevelDebugButton>();
    r.add<SkinsDebugButton>();
    r.add<InputReplay>();
    r.add<LevelScreenShotGenerator>();
    r.add<LocalizationScreenShotGenerator>();
    r.add<ScreenShot>();
    r.add<SimpleRecorder>();
}

}  // namespace yoink
