#include <string>

#include "locale_fixture.h"

namespace yoink {
namespace {

using test::makeLocale;
using test::problems;

constexpr const char* kTable = R"({
  "level": {"ZH": "关卡", "EN": "Level"},
  "play":  {"ZH": "点击开始", "EN": "Tap to play"},
  "self":  {"EN": "{self}"}
})";

TEST(LocaleFixText, ReplacesTheFirstGreedyPlaceholder) {
    struct Case {
        const char* input;
        bool upper;
        const char* expected;
    };
    const Case cases[] = {
        {"Stage {level}", false, "Stage Level"},
        {"{play}", false, "Tap to play"},
        {"{play}", true, "TAP TO PLAY"},
        // One greedy match from the first '{' to the last '}': its inner run is no id.
        {"{a} and {b}", false, ""},
        {"{level} - {play}!", false, "!"},
        // A ')' stops the run, so the match ends at the '}' before it.
        {"(x) {level}", false, "(x) Level"},
        {"{level}) or {play}", false, "Level) or {play}"},
        {"{lev)el}", false, "{lev)el}"},
        {"{lev)el}", true, "{LEV)EL}"},
        // Every occurrence of the matched placeholder is replaced.
        {"{level}) {level}", false, "Level) Level"},
        {"plain text", true, "PLAIN TEXT"},
        {"", false, ""},
        {"{nowhere}", false, ""},
        {"{}", false, ""},
        {"{level", false, "{level"},
        {"lev\n{level}\n", false, "lev\nLevel\n"},
        // A text containing its own placeholder is put in once, not again and again.
        {"{self}", false, "{self}"},
    };
    for (const Case& c : cases) {
        LocaleManager locale = makeLocale("English", kTable);
        EXPECT_EQ(locale.fixText(c.input, c.upper), c.expected) << c.input;
    }
}

TEST(LocaleFixText, UsesTheDeviceLanguageAndTheOverride) {
    LocaleManager locale = makeLocale("Chinese", kTable);
    EXPECT_EQ(locale.fixText("{level} 1"), "关卡 1");
    locale.OVERRIDE_LOCALE = "EN";
    log::Capture cap;
    EXPECT_EQ(locale.fixText("{level} 1", true), "LEVEL 1");
    // Both the whole match and the id are looked up, each under the override.
    EXPECT_EQ(cap.count("[LOCALIZATION] USING OVERRIDE LOCALE:EN"), 2);
}

TEST(LocaleFixText, OverlongTextIsLeftAloneInsteadOfOverflowingTheRegex) {
    LocaleManager locale = makeLocale("English", kTable);
    const std::string atLimit = "{level}" + std::string(LocaleManager::kMaxPlaceholderInput - 7, 'x');
    EXPECT_EQ(locale.fixText(atLimit), "Level" + std::string(LocaleManager::kMaxPlaceholderInput - 7, 'x'));

    // Long enough to overflow the stack of the recursive regex engine.
    const std::string huge = "{" + std::string(200000, 'a') + "}";
    log::Capture cap;
    EXPECT_EQ(locale.fixText(huge), huge);
    EXPECT_EQ(
        problems(cap),
        (std::vector<std::string>{"[LOCALIZATION] text of 200002 bytes is too long for placeholders; left as is"}));
    EXPECT_EQ(locale.fixText(atLimit + "x", true).substr(0, 7), "{LEVEL}");
}

}  // namespace
}  // namespace yoink
