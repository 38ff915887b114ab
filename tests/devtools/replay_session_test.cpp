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

TEST(ReplaySessionTest, ARecordedBotSessionReplaysToTheSameLevelsAndHashes) {
    log::setStderr(false);
    const test::TempDir dir("replay");
    const std::string file = (dir / "session.json").string();
    AutoplayReport recorded = inFreshGame([&](World& w) {
        auto recorder = startRecording(w, file);
        EXPECT_NE(recorder, nullptr);
        AutoplayReport r = runAutoplay(w, AutoplayOptions{.levels = 3});
        recorder->close(true);
        w.input().setTap(nullptr);
        return r;
    });
    RecordingFile rec = readRecording(file);
    ASSERT_TRUE(rec.ok()) << rec.error;
    AutoplayReport replayed = inFreshGame([&](World& w) {
        auto playback = startPlayback(w, rec.records);
        EXPECT_NE(playback, nullptr);
        return runReplay(w, *playback, AutoplayOptions{});
    });

    ASSERT_EQ(recorded.levels.size(), 3u);
    EXPECT_EQ(recorded.won, 3);
    ASSERT_EQ(replayed.levels.size(), recorded.levels.size());
    for (std::size_t i = 0; i < recorded.levels.size(); ++i) {
        EXPECT_EQ(replayed.levels[i].won, recorded.levels[i].won) << "level " << i + 1;
        EXPECT_EQ(replayed.levels[i].kills, recorded.levels[i].kills) << "level " << i + 1;
        EXPECT_EQ(replayed.levels[i].seconds, recorded.levels[i].seconds) << "level " << i + 1;
    }
    EXPECT_EQ(replayed.hashes, recorded.hashes);
    EXPECT_EQ(replayed.stateHash, recorded.stateHash);
}

}  // namespace
}  // namespace yoink
