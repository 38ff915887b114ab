#include "locale/locale_manager.h"

#include <regex>

#include "engine/core/log.h"
#include "locale/language_helper.h"
#include "locale/upper_case.h"

namespace yoink {

namespace {

// Every non-overlapping occurrence, left to right; the replacement is never searched again.
std::string replaceAll(std::string_view text, std::string_view needle, std::string_view replacement) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(needle, from)) != std::string_view::npos; from = at + needle.size()) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
    }
    out.append(text.substr(from));
    return out;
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
        static const std::regex placeholder("\\{([^)]*)\\}");
        const std::string searched(input);
        std::smatch match;
        bool found = false;
        try {
            found = std::regex_search(searched, match, placeholder);
        } catch (const std::regex_error& e) {
            log::errorf("[LOCALIZATION] placeholder search failed: {}", e.what());
        }
        if (found) {
            // Group 0 wrapped in braces again never occurs in authored text; group 1 is the id.
            for (std::size_t group = 0; group < match.size(); ++group) {
                const std::string value = match[group].str();
                out = replaceAll(out, "{" + value + "}", getText(value, false));
            }
        }
    }
    return toUpper ? upperCaseText(out) : out;
}

}  // namespace yoink
