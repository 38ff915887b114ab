/*
 * Translates the engine's English language name into the code the locale table uses, by a linear
 * scan over a fixed list of name and code pairs. Both public methods share that path: one takes
 * the name from its caller, the other asks the engine for the device's language first.
 */
#include "locale/language_helper.h"

#include <utility>

#include "engine/app/application.h"

namespace yoink {

namespace {
// Names as the engine reports them (application.h).
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"Afrikaans", "AF"},
    {"Arabic", "AR"},
    {"Basque", "EU"},
    {"Belarusian", "BY"},
    {"Bulgarian", "BG"},
    {"Catalan", "CA"},
    {"Chinese", "ZH"},
    {"Czech", "CS"},
    {"Danish", "DA"},
    {"Dutch", "NL"},
    {"English", "EN"},
    {"Estonian", "ET"},
    {"Faroese", "FO"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "EL"},
    {"Hebrew", "IW"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "IN"},
    {"Italian", "IT"},
    {"Japanese", "JA"},
    {"Korean", "KO"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"Serbo-Croatian", "SH"},
    {"Slovak", "SK"},
    {"Slovenian", "SL"},
    {"Spanish", "ES"},
    {"Swedish", "SV"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UK"},
    {"Vietnamese", "VI"},
    {"Chinese (simplified)", "ZH"},
    {"Chinese (traditional)", "ZT"},
};
}  // namespace

std::string LanguageHelper::codeOfLanguage(std::string_view language) {
    // Names must match exactly, case and brackets included: "Chinese (traditional)" gives "ZT",
    // while "chinese" finds nothing and ends at "EN" below.
    for (auto [name, code] : kLanguages)
        if (name == language) return std::string(code);
    return "EN";
}

std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage() { return codeOfLanguage(app::systemLanguage()); }

}  // namespace yoink
