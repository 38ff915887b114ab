/*
 * Finds an ad's text through the installed lookup, else the fallback, and fills in its argument.
 */
#include "platform/publisher/ad_texts.h"

namespace yoink::platform {

std::string AdTexts::get(std::string_view id, std::string_view fallback) const {
    if (lookup_) {
        std::string text = lookup_(id);
        if (!text.empty()) return text;
    }
    return std::string(fallback);
}

std::string AdTexts::format(std::string_view id, std::string_view fallback, std::string_view arg) const {
    std::string text = get(id, fallback);
    // The search resumes behind the inserted arg, so an arg containing "{0}" cannot loop forever.
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + arg.size()))
        text.replace(at, 3, arg);
    return text;
}

}  // namespace yoink::platform
