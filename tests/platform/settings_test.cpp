#include "engine/app/settings.h"

#include <sys/stat.h>

#include <fstream>

#include "engine/core/log.h"
#include "platform/setting_rules.h"
#include "temp_dir.h"
#include <gtest/gtest.h>

namespace yoink::app {
namespace {

TEST(SettingsTest, TomlSectionsCommandLineOverridesAndTypedReads) {
    const test::TempDir dir("settings");
    const auto file = dir / "settings.toml";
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
    const test::TempDir dir("settings");
    const auto file = dir / "settings.toml";
    std::ofstream(file) << "[ads\nchannel = ";
    Settings s;
    s.set("ads.channel", "kept");
    EXPECT_FALSE(s.loadFile(file));
    EXPECT_EQ(s.getString("ads.channel"), "kept");
    EXPECT_EQ(logs.count("settings " + file.string() + ": "), 1);
    // A FIFO would block the read forever; it is no settings file.
    const auto fifo = file.string() + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(s.loadFile(fifo));
    EXPECT_EQ(logs.count("not a regular file"), 1);
}

// What passes the check is what the game then reads, digit for digit.
TEST(SettingsTest, AValueThatPassesIsTheValueTheGameReads) {
    Settings s;
    for (const char* a : {"ads.seed=1000", "ads.ready_delay=1e1", "ads.fill_rate=.5", "ads.retry_delay=-0"})
        ASSERT_TRUE(s.setFromText(a));
    ASSERT_TRUE(s.check(platform::settingRules()).errors.empty());
    EXPECT_EQ(s.getInt("ads.seed", 1), 1000);
    EXPECT_FLOAT_EQ(s.getFloat("ads.ready_delay", 2), 10.0f);
    EXPECT_FLOAT_EQ(s.getFloat("ads.fill_rate", 1), 0.5f);
    EXPECT_FLOAT_EQ(s.getFloat("ads.retry_delay", 5), 0.0f);
    // What fails it, the game never reads as something else: the fallback.
    for (const char* a : {"ads.seed= 1000", "ads.seed=0x3E8", "ads.seed=1e3"}) {
        ASSERT_TRUE(s.setFromText(a));
        EXPECT_EQ(s.getInt("ads.seed", 7), 7) << a;
    }
    ASSERT_TRUE(s.setFromText("ads.ready_delay=2.5s"));
    EXPECT_FLOAT_EQ(s.getFloat("ads.ready_delay", 2), 2.0f);
}

// The TOML parser recurses per table of a dotted key; a hostile file is refused before it.
TEST(SettingsTest, AFileTooDeepOrTooLargeIsRefusedBeforeParsing) {
    log::Capture logs;
    std::string dotted = "a";
    for (int i = 0; i < 100'000; ++i) dotted += ".a";
    const std::string large = "# " + std::string(2 << 20, 'x') + "\n";
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {"[" + dotted + "]\n", "nested deeper than 64"},
        {"[[" + dotted + "]]\n", "nested deeper than 64"},
        {dotted + " = 1\n", "nested deeper than 64"},
        {"[ads]\nx = {" + dotted + " = 1}\n", "nested deeper than 64"},
        {"x = " + std::string(1000, '[') + "\n", "nested deeper than 64"},
        // A string must close where the parser closes it, or a deep header could hide in it.
        {"x = \"\"\"q\"\"\"\"\n[" + dotted + "]\n", "nested deeper than 64"},
        {large, "larger than 1024 KiB"},
        {std::string("[\0ds]\nx = 1\n", 12), "line 1: a NUL byte"},
    };
    for (const Case& c : cases) {
        Settings s;
        EXPECT_FALSE(s.loadText(c.text, "hostile.toml")) << c.error;
        EXPECT_EQ(logs.count(c.error), 1) << c.error;
        logs.clear();
    }
    Settings s;
    // Dots in strings, comments and numbers are no tables, and they may hold any text; a settings
    // file of the usual shape loads, a byte-order mark first or not.
    EXPECT_TRUE(s.loadText("\xEF\xBB\xBF# " + dotted + " \xE2\x9C\x93\n[ads]\nchannel = \"" + dotted +
                               "\xE2\x9C\x93\"\nfill_rate = 0.5\n"
                               "[ads.level_win]\nevery = 2\n[publisher]\npolicy_url = '" +
                               dotted + "'\n",
                           "fine.toml"));
    EXPECT_EQ(s.getInt("ads.level_win.every"), 2);
    EXPECT_EQ(s.getString("publisher.policy_url"), dotted);
}

// Each value is checked against what the game reads: type, range, finiteness, known key.
TEST(SettingsTest, EveryValueIsCheckedAgainstItsSpec) {
    struct Case {
        const char* assignment;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"ads.fill_rate=0.5", ""},
        {"ads.fill_rate=1.5", "--set: ads.fill_rate: expected a number from 0 to 1, got '1.5'"},
        {"ads.fill_rate=nan", "got 'nan'"},
        {"ads.ready_delay=inf", "got 'inf'"},
        {"ads.ready_delay=fast", "got 'fast'"},
        {"ads.interstitial_min_level=-2147483648", "expected a whole number from 0 to 1000000"},
        {"ads.interstitial_every=0", "expected a whole number from 1 to 1000000"},
        {"ads.interstitial_every=2.5", "expected a whole number"},
        {"ads.level_win.every=3", ""},
        {"ads.headless=maybe", "expected true or false"},
        {"ads.headless_video=skip", ""},
        {"ads.headless_video=later", "expected one of complete|skip"},
        {"publisher.channel=huawei", ""},
        // A number is read whole or not at all, by the check and the game alike.
        {"ads.seed=1e3", "ads.seed: expected a whole number"},
        {"ads.seed= 1000", "ads.seed: expected a whole number"},
        {"ads.seed=0x3E8", "ads.seed: expected a whole number"},
        {"ads.seed=+5", "ads.seed: expected a whole number"},
        {"ads.seed=5x", "ads.seed: expected a whole number"},
        {"ads.seed=99999999999999999999", "ads.seed: expected a whole number"},
        {"ads.ready_delay=1e1", ""},
        {"ads.ready_delay=1.5 ", "expected a number"},
        {"ads.ready_delay=0x10", "expected a number"},
    };
    for (const Case& c : cases) {
        Settings s;
        ASSERT_TRUE(s.setFromText(c.assignment));
        const SettingsCheck r = s.check(platform::settingRules());
        EXPECT_TRUE(r.warnings.empty()) << c.assignment;
        if (!*c.error) {
            EXPECT_TRUE(r.errors.empty()) << c.assignment << ": " << (r.errors.empty() ? "" : r.errors[0]);
        } else {
            ASSERT_EQ(r.errors.size(), 1u) << c.assignment;
            EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
        }
    }
    // From the file, the message names it; unknown keys and values of no type are reported too.
    const test::TempDir dir("settings");
    const auto file = dir / "settings.toml";
    std::ofstream(file) << "[ads]\nseed = [1, 2]\nfill_rat = 0.5\n";
    Settings s;
    ASSERT_TRUE(s.loadFile(file));
    const SettingsCheck r = s.check(platform::settingRules());
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find(file.filename().string() + ": ads.seed: expected a whole number"), std::string::npos)
        << r.errors[0];
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("ads.fill_rat: no such setting"), std::string::npos) << r.warnings[0];
}

}  // namespace
}  // namespace yoink::app
