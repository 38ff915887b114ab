#pragma once
// Process-wide facts and requests the game asks of the platform: quitting, the platform name,
// the system language, the version text.
#include <string>
#include <string_view>

namespace yoink::app {

// Asks the host to stop after the current frame with `code` as the exit status.
void quit(int code = 0);
bool quitRequested();
int exitCode();
// Clears a quit request (tests, and hosts that run several sessions).
void resetQuit();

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

}  // namespace yoink::app
