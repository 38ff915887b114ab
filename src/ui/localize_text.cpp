/*
 * Resolves the component's text through the current locale manager and writes it to the UiText, or
 * to a WorldText when there is no UiText.
 */
#include "ui/localize_text.h"

#include "engine/core/log.h"
#include "engine/render/text.h"
#include "engine/ui/ui_text.h"
#include "locale/locale_manager.h"
#include "locale/locale_source.h"

namespace yoink {

void LocalizeText::onBegin() {
    LocaleManager* manager = currentLocaleManager();
    if (!manager) {
        log::error("[Localize] NO LOCALEMANAGER FOUND");
        return;
    }
    // An empty text leaves the label as it is.
    if (text.empty()) return;
    std::string value = manager->fixText(text, upperCase);
    if (auto* ui = getComponent<UiText>()) ui->text = value;
    else if (auto* label = getComponent<WorldText>()) label->text = value;
}

}  // namespace yoink
