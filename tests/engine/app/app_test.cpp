#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/headless_host.h"
#include "engine/app/paths.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

class Quitter : public Component {
    YOINK_COMPONENT(Quitter)
public:
    int frames = 0;

protected:
    void onFrame() override {
        if (++frames == 5) world().requestQuit(3);
    }
};

using HostTest = WorldTest;

TEST_F(HostTest, RunsFixedStepsAndStopsWhenTheGameQuits) {
    HeadlessHost host(world, 0.02f);
    auto& q = world.createObject("q").addComponent<Quitter>();
    EXPECT_EQ(host.runFrames(100), 5);
    EXPECT_EQ(q.frames, 5);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.exitCode(), 3);
    EXPECT_NEAR(world.time().time(), 0.1f, 1e-5);
    EXPECT_EQ(host.runFrames(10), 0);  // asked: no further frame
    world.clearQuitRequest();
    EXPECT_TRUE(host.runUntil([&] { return q.frames == 8; }, 10));
    EXPECT_FALSE(host.runUntil([] { return false; }, 3));
}

TEST(PathsTest, XdgLocationsAndOneFolderOverride) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    setenv("XDG_STATE_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/player", 1);
    auto p = app::Paths::resolve();
    EXPECT_EQ(p.data, "/tmp/xdg-data/yoink");
    EXPECT_EQ(p.state, "/home/player/.local/state/yoink");
    auto one = app::Paths::resolve("/tmp/profile");
    EXPECT_EQ(one.data, "/tmp/profile/data");
    EXPECT_EQ(one.state, "/tmp/profile/state");
    EXPECT_EQ(one.config, "/tmp/profile/config");
}

TEST(ApplicationTest, LanguageOfTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    for (auto [locale, language] : {Case{"zh_CN.UTF-8", "Chinese"}, Case{"zh_TW", "Chinese (traditional)"}, Case{"zh_HK.UTF-8", "Chinese (traditional)"},
                                    Case{"el_GR", "Greek"}, Case{"he_IL", "Hebrew"}, Case{"en_GB.UTF-8", "English"},
                                    Case{"C", "English"}, Case{"", "English"}, Case{"fr_FR@euro", "French"},
                                    Case{"xx_YY", "Unknown"}})
        EXPECT_EQ(app::languageOfLocale(locale), language) << locale;
    app::setSystemLanguage("Chinese");
    EXPECT_EQ(app::systemLanguage(), "Chinese");
}

}  // namespace
}  // namespace yoink::test
