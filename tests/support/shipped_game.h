#pragma once
// The whole game from the shipped assets, headless, on a fresh profile of its own, played as a
// player's mouse would (ScreenDriver). What a test needs different goes in ShippedGameOptions.
// With YOINK_SHOTS=DIR set, frames are drawn and `shot()` saves screenshots there (for a look by
// eye).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "platform/services.h"
#include "screen_driver.h"
#include "temp_dir.h"

namespace yoink {
class RenderSystem;
}

namespace yoink::test {

struct ShippedGameOptions {
    std::uint64_t seed = GameOptions{}.seed;
    std::string language;  // the device's language ("" keeps it); the test's end restores it
    app::Settings settings;
    int width = Screen::kDefaultWidth, height = Screen::kDefaultHeight;
    bool draw = false;            // frames drawn even without YOINK_SHOTS (when headless GL is there)
    platform::Services services;  // those set replace the app's own: the test's recording doubles
    std::string shotPrefix;       // before each screenshot's name
};

// Keys written into the store before the first scene: a returning player.
using SavedKeys = std::vector<std::pair<std::string, int>>;

class ShippedGame : public ::testing::Test, public ScreenDriver {
private:
    std::optional<TempDir> profile_;  // outlives the app, which holds files in it

protected:
    log::Capture logs;
    std::unique_ptr<GameApp> app;
    RenderSystem* renderer = nullptr;  // null when frames are not drawn

    void SetUp() override { open(); }
    void TearDown() override;
    World& world() override { return app->world(); }

    // A new game on a fresh profile, its data not loaded yet; the game before, if any, is closed
    // and its profile removed first (one game at a time: it owns the process's services).
    void open(ShippedGameOptions options = {});
    // Loads the data, writes `saved` and starts `scene` ("": the first, Boot).
    void play(const std::string& scene = "", const SavedKeys& saved = {});
    void shot(const std::string& name);

private:
    std::string deviceLanguage_ = app::systemLanguage();
    std::string shotsDir_;
    std::string shotPrefix_;
};

}  // namespace yoink::test
