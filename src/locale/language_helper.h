#pragma once
// The device language as the two-letter code the locale table is keyed by. The codes are the
// table's own, not ISO 639-1 everywhere: Belarusian "BY", Hebrew "IW", Indonesian "IN",
// Serbo-Croatian "SH", traditional Chinese "ZT". Anything unknown reads English.
#include <string>
#include <string_view>

namespace yoink {

class LanguageHelper {
public:
    // The code of yoink::app::systemLanguage().
    static std::string Get2LetterISOCodeFromSystemLanguage();
    // The code of an English language name ("Chinese (traditional)" -> "ZT"); "EN" when unknown.
    static std::string codeOfLanguage(std::string_view language);
};

}  // namespace yoink
