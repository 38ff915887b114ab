#pragma once
// Process-wide facts about the machine the game runs on: the platform name, the system
// language, the version text. (Quitting is asked of the world: World::requestQuit.)
#include <string>
#include <string_view>

namespace yoink::app {

// "LinuxPlayer" on a desktop; a test may pretend to be another platform.
const std::string& platform();
void setPlatform(std::string name);
bool isMobilePlatform();

// The user's language as an English name ("Chinese", "English", ...), from LANG / LC_ALL /
// LC_MESSAGES, or as set by a test or a setting.
const std::string& systemLanguage();
void setSystemLanguage(std::string language);

// "zh_CN.UTF-8" -> "Chinese", "zh_TW" -> "Chinese (traditional)"; "C" and "" -> "English";
// an unknown code -> "Unknown".
std::string languageOfLocale(std::string_view locale);

const std::string& versionText();

// The program's version number. `build` counts days since 2000-01-01 and `revision` two-second
// steps since that day's midnight (UTC), both stamped when the program was built; 0 and 0 until
// the executable sets them (tests).
struct Version {
    int major = 0, minor = 0, build = 0, revision = 0;
};
Version version();
void setBuildStamp(int build, int revision);

// The short list of the other projects' work the program links or has compiled in (name,
// version, licence), stamped in by the executable like the build stamp; empty in tests.
const std::string& thirdPartyNotices();
void setThirdPartyNotices(std::string text);

}  // namespace yoink::app
