#include "engine/app/settings.h"

#include <fstream>

#include "engine/core/log.h"
#include <gtest/gtest.h>

namespace yoink::app {
namespace {

TEST(SettingsTest, TomlSectionsCommandLineOverridesAndTypedReads) {
    auto file = std::filesystem::temp_directory_path() / ("yoink-settings-" + std::to_string(::getpid()) + ".toml");
    std::ofstream(file) << "[ads]\nchannel = \"huawei\"\nready_delay = 1.5\n[audio]\nmuted = true\nvolume = 3\n";
    Settings s;
    ASSERT_TRUE(s.loadFile(file));
    EXPECT_EQ(s.getString("ads.channel"), "huawei");
    EXPECT_FLOAT_EQ(s.getFloat("ads.ready_delay"), 1.5f);
    EXPECT_TRUE(s.getBool("audio.muted"));
    EXPECT_EQ(s.getInt("audio.volume"), 3);
    EXPECT_TRUE(s.setFromText("ads.channel=test"));
    EXPECT_FALSE(s.setFromText("no equals sign"));
    EXPECT_EQ(s.getString("ads.channel"), "test");
    EXPECT_EQ(s.getInt("ads.channel", 7), 7);  // not a number: the fallback
    EXPECT_EQ(s.getString("missing", "x"), "x");
    EXPECT_TRUE(s.loadFile(file.string() + ".absent"));
}

TEST(SettingsTest, ABrokenFileIsAnErrorAndChangesNothing) {
    log::Capture logs;
    auto file = std::filesystem::temp_directory_path() / ("yoink-settings-bad-" + std::to_string(::getpid()) + ".toml");
    std::ofstream(file) << "[ads\nchannel = ";
    Settings s;
    s.set("ads.channel", "kept");
    EXPECT_FALSE(s.loadFile(file));
    EXPECT_EQ(s.getString("ads.channel"), "kept");
    EXPECT_EQ(logs.count("using defaults"), 1);
}

}  // namespace
}  // namespace yoink::app
