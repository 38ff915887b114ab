/*
 * Checks how device language names become the codes used as keys in the locale table, first by
 * passing names directly and then through the engine's system language setting.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "locale/language_helper.h"

namespace yoink {
namespace {

// Names must match exactly, including case: "Chinese" gives ZH, while "chinese" is unrecognised
// and reads EN.
TEST(LanguageHelper, MapsDeviceLanguagesToTableCodes) {
    struct Case {
        const char* language;
        const char* code;
    };
    const Case cases[] = {
        // The codes that are not the usual two letters.
        {"Belarusian", "BY"},
        {"Hebrew", "IW"},
        {"Indonesian", "IN"},
        {"Serbo-Croatian", "SH"},
        {"Chinese (traditional)", "ZT"},
        // Both Chinese names read simplified.
        {"Chinese", "ZH"},
        {"Chinese (simplified)", "ZH"},
        {"English", "EN"},
        {"German", "DE"},
        {"Japanese", "JA"},
        {"Greek", "EL"},
        {"Faroese", "FO"},
        {"Basque", "EU"},
        {"Ukrainian", "UK"},
        {"Vietnamese", "VI"},
        // Anything unrecognised reads English.
        {"Unknown", "EN"},
        {"Klingon", "EN"},
        {"", "EN"},
        {"chinese", "EN"},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageHelper::codeOfLanguage(c.language), c.code) << c.language;
}

// The language is changed between the two reads, so a code remembered from the first call would
// fail the second.
TEST(LanguageHelper, ReadsTheEngineSystemLanguage) {
    app::setSystemLanguage("Hebrew");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(), "IW");
    app::setSystemLanguage("Chinese");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(), "ZH");
}

}  // namespace
}  // namespace yoink
