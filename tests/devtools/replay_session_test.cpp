/*
 * Records a bot playing three levels to a file, then feeds that file to a second game and expects
 * the same results and state hashes. Both games come from one helper with the same seed, screen
 * size and empty profile, so the input is what links the two runs. The recording has to be closed
 * before it is read back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/game_app.h"
#include "devtools/autoplay_session.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace yoink {
namespace {

// A seeded game in a fresh profile; `session` plays it.
AutoplayReport inFreshGame(const std::string& tag, const std::function<AutoplayReport(World&)>& session) {
    auto dir =
        std::filesystem::temp_directory_path() / ("yoink-replay-session-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    AutoplayReport report;
    {
        // The seed is fixed: with another seed per run, the same input could lead to different
        // levels and hashes.
        GameApp game({.dataDir = dir, .seed = 5});
        EXPECT_TRUE(game.loadData());
        EXPECT_TRUE(game.start());
        Screen::of(game.world()).setSize(1280, 720);
        // The report is copied out before the block ends, because the game dies there and its
        // folder is deleted next.
        report = session(game.world());
    }
    std::filesystem::remove_all(dir);
    return report;
}

TEST(ReplaySessionTest, ARecordedBotSessionReplaysToTheSameLevelsAndHashes) {
    log::setStderr(false);
    const std::string file =
        (std::filesystem::temp_directory_path() / ("yoink-replay-" + std::to_string(::getpid()) + ".json")).string();
    AutoplayReport recorded = inFreshGame("rec", [&](World& w) {
        auto recorder = startRecording(w, file);
        EXPECT_NE(recorder, nullptr);
        AutoplayReport r = runAutoplay(w, AutoplayOptions{.levels = 3});
        recorder->close(true);
        // With the recording closed, the input is left without a tap so that nothing more is sent
        // to the recorder.
        w.input().setTap(nullptr);
        return r;
    });
    RecordingFile rec = readRecording(file);
    ASSERT_TRUE(rec.ok()) << rec.error;
    AutoplayReport replayed = inFreshGame("play", [&](World& w) {
        auto playback = startPlayback(w, rec.records);
        EXPECT_NE(playback, nullptr);
        // The options keep their defaults, so the count of 3 given to the bot is not passed on
        // here.
        return runReplay(w, *playback, AutoplayOptions{});
    });
    std::filesystem::remove(file);

    ASSERT_EQ(recorded.levels.size(), 3u);
    EXPECT_EQ(recorded.won, 3);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(replayed.levels.size(), recorded.levels.size());
    for (std::size_t i = 0; i < recorded.levels.size(); ++i) {
        EXPECT_EQ(replayed.levels[i].won, recorded.levels[i].won) << "level " << i + 1;
        EXPECT_EQ(replayed.levels[i].kills, recorded.levels[i].kills) << "level " << i + 1;
        // Times are compared exactly, with no tolerance: the replay has to take the same steps,
        // not similar ones.
        EXPECT_EQ(replayed.levels[i].seconds, recorded.levels[i].seconds) << "level " << i + 1;
    }
    EXPECT_EQ(replayed.hashes, recorded.hashes);
    EXPECT_EQ(replayed.stateHash, recorded.stateHash);
}

}  // namespace
}  // namespace yoink
