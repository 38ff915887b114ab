/*
 * Takes the locale table from disk to a lookup map in two independent steps: readLocaleTableFile
 * fetches the bytes, parseLocaleTable turns them into nested maps. Either gives nullopt when its
 * input as a whole is unusable, while a flaw inside a single entry costs just that entry its text.
 */
#include "locale/locale_table.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/paths.h"
#include "engine/core/log.h"

namespace yoink {

std::optional<LocaleLibrary> parseLocaleTable(std::string_view json) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        log::errorf("[LOCALIZATION] locale table is not valid JSON: {}", e.what());
        return std::nullopt;
    }
    if (!doc.is_object()) {
        log::errorf("[LOCALIZATION] locale table is not a JSON object but {}", doc.type_name());
        return std::nullopt;
    }
    LocaleLibrary library;
    for (auto& [id, entry] : doc.items()) {
        // Indexing creates the id even when the check below skips its entry. LocaleManager then
        // finds the id and warns about the lack of a text, whereas it passes over an absent id in
        // silence.
        LanguageTexts& texts = library[id];
        if (!entry.is_object()) {
            log::warnf("[LOCALIZATION] locale table: '{}' is {}, not an object of texts", id, entry.type_name());
            continue;
        }
        for (auto& [code, value] : entry.items()) {
            if (value.is_string()) {
                texts[code] = value.get<std::string>();
            } else {
                log::warnf("[LOCALIZATION] locale table: '{}.{}' is {}, not a string", id, code, value.type_name());
                texts[code] = std::nullopt;
            }
        }
    }
    return library;
}

std::optional<std::string> readLocaleTableFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::ifstream in;
    // A folder opens as a stream on Linux and then reads as empty; refuse it by name instead.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        log::errorf("[LOCALIZATION] cannot read locale table {}", path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it comes back as an empty string,
    // which parseLocaleTable then refuses as JSON.
    text << in.rdbuf();
    if (in.bad()) {
        log::errorf("[LOCALIZATION] cannot read locale table {}", path.string());
        return std::nullopt;
    }
    return std::move(text).str();
}

std::filesystem::path shippedLocaleTablePath() { return app::assetsDir() / "locale.json"; }

}  // namespace yoink
