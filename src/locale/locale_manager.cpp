#include "locale/locale_manager.h"

#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "locale/game_text.h"
#include "locale/language_helper.h"
#include "locale/upper_case.h"

namespace yoink {

namespace {

// Where the pattern \{([^)]*)\} first matches, as [first brace, last brace]: from the leftmost
// '{' that has a '}' after it with no ')' in between, greedily to the last such '}'.
std::optional<std::pair<std::size_t, std::size_t>> firstPlaceholder(std::string_view s) {
    for (std::size_t open = s.find('{'); open != std::string_view::npos; open = s.find('{', open + 1)) {
        const std::size_t stop = s.find(')', open + 1);
        const std::string_view run = s.substr(open + 1, stop == std::string_view::npos ? stop : stop - open - 1);
        if (const std::size_t close = run.rfind('}'); close != std::string_view::npos)
            return std::pair{open, open + 1 + close};
    }
    return std::nullopt;
}

}  // namespace

void LocaleManager::init(std::optional<std::string_view> jsonString) {
    if (inited) return;
    OVERRIDE_LOCALE.clear();
    langCode = LanguageHelper::Get2LetterISOCodeFromSystemLanguage();
    library = jsonString ? parseLocaleTable(*jsonString) : std::nullopt;
    inited = true;
}

std::string LocaleManager::getText(std::string_view id, bool toUpper) const {
    std::string_view lang = langCode;
    if (!OVERRIDE_LOCALE.empty()) {
        lang = OVERRIDE_LOCALE;
        log::warn("[LOCALIZATION] USING OVERRIDE LOCALE:" + OVERRIDE_LOCALE);
    }
    std::string result = lookup(id, lang);
    return toUpper ? upperCaseText(result) : result;
}

std::string LocaleManager::lookup(std::string_view id, std::string_view lang) const {
    if (!library) return {};
    auto entry = library->find(id);
    if (entry == library->end()) return {};
    const LanguageTexts& texts = entry->second;
    if (auto text = texts.find(lang); text != texts.end()) {
        if (!text->second) return {};  // not a string: no text, and no fall-back either
        if (!text->second->empty()) return *text->second;
    }
    auto fallback = texts.find(defaultLang);
    if (fallback == texts.end()) {
        log::warn("[Localization] id not found: " + std::string(id));
        return {};
    }
    return fallback->second.value_or(std::string());
}

std::string LocaleManager::fixText(std::string_view input, bool toUpper) const {
    std::string out(input);
    if (input.size() > kMaxPlaceholderInput) {
        log::warnf("[LOCALIZATION] text of {} bytes is too long for placeholders; left as is", input.size());
    } else {
        if (const auto at = firstPlaceholder(input)) {
            // The whole match wrapped in braces again never occurs in authored text; the inner
            // run is the id.
            const std::string_view whole = input.substr(at->first, at->second - at->first + 1);
            for (const std::string_view value : {whole, whole.substr(1, whole.size() - 2)})
                out = replaceAll(out, "{" + std::string(value) + "}", getText(value, false));
        }
    }
    return toUpper ? upperCaseText(out) : out;
}

}  // namespace yoink
