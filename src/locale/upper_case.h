#pragma once
// Upper-casing of UTF-8 game texts the way the player's device would: simple one-to-one case
// mappings for the Latin, Greek and Cyrillic scripts our locales use (CJK has no case), and the
// Turkish dotted capital I on a Turkish device. Bytes that are not valid UTF-8 pass unchanged.
#include <string>
#include <string_view>

namespace yoink {

// With the rules of `language`, an English language name as the engine reports it.
std::string upperCaseText(std::string_view utf8, std::string_view language);
// With the rules of the device language (yoink::app::systemLanguage()).
std::string upperCaseText(std::string_view utf8);

}  // namespace yoink
