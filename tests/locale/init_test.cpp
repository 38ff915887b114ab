/*
 * Checks what a LocaleManager holds before, during and after init. The first init reads the device
 * language, clears the override and parses the table; later calls change nothing. A missing table
 * is accepted quietly, a broken one costs one error line, and in both cases lookups give empty
 * texts.
 */
#include "locale_fixture.h"

namespace yoink {
namespace {

using test::makeLocale;
using test::problems;

// With no table the placeholder is still matched and replaced by an empty text, which leaves
// "Stage " with its trailing space.
TEST(LocaleInit, StartsChineseAndEmptyBeforeInit) {
    LocaleManager locale;
    EXPECT_FALSE(locale.inited);
    EXPECT_EQ(locale.langCode, "ZH");
    EXPECT_EQ(locale.defaultLang, "ZH");
    EXPECT_FALSE(locale.library.has_value());
    EXPECT_EQ(locale.OVERRIDE_LOCALE, "");
    EXPECT_EQ(locale.getText("level"), "");
    EXPECT_EQ(locale.fixText("Stage {level}"), "Stage ");
}

TEST(LocaleInit, FirstCallWins) {
    LocaleManager locale = makeLocale("English", R"({"level": {"EN": "Level"}})");
    locale.OVERRIDE_LOCALE = "DE";
    app::setSystemLanguage("German");
    locale.init(R"({"level": {"DE": "Stufe"}})");
    EXPECT_TRUE(locale.inited);
    EXPECT_EQ(locale.langCode, "EN");
    EXPECT_EQ(locale.OVERRIDE_LOCALE, "DE");  // only the first init clears it
    // The override must go before the lookup: under DE the first table has neither a German nor a
    // Chinese text, and the result would be empty.
    locale.OVERRIDE_LOCALE.clear();
    EXPECT_EQ(locale.getText("level"), "Level");
}

TEST(LocaleInit, ClearsTheOverrideAndReadsTheDeviceLanguage) {
    app::setSystemLanguage("Indonesian");
    LocaleManager locale;
    locale.OVERRIDE_LOCALE = "EN";
    locale.init(R"({})");
    EXPECT_EQ(locale.OVERRIDE_LOCALE, "");
    EXPECT_EQ(locale.langCode, "IN");
    EXPECT_TRUE(locale.inited);
}

TEST(LocaleInit, NoTableLeavesEveryLookupEmptyWithoutComplaint) {
    app::setSystemLanguage("English");
    // Opened before init, so a complaint made while loading would be caught too.
    log::Capture cap;
    LocaleManager locale;
    locale.init(std::nullopt);
    EXPECT_TRUE(locale.inited);
    EXPECT_EQ(locale.langCode, "EN");
    EXPECT_FALSE(locale.library.has_value());
    EXPECT_EQ(locale.getText("level"), "");
    EXPECT_TRUE(problems(cap).empty());
}

TEST(LocaleInit, BrokenTableIsReportedAndGivesEmptyTexts) {
    struct Case {
        const char* json;
        const char* error;  // the start of the one error line
    };
    // The first three inputs fail to parse; the other three are valid JSON whose root is not an
    // object, and the error names the type found.
    const Case cases[] = {
        {"", "[LOCALIZATION] locale table is not valid JSON: "},
        {R"({"level": {"EN": "Level"})", "[LOCALIZATION] locale table is not valid JSON: "},
        {"{\"level\": {\"EN\": \"\xff\"}}", "[LOCALIZATION] locale table is not valid JSON: "},
        {R"([{"level": {"EN": "Level"}}])", "[LOCALIZATION] locale table is not a JSON object but array"},
        {R"("level")", "[LOCALIZATION] locale table is not a JSON object but string"},
        {"null", "[LOCALIZATION] locale table is not a JSON object but null"},
    };
    for (const Case& c : cases) {
        log::Capture cap;
        LocaleManager locale = makeLocale("English", c.json);
        EXPECT_TRUE(locale.inited) << c.json;
        EXPECT_FALSE(locale.library.has_value()) << c.json;
        EXPECT_EQ(locale.getText("level"), "") << c.json;
        auto lines = problems(cap);
        ASSERT_EQ(lines.size(), 1u) << c.json;
        // A match at position 0 means the line starts with the expected text; the parser's own
        // message may follow it.
        EXPECT_EQ(lines[0].rfind(c.error, 0), 0u) << lines[0];
        EXPECT_TRUE(cap.has(log::Level::Error, lines[0]));
    }
}

TEST(LocaleInit, FlawedEntriesAreNamedOnceAndTheRestLoads) {
    log::Capture cap;
    LocaleManager locale = makeLocale("English", R"({
        "level": {"EN": "Level"},
        "broken": ["Level"],
        "count": {"EN": 3, "ZH": "三"}
    })");
    ASSERT_TRUE(locale.library.has_value());
    // The good ZH text beside the bad EN one draws no complaint: faults are reported per text, not
    // per id.
    EXPECT_EQ(problems(cap), (std::vector<std::string>{
                                 "[LOCALIZATION] locale table: 'broken' is array, not an object of texts",
                                 "[LOCALIZATION] locale table: 'count.EN' is number, not a string",
                             }));
    EXPECT_EQ(locale.getText("level"), "Level");
}

}  // namespace
}  // namespace yoink
