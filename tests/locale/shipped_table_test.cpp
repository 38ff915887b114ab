/*
 * Checks the locale table the game ships, read from the source tree, so a text missing from it
 * fails here. readLocaleTableFile turns the path into JSON text, parseLocaleTable gives the
 * entries for the completeness check, and makeLocale builds a manager from the same text for
 * lookups by device language. Unreadable paths must give no value and a logged error.
 */
#include <filesystem>

#include "locale/locale_table.h"
#include "locale_fixture.h"

namespace yoink {
namespace {

using test::problems;

const std::filesystem::path kShipped = std::filesystem::path(YOINK_SOURCE_DIR) / "assets" / "locale.json";

TEST(ShippedLocaleTable, EveryIdIsInAllElevenLanguages) {
    log::Capture cap;
    auto json = readLocaleTableFile(kShipped);
    ASSERT_TRUE(json.has_value());
    auto library = parseLocaleTable(*json);
    ASSERT_TRUE(library.has_value());
    // A table that parses but logs a warning on the way fails too.
    EXPECT_TRUE(problems(cap).empty());
    ASSERT_TRUE(library->count("level"));  // a title without "level_title" is built from it
    for (const auto& [id, texts] : *library)
        for (const char* code : {"EN", "DE", "ES", "FR", "IT", "JA", "KO", "PT", "RU", "ZH", "ZT"}) {
            // A code may be there and still hold no value, so presence, value and non-empty text
            // are checked in turn.
            auto text = texts.find(code);
            ASSERT_NE(text, texts.end()) << id << " has no " << code;
            ASSERT_TRUE(text->second.has_value()) << id << "." << code;
            EXPECT_FALSE(text->second->empty()) << id << "." << code;
        }
}

TEST(ShippedLocaleTable, EachDeviceLanguageReadsItsOwnLevelTitle) {
    auto json = readLocaleTableFile(kShipped);
    ASSERT_TRUE(json.has_value());
    // makeLocale changes the system language for the whole process; the last line puts this value
    // back for later tests.
    const std::string saved = app::systemLanguage();
    const std::pair<const char*, const char*> cases[] = {
        {"English", "LEVEL"},
        {"German", "LEVEL"},
        {"Spanish", "NIVEL"},
        {"French", "NIVEAU"},
        {"Italian", "LIVELLO"},
        {"Japanese", "ステージ"},
        {"Korean", "레벨"},
        {"Portuguese", "FASE"},
        {"Russian", "УРОВЕНЬ"},
        {"Chinese", "关卡"},
        {"Chinese (traditional)", "關卡"},
        {"Swedish", "关卡"},   // a known language the table lacks falls back to Chinese
        {"Unknown", "LEVEL"},  // an unrecognised one reads English
    };
    for (auto [device, title] : cases) {
        LocaleManager locale = test::makeLocale(device, *json);
        EXPECT_EQ(locale.getText("level", true), title) << device;
    }
    // The developer tools' override wins over the device.
    LocaleManager locale = test::makeLocale("English", *json);
    locale.OVERRIDE_LOCALE = "KO";
    EXPECT_EQ(locale.getText("level", true), "레벨");
    app::setSystemLanguage(saved);
}

TEST(LocaleTableFile, UnreadableFileIsNamedInTheError) {
    const auto missing = std::filesystem::path(YOINK_SOURCE_DIR) / "assets" / "no-such-locale.json";
    // A folder exists but holds no text to read, so it must fail like a path that is not there.
    const auto folder = std::filesystem::path(YOINK_SOURCE_DIR) / "assets";
    for (const auto& path : {missing, folder}) {
        log::Capture cap;
        EXPECT_FALSE(readLocaleTableFile(path).has_value()) << path;
        EXPECT_TRUE(cap.has(log::Level::Error, "[LOCALIZATION] cannot read locale table " + path.string()));
    }
}

}  // namespace
}  // namespace yoink
