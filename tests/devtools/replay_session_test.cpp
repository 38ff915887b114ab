#include <gtest/gtest.h>

#include "app/game_app.h"
#include "devtools/autoplay_session.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "temp_dir.h"

namespace yoink {
namespace {

// A seeded game in a fresh profile; `session` plays it.
AutoplayReport inFreshGame(const std::function<AutoplayReport(World&)>& session) {
    const test::TempDir dir("replay-session");
    GameApp game({.dataDir = dir.path(), .seed = 5});
    EXPECT_TRUE(game.loadData());
    EXPECT_TRUE(game.start());
    Screen::of(game.world()).setSize(1280, 720);
    return session(game.world());
}

// The bot plays a fresh game with `options` while `file` records it.
AutoplayReport recordedBot(const std::string& file, const AutoplayOptions& options) {
    return inFreshGame([&](World& w) {
        auto recorder = startRecording(w, file);
        EXPECT_NE(recorder, nullptr);
        AutoplayReport r = runAutoplay(w, options);
        recorder->close(true);
        w.input().setTap(nullptr);
        return r;
    });
}

// `file` replayed in a fresh game.
AutoplayReport replayed(const std::string& file) {
    RecordingFile rec = readRecording(file);
    EXPECT_TRUE(rec.ok()) << rec.error;
    return inFreshGame([&](World& w) {
        auto playback = startPlayback(w, rec.records);
        EXPECT_NE(playback, nullptr);
        return playback ? runReplay(w, *playback, AutoplayOptions{}) : AutoplayReport{};
    });
}

TEST(ReplaySessionTest, ARecordedBotSessionReplaysToTheSameLevelsAndHashes) {
    log::setStderr(false);
    const test::TempDir dir("replay");
    const std::string file = (dir / "session.json").string();
    const AutoplayReport recorded = recordedBot(file, AutoplayOptions{.levels = 3});
    const AutoplayReport replay = replayed(file);

    ASSERT_EQ(recorded.levels.size(), 3u);
    EXPECT_EQ(recorded.won, 3);
    ASSERT_EQ(replay.levels.size(), recorded.levels.size());
    for (std::size_t i = 0; i < recorded.levels.size(); ++i) {
        EXPECT_EQ(replay.levels[i].won, recorded.levels[i].won) << "level " << i + 1;
        EXPECT_EQ(replay.levels[i].kills, recorded.levels[i].kills) << "level " << i + 1;
        EXPECT_EQ(replay.levels[i].seconds, recorded.levels[i].seconds) << "level " << i + 1;
    }
    EXPECT_EQ(replay.hashes, recorded.hashes);
    EXPECT_EQ(replay.stateHash, recorded.stateHash);
}

// A recording that ends on a lost level reports that level lost, not nothing: the replay gives
// a level three attempts, the recorded session gave it one.
TEST(ReplaySessionTest, ARecordingThatEndsOnALossReportsTheLostLevel) {
    log::setStderr(false);
    const test::TempDir dir("replay-lost");
    const std::string file = (dir / "lost.json").string();
    const AutoplayReport recorded = recordedBot(file, AutoplayOptions{.levels = 1, .fight = false, .maxAttempts = 1});
    ASSERT_EQ(recorded.lost, 1);
    const AutoplayReport replay = replayed(file);
    ASSERT_EQ(replay.levels.size(), 1u) << reportJson(replay);
    EXPECT_EQ(replay.levels[0].index, 0);
    EXPECT_FALSE(replay.levels[0].won);
    EXPECT_EQ(replay.levels[0].attempts, 1);
    EXPECT_EQ(replay.lost, 1);
    EXPECT_EQ(replay.hashes.size(), 1u);
    EXPECT_EQ(replay.stateHash, recorded.stateHash);
}

}  // namespace
}  // namespace yoink
