/*
 * Opens the full game on a temporary profile, swaps in the services a test supplies, and closes
 * everything afterwards. The order is open, then play, then any input through ScreenDriver. A test
 * may call open again to get a new game with other options.
 */
#include "shipped_game.h"

#include <cstdio>
#include <cstdlib>

#include "engine/prefs/pref_store.h"
#include "engine/render/render_system.h"

namespace yoink::test {

namespace {

// Every service the test gave replaces the app's own.
void install(const platform::Services& given) {
    platform::Services& s = platform::services();
    // A null entry means the test gave nothing, so the app's own service stays.
    auto take = [](auto*& slot, auto* double_) {
        if (double_) slot = double_;
    };
    take(s.prefs, given.prefs);
    take(s.events, given.events);
    take(s.analytics, given.analytics);
    take(s.attribution, given.attribution);
    take(s.publisher, given.publisher);
    take(s.haptics, given.haptics);
    take(s.settings, given.settings);
    take(s.crash, given.crash);
}

}  // namespace

void ShippedGame::open(ShippedGameOptions options) {
    log::setStderr(false);
    // The app holds files in the profile, so it must close before emplace removes the old folder.
    // The renderer pointer is cleared along with the world it drew.
    app.reset();
    renderer = nullptr;
    profile_.emplace("game");
    if (!options.language.empty()) app::setSystemLanguage(options.language);
    app = std::make_unique<GameApp>(
        GameOptions{.dataDir = profile_->path(), .seed = options.seed, .settings = std::move(options.settings)});
    // Comes after the app is built, so that the test's doubles replace the services the app set
    // up.
    install(options.services);
    shotPrefix_ = options.shotPrefix;
    if (const char* s = std::getenv("YOINK_SHOTS"); s && *s) {
        shotsDir_ = s;
        std::filesystem::create_directories(shotsDir_);
    }
    if (options.draw || !shotsDir_.empty()) renderer = addHeadlessRenderer(world(), options.width, options.height);
    // With no renderer to take the size, a size other than the default is set on the screen
    // directly.
    if (!renderer && (options.width != Screen::kDefaultWidth || options.height != Screen::kDefaultHeight))
        Screen::of(world()).setSize(options.width, options.height);
}

void ShippedGame::play(const std::string& scene, const SavedKeys& saved) {
    ASSERT_TRUE(app->loadData());
    // Saved keys go in after the data is loaded but before the scene starts, so the first scene
    // already sees them.
    for (const auto& [key, value] : saved) platform::services().prefs->setInt(key, value);
    ASSERT_TRUE(app->start(scene));
}

void ShippedGame::TearDown() {
    if (HasFailure())
        for (const auto& l : logs.lines()) std::printf("  log: %s\n", l.text.c_str());
    app.reset();
    profile_.reset();
    app::setSystemLanguage(deviceLanguage_);
}

// Does nothing unless frames are drawn and a screenshot folder is set, so tests may call it
// freely.
void ShippedGame::shot(const std::string& name) {
    if (renderer && !shotsDir_.empty())
        renderer->saveScreenshot(world(), shotsDir_ + "/" + shotPrefix_ + name + ".png");
}

}  // namespace yoink::test
