#include <filesystem>

#include "locale_fixture.h"
#include "locale/locale_table.h"

namespace yoink {
namespace {

using test::problems;

const std::filesystem::path kShipped = std::filesystem::path(YOINK_SOURCE_DIR) / "assets" / "locale.json";

TEST(ShippedLocaleTable, EveryIdHasChineseAndEnglish) {
    log::Capture cap;
    auto json = readLocaleTableFile(kShipped);
    ASSERT_TRUE(json.has_value());
    auto library = parseLocaleTable(*json);
    ASSERT_TRUE(library.has_value());
    EXPECT_TRUE(problems(cap).empty());
    ASSERT_TRUE(library->count("level"));  // the code builds "LEVEL 3" from it
    for (const auto& [id, texts] : *library)
        for (const char* code : {"ZH", "EN"}) {
            auto text = texts.find(code);
            ASSERT_NE(text, texts.end()) << id << " has no " << code;
            ASSERT_TRUE(text->second.has_value()) << id << "." << code;
            EXPECT_FALSE(text->second->empty()) << id << "." << code;
        }
}

TEST(ShippedLocaleTable, LevelTitleInBothLanguages) {
    auto json = readLocaleTableFile(kShipped);
    ASSERT_TRUE(json.has_value());
    LocaleManager locale = test::makeLocale("English", *json);
    EXPECT_EQ(locale.getText("level", true), "LEVEL");
    locale.OVERRIDE_LOCALE = "ZH";
    EXPECT_EQ(locale.getText("level", true), "关卡");
}

TEST(LocaleTableFile, UnreadableFileIsNamedInTheError) {
    const auto missing = std::filesystem::path(YOINK_SOURCE_DIR) / "assets" / "no-such-locale.json";
    const auto folder = std::filesystem::path(YOINK_SOURCE_DIR) / "assets";
    for (const auto& path : {missing, folder}) {
        log::Capture cap;
        EXPECT_FALSE(readLocaleTableFile(path).has_value()) << path;
        EXPECT_TRUE(cap.has(log::Level::Error, "[LOCALIZATION] cannot read locale table " + path.string()));
    }
}

}  // namespace
}  // namespace yoink
