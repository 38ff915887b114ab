/*
 * Runs the authored text through the current locale manager when the component begins and writes
 * the result into the WorldText beside it; without a manager, a text or a WorldText the label
 * stays as it was.
 */
#include "locale/localize.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/component_registry.h"
#include "engine/render/text.h"
#include "locale/locale_manager.h"
#include "locale/locale_source.h"

namespace yoink {

void Localize::onBegin() {
    LocaleManager* manager = currentLocaleManager();
    if (!manager) {
        log::error("[Localize] NO LOCALEMANAGER FOUND");
        return;
    }
    if (text.empty()) return;
    if (WorldText* label = object().getComponent<WorldText>()) label->text = manager->fixText(text, upperCase);
}

void registerLocaleComponents(ComponentRegistry& registry) { registry.add<Localize>(); }

}  // namespace yoink
