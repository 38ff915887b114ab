/*
 * Builds a GameApp on a temporary data directory named after the process and test, and lends its
 * world to ScreenDriver. SetUp stops at construction, so a test calls loadData() itself before it
 * relies on game data, and start() if it wants to play. TearDown prints the captured log on
 * failure, then removes app and directory.
 */
#pragma once
// The whole game from the shipped assets, headless, in a fresh profile. With YOINK_SHOTS=DIR set,
// it also renders and `shot()` saves screenshots there (for a look by eye).
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "screen_driver.h"

namespace yoink::test {

class ShippedGameTest : public ::testing::Test, public ScreenDriver {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("yoink-shipped-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    log::Capture logs;
    std::unique_ptr<GameApp> app;
    RenderSystem* renderer = nullptr;
    std::string shotsDir;

    void SetUp() override {
        log::setStderr(false);
        app = std::make_unique<GameApp>(GameOptions{.dataDir = dir});
        if (const char* s = std::getenv("YOINK_SHOTS"); s && *s) {
            shotsDir = s;
            std::filesystem::create_directories(shotsDir);
            // Added only when screenshots are wanted; otherwise renderer stays null and shot()
            // does nothing.
            renderer = addHeadlessRenderer(world(), 1280, 720);
        }
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& l : logs.lines()) std::printf("  log: %s\n", l.text.c_str());
        // Destroyed before its data directory is deleted from under it.
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    World& world() override { return app->world(); }
    void shot(const std::string& name) {
        if (renderer) renderer->saveScreenshot(world(), shotsDir + "/" + name + ".png");
    }
};

}  // namespace yoink::test
