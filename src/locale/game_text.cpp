/*
 * Picks the text to show and fills in its arguments; an empty lookup result counts as missing, so
 * the caller's original replaces it.
 */
#include "locale/game_text.h"

#include "locale/locale_manager.h"
#include "locale/locale_source.h"

namespace yoink {

std::string gameText(const LocaleManager* locale, std::string_view id, std::string_view original) {
    std::string text = locale ? locale->getText(id) : std::string();
    return text.empty() ? std::string(original) : text;
}

std::string gameText(std::string_view id, std::string_view original) {
    return gameText(currentLocaleManager(), id, original);
}

std::string withArgument(std::string_view text, std::string_view arg) { return replaceAll(text, "{0}", arg); }

std::string replaceAll(std::string_view text, std::string_view needle, std::string_view replacement) {
    // An empty needle would match without moving forward, and the loop would never end.
    if (needle.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    // Resumes after each match in the input: "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t at; (at = text.find(needle, from)) != std::string_view::npos; from = at + needle.size()) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace yoink
