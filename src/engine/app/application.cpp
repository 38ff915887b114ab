/*
 * Holds process-wide values in file-level variables, with no locking. The platform and the
 * language are worked out on first request and then cached; a setter called earlier prevents that,
 * and one called later replaces the cached text. The getters for both hand out references to the
 * stored strings, so a later set also changes what a kept reference shows.
 */
#include "engine/app/application.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace yoink::app {

namespace {
std::optional<std::string> g_platform, g_language;

std::string languageFromEnvironment() {
    // The first variable that is set and not empty decides, even if its code then turns out to be
    // unknown.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* s = std::getenv(v); s && *s) return languageOfLocale(s);
    return languageOfLocale("");
}
}  // namespace

std::string languageOfLocale(std::string_view locale) {
    // Without a separator the search gives npos and substr takes the whole text: "de_AT.UTF-8"
    // gives "de", "fr" stays "fr".
    std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    // A region is read only when an underscore ends the code: "zh_HK.UTF-8" gives "HK", while
    // "zh.UTF-8" leaves it empty and so ends as "Chinese".
    std::string_view region = locale.size() > code.size() && locale[code.size()] == '_'
                                  ? locale.substr(code.size() + 1, 2)
                                  : std::string_view{};
    if (code == "zh") return region == "TW" || region == "HK" || region == "MO" ? "Chinese (traditional)" : "Chinese";
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"af", "Afrikaans"},      {"ar", "Arabic"},     {"eu", "Basque"},         {"be", "Belarusian"},
        {"bg", "Bulgarian"},      {"ca", "Catalan"},    {"cs", "Czech"},          {"da", "Danish"},
        {"nl", "Dutch"},          {"en", "English"},    {"et", "Estonian"},       {"fo", "Faroese"},
        {"fi", "Finnish"},        {"fr", "French"},     {"de", "German"},         {"el", "Greek"},
        {"he", "Hebrew"},         {"iw", "Hebrew"},     {"hu", "Hungarian"},      {"is", "Icelandic"},
        {"id", "Indonesian"},     {"in", "Indonesian"}, {"it", "Italian"},        {"ja", "Japanese"},
        {"ko", "Korean"},         {"lv", "Latvian"},    {"lt", "Lithuanian"},     {"nb", "Norwegian"},
        {"nn", "Norwegian"},      {"no", "Norwegian"},  {"pl", "Polish"},         {"pt", "Portuguese"},
        {"ro", "Romanian"},       {"ru", "Russian"},    {"sh", "Serbo-Croatian"}, {"hr", "Serbo-Croatian"},
        {"sr", "Serbo-Croatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},      {"es", "Spanish"},
        {"sv", "Swedish"},        {"th", "Thai"},       {"tr", "Turkish"},        {"uk", "Ukrainian"},
        {"vi", "Vietnamese"}};
    // The match is exact and case-sensitive, so "EN" or a three-letter code falls through to
    // "Unknown".
    for (auto [c, name] : table)
        if (code == c) return std::string(name);
    return code.empty() || code == "C" || code == "POSIX" ? "English" : "Unknown";
}

const std::string& platform() {
    if (!g_platform) g_platform = "LinuxPlayer";
    return *g_platform;
}
void setPlatform(std::string name) { g_platform = std::move(name); }
bool isMobilePlatform() { return platform() == "Android" || platform() == "IPhonePlayer"; }

const std::string& systemLanguage() {
    if (!g_language) g_language = languageFromEnvironment();
    return *g_language;
}
void setSystemLanguage(std::string language) { g_language = std::move(language); }

namespace {
Version g_version;
}

Version version() {
    Version v = g_version;
    // Fills the local copy only; build and revision keep what setBuildStamp stored. A text of
    // "2.5" gives major 2 and minor 5.
    std::sscanf(YOINK_VERSION, "%d.%d", &v.major, &v.minor);
    return v;
}
void setBuildStamp(int build, int revision) { g_version.build = build, g_version.revision = revision; }

namespace {
std::string g_notices;
}

const std::string& thirdPartyNotices() { return g_notices; }
void setThirdPartyNotices(std::string text) { g_notices = std::move(text); }

const std::string& versionText() {
    static const std::string v = YOINK_VERSION;
    return v;
}

}  // namespace yoink::app
