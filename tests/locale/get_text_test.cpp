#include <vector>

#include "locale_fixture.h"

namespace yoink {
namespace {

using test::makeLocale;
using test::problems;

constexpr const char* kTable = R"({
  "level":      {"ZH": "关卡", "EN": "Level", "DE": ""},
  "play":       {"ZH": "点击开始", "EN": "Tap to play"},
  "zh_only":    {"ZH": "只有中文"},
  "zh_empty":   {"ZH": "", "EN": "English only"},
  "en_only":    {"EN": "English only"},
  "en_number":  {"ZH": "中文", "EN": 7},
  "zh_number":  {"ZH": 7},
  "not_object": "just a string",
  "ZT_word":    {"ZH": "简体", "ZT": "繁體"}
})";

TEST(LocaleGetText, FollowsTheLookupRules) {
    struct Case {
        const char* device;
        const char* id;
        bool upper;
        const char* expected;
        std::vector<std::string> logged;  // warnings and errors, in order
    };
    const std::string notFound = "[Localization] id not found: ";
    const Case cases[] = {
        {"English", "level", false, "Level", {}},
        {"Chinese", "level", false, "关卡", {}},
        {"Chinese (traditional)", "ZT_word", false, "繁體", {}},
        // Traditional Chinese without its own text reads the simplified one.
        {"Chinese (traditional)", "play", false, "点击开始", {}},
        // An empty text counts as missing.
        {"German", "level", false, "关卡", {}},
        {"Japanese", "zh_only", false, "只有中文", {}},
        // Falling back to an empty Chinese text is not a missing id.
        {"Chinese", "zh_empty", false, "", {}},
        {"German", "zh_empty", false, "", {}},
        // Neither the language nor Chinese.
        {"German", "en_only", false, "", {notFound + "en_only"}},
        {"German", "not_object", false, "", {notFound + "not_object"}},
        // An unknown id is empty and quiet.
        {"English", "nowhere", false, "", {}},
        {"English", "", false, "", {}},
        // A text that is not a string gives nothing, not even the fall-back.
        {"English", "en_number", false, "", {}},
        {"English", "zh_number", false, "", {}},
        {"English", "play", true, "TAP TO PLAY", {}},
        {"Chinese", "level", true, "关卡", {}},
        // Unknown device languages read English.
        {"Klingon", "play", false, "Tap to play", {}},
    };
    for (const Case& c : cases) {
        LocaleManager locale = makeLocale(c.device, kTable);
        log::Capture cap;
        EXPECT_EQ(locale.getText(c.id, c.upper), c.expected) << c.device << " / " << c.id;
        EXPECT_EQ(problems(cap), c.logged) << c.device << " / " << c.id;
    }
}

TEST(LocaleGetText, OverrideLocaleWinsAndWarnsAtEveryLookup) {
    LocaleManager locale = makeLocale("Chinese", kTable);
    locale.OVERRIDE_LOCALE = "EN";
    log::Capture cap;
    EXPECT_EQ(locale.getText("level"), "Level");
    EXPECT_EQ(locale.getText("play", true), "TAP TO PLAY");
    EXPECT_EQ(locale.getText("zh_only"), "只有中文");  // the fall-back still applies
    EXPECT_EQ(locale.langCode, "ZH");
    EXPECT_EQ(cap.count("[LOCALIZATION] USING OVERRIDE LOCALE:EN"), 3);
    EXPECT_TRUE(cap.has(log::Level::Warning, "[LOCALIZATION] USING OVERRIDE LOCALE:EN"));

    locale.OVERRIDE_LOCALE.clear();
    cap.clear();
    EXPECT_EQ(locale.getText("level"), "关卡");
    EXPECT_EQ(cap.count("OVERRIDE"), 0);
}

TEST(LocaleGetText, SetLanguageChangesLaterLookups) {
    LocaleManager locale = makeLocale("Chinese", kTable);
    locale.setLanguage("EN");
    EXPECT_EQ(locale.getText("level"), "Level");
    EXPECT_EQ(locale.defaultLang, "ZH");
}

}  // namespace
}  // namespace yoink
