/*
 * Covers what surrounds the game: the headless frame loop, the choice and checking of data
 * folders, the lock on a data folder, and the language taken from a locale. The path tests change
 * environment variables, which belong to the whole process, so each sets or clears the ones its
 * expectations depend on. Tests that touch the disk work inside a TempDir.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/data_lock.h"
#include "engine/app/headless_host.h"
#include "engine/app/paths.h"
#include "engine/core/log.h"
#include "temp_dir.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

class Quitter : public Component {
    YOINK_COMPONENT(Quitter)
public:
    int frames = 0;

protected:
    void onFrame() override {
        // Equality makes the request once: after it is cleared, frames 6 to 8 run without asking
        // again.
        if (++frames == 5) world().requestQuit(3);
    }
};

using HostTest = WorldTest;

TEST_F(HostTest, RunsFixedStepsAndStopsWhenTheGameQuits) {
    HeadlessHost host(world, 0.02f);
    auto& q = world.createObject("q").addComponent<Quitter>();
    // The frame that asks to quit still counts, so 5 of the 100 run and the clock reads 5 x 0.02 =
    // 0.1 s.
    EXPECT_EQ(host.runFrames(100), 5);
    EXPECT_EQ(q.frames, 5);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.exitCode(), 3);
    EXPECT_NEAR(world.time().time(), 0.1f, 1e-5);
    EXPECT_EQ(host.runFrames(10), 0);  // asked: no further frame
    world.clearQuitRequest();
    // Three more frames take the count from 5 to 8, within the limit of 10. The call after it uses
    // up its 3 frames and answers false.
    EXPECT_TRUE(host.runUntil([&] { return q.frames == 8; }, 10));
    EXPECT_FALSE(host.runUntil([] { return false; }, 3));
}

TEST(PathsTest, XdgLocationsAndOneFolderOverride) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    // A relative value is passed over, so the state folder falls back to the one under HOME.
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

TEST(PathsTest, WithoutHomeTheUsersOwnHomeNeverTheTemporaryFolder) {
    const char* saved = std::getenv("HOME");
    // Copied at once, because setenv and unsetenv may invalidate the pointer getenv returned.
    // Afterwards saved only tells whether HOME was set.
    const std::string keep = saved ? saved : "";
    // Were it set, it would decide the data folder and HOME would not be consulted.
    unsetenv("XDG_DATA_HOME");
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
        if (home) setenv("HOME", home, 1);
        else unsetenv("HOME");
        const auto p = app::Paths::resolve();
        EXPECT_FALSE(p.data.empty());
        // rfind from position 0 can only match at the start, so npos means the path does not begin
        // with the temporary folder.
        EXPECT_EQ(p.data.string().rfind(std::filesystem::temp_directory_path().string(), 0), std::string::npos)
            << p.data;
        EXPECT_EQ(p.data, app::homeDir() / ".local/share/yoink");
        EXPECT_TRUE(app::homeDir().is_absolute());
    }
    if (saved) setenv("HOME", keep.c_str(), 1);
}

TEST(PathsTest, RefusesFoldersOthersCanChange) {
    const TempDir root("paths");
    auto paths = app::Paths::resolve(root.path());
    ASSERT_TRUE(paths.create());
    EXPECT_EQ(app::unsafeFolder(paths.data), "");
    chmod(paths.state.c_str(), 0777);
    {
        log::Capture cap;
        EXPECT_FALSE(paths.create());
        EXPECT_EQ(cap.count("anyone may write to it"), 1);
    }
    // Restored, so that the refusal below can only come from the owner.
    chmod(paths.state.c_str(), 0755);
    // Giving a folder to another user normally takes root, so the call should succeed exactly when
    // the test runs as root, and only then is the ownership check exercised. A group of -1 leaves
    // the group as it is.
    ASSERT_EQ(chown(paths.config.c_str(), getuid() + 1, static_cast<gid_t>(-1)) == 0, getuid() == 0);
    if (getuid() == 0) {
        log::Capture cap;
        EXPECT_FALSE(paths.create());
        EXPECT_EQ(cap.count("belongs to another user"), 1);
    }
}

TEST(DataDirLockTest, OneHolderAtATime) {
    const TempDir tmp("lock");
    const auto& dir = tmp.path();
    std::string why;
    auto first = app::DataDirLock::acquire(dir, &why);
    ASSERT_TRUE(first) << why;
    // A second open of the file is a second holder, as another process would be.
    EXPECT_FALSE(app::DataDirLock::acquire(dir, &why));
    EXPECT_EQ(why, "another yoink is running on " + dir.string() + " (pid " + std::to_string(getpid()) + ")");
    first.reset();
    // The returned lock is dropped at the end of this statement, so the refusal further down comes
    // from the link and not from a lock still held.
    EXPECT_TRUE(app::DataDirLock::acquire(dir, &why));
    // A planted link is not followed.
    std::filesystem::remove(dir / "yoink.lock");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "yoink.lock");
    EXPECT_FALSE(app::DataDirLock::acquire(dir, &why));
    // Opening through the link with creation allowed would have made this file.
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

TEST(ApplicationTest, LanguageOfTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // For Chinese the region decides the script, while the encoding and the @ suffix make no
    // difference.
    for (auto [locale, language] : {Case{"zh_CN.UTF-8", "Chinese"}, Case{"zh_TW", "Chinese (traditional)"},
                                    Case{"zh_HK.UTF-8", "Chinese (traditional)"}, Case{"el_GR", "Greek"},
                                    Case{"he_IL", "Hebrew"}, Case{"en_GB.UTF-8", "English"}, Case{"C", "English"},
                                    Case{"", "English"}, Case{"fr_FR@euro", "French"}, Case{"xx_YY", "Unknown"}})
        EXPECT_EQ(app::languageOfLocale(locale), language) << locale;
    app::setSystemLanguage("Chinese");
    EXPECT_EQ(app::systemLanguage(), "Chinese");
}

}  // namespace
}  // namespace yoink::test
