#pragma once
// The locale table: a JSON object of text ids, each an object of language code -> text.
//   { "level": { "ZH": "关卡", "EN": "Level" }, ... }
// Parsing is lenient where the lookup rules are: an entry that is not an object keeps its id
// with no texts, a text that is not a string is kept as "no text". Each such flaw is logged
// once here, so authors see it at start-up rather than as a blank label.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace yoink {

// Language code -> text; nullopt where the table holds something other than a string.
using LanguageTexts = std::map<std::string, std::optional<std::string>, std::less<>>;
// Text id -> its texts.
using LocaleLibrary = std::map<std::string, LanguageTexts, std::less<>>;

// Nullopt (after an error line) when `json` is not JSON or not a JSON object.
std::optional<LocaleLibrary> parseLocaleTable(std::string_view json);

// The whole file as text; nullopt (after an error line naming the file) when it cannot be read.
std::optional<std::string> readLocaleTableFile(const std::filesystem::path& path);
// assets/locale.json of the running game.
std::filesystem::path shippedLocaleTablePath();

}  // namespace yoink
