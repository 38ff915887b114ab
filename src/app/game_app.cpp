#include "app/game_app.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/pointer_press.h"
#include "app/register.h"
#include "enemies/enemy_check.h"
#include "engine/anim/animator.h"
#include "engine/app/paths.h"
#include "engine/app/settings.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/data_folder.h"
#include "engine/data/tags_and_layers.h"
#include "engine/fx/feedbacks.h"
#include "engine/physics/physics.h"
#include "engine/physics2d/collider2d.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/register.h"
#include "engine/tween/path_tween.h"
#include "engine/ui/register.h"
#include "level/level_check.h"
#include "platform/analytics/game_analytics.h"
#include "platform/attribution/attribution.h"
#include "platform/crash/crash_reporter.h"
#include "platform/events/event_store.h"
#include "platform/haptics/haptics.h"
#include "platform/publisher/house_ads.h"
#include "platform/services.h"
#include "services/sound_clips.h"

#include "locale/locale_manager.h"
#include "locale/locale_source.h"

namespace yoink {

void registerEngineAndGameComponents(ComponentRegistry& registry) {
    // Each module registers its own types; a name registered twice stops the program.
    registerPhysicsComponents(registry);
    registerPhysics2dComponents(registry);
    registerRenderComponents(registry);
    registerAudioComponents(registry);
    registerUiComponents(registry);
    registerTweenComponents(registry);
    registerAnimComponents(registry);
    registerFxComponents(registry);
    registerGameComponents(registry);
}

GameApp::GameApp(GameOptions options) : options_(std::move(options)), world_(std::make_unique<World>()) {
    std::vector<StartStep> rest;
    begin(rest);
    for (auto& step : rest) step();
}

GameApp::GameApp(GameOptions options, std::vector<StartStep>& rest)
    : options_(std::move(options)), world_(std::make_unique<World>()) {
    begin(rest);
}

void GameApp::begin(std::vector<StartStep>& rest) {
    if (options_.assets.empty()) options_.assets = app::assetsDir();
    world_->random().seed(options_.seed);
    // A desktop plays the touch game with the mouse: the primary button is also the first finger.
    world_->input().simulateTouchesWithMouse = true;
    registerEngineAndGameComponents(registry_);
    if (options_.registerMore) options_.registerMore(registry_);
    loader_ = std::make_unique<DataLoader>(*world_, registry_);
    // Each store's open is a piece of its own: SQLite reads and checks its schema there.
    rest = {[this] {
                openPrefs();
                return true;
            },
            [this] {
                openEvents();
                return true;
            },
            [this] {
                installServices();
                PhysicsWorld::of(*world_);
                world_->addSubsystem<PointerPressDispatch>();
                return true;
            },
            [this] {
                if (options_.audio && options_.audioDevice) AudioSystem::install(*world_, options_.audioDevice());
                else AudioSystem::install(*world_, options_.audio ? AudioOutput::Device : AudioOutput::None);
                return true;
            }};
}

GameApp::~GameApp() {
    // The world goes first: its components may still talk to the services.
    world_.reset();
    platform::services() = {};
}

void GameApp::openPrefs() {
    auto paths = app::Paths::resolve(options_.dataDir);
    paths.create();
    prefs_ = PrefStore::open(paths.data / "prefs.db");
}

void GameApp::openEvents() {
    events_ = platform::EventStore::open(app::Paths::resolve(options_.dataDir).state / "events.db");
}

void GameApp::installServices() {
    auto paths = app::Paths::resolve(options_.dataDir);
    analytics_ = std::make_unique<platform::DesktopGameAnalytics>(*events_);
    attribution_ = std::make_unique<platform::DesktopAttribution>(*events_);
    // Without a sound device nobody is there to watch a video either (tests, bots, --headless);
    // ads.headless says otherwise when it is set.
    auto ads = std::make_unique<platform::HouseAds>(
        *events_, platform::HouseAdsConfig::fromSettings(options_.settings, !options_.audio));
    ads->attach(*world_);
    // The ads speak the player's language: their words are ids of the game's locale table.
    ads->setTexts([](std::string_view id) {
        const LocaleManager* locale = currentLocaleManager();
        return locale ? locale->getText(id) : std::string();
    });
    houseAds_ = ads.get();
    publisher_ = std::move(ads);
    haptics_ = std::make_unique<platform::DesktopHaptics>();
    // Installed only when started (the boot scene, or main for a run that does not boot).
    crash_ = std::make_unique<platform::DesktopCrashReporter>(paths.state, events_.get());
    auto& s = platform::services();
    s.prefs = prefs_.get();
    s.events = events_.get();
    s.analytics = analytics_.get();
    s.attribution = attribution_.get();
    s.publisher = publisher_.get();
    s.haptics = haptics_.get();
    s.settings = &options_.settings;
    s.crash = crash_.get();
}

namespace {
// The files of a data folder; what is listed there but cannot be read is logged.
std::vector<std::filesystem::path> dataFiles(const std::filesystem::path& dir, std::string_view extension, bool& ok) {
    DataFolder folder = listDataFolder(dir, extension, false);
    for (const std::string& e : folder.errors) log::error(e);
    ok &= folder.errors.empty();
    return std::move(folder.files);
}

std::vector<std::string> sceneOrder(const std::filesystem::path& dir, bool& ok) {
    std::vector<std::string> names;
    for (const auto& file : dataFiles(dir, ".json", ok))
        if (file.stem() != "order") names.push_back(file.stem().string());
    std::sort(names.begin(), names.end());
    std::ifstream in(dir / "order.json");
    if (!in) return names;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_array()) {
        log::error((dir / "order.json").string() + ": expected a list of scene names");
        return names;
    }
    std::vector<std::string> ordered;
    for (auto& n : j)
        if (n.is_string()) ordered.push_back(n.get<std::string>());
    for (auto& n : names)
        if (std::find(ordered.begin(), ordered.end(), n) == ordered.end()) ordered.push_back(n);
    return ordered;
}
}  // namespace

bool GameApp::loadData() {
    bool ok = true;
    for (auto& step : loadDataSteps()) ok &= step();
    return ok;
}

std::vector<StartStep> GameApp::loadDataSteps() {
    const std::filesystem::path a = options_.assets;
    std::vector<StartStep> steps{// The game's tags and layers first: every template and scene names them.
                                 [a] { return declareTagsAndLayersFile(a / "project.json").empty(); },
                                 [this, a] { return loader_->declareAssets(a / "records"); },
                                 // Text assets: every file under texts/ by its stem, plus the locale table as "locale".
                                 [this, a] {
                                     auto addText = [&](const std::string& name, const std::filesystem::path& file) {
                                         std::string text;
                                         if (readDataFile(file, text))
                                             world_->assets().add(name, std::make_shared<TextAsset>(TextAsset{text}));
                                     };
                                     bool ok = true;
                                     addText("locale", a / "locale.json");
                                     for (const auto& file : dataFiles(a / "texts", "", ok))
                                         addText(file.stem().string(), file);
                                     return ok;
                                 },
                                 // The sounds are made by code, not read: the sound manager's data names them. Their
                                 // samples are made only when they can be heard.
                                 [this] {
                                     addGameClips(world_->assets());
                                     if (AudioSystem::of(*world_).audible() && !clipMaker_.active())
                                         clipMaker_ = makeGameClipsAhead();
                                     return true;
                                 }};
    // A template at a time (there are about a hundred).
    for (auto& step : loader_->loadTemplatesSteps(a / "templates")) steps.push_back(std::move(step));
    steps.insert(steps.end(),
                 {
                     [this] { return loader_->fillAssets(); },
                     [this, a] {
                         platform::Promotions promotions;
                         bool ok = platform::loadPromotionsFile(a / "promotions.json", promotions).empty();
                         houseAds_->setPromotions(std::move(promotions));
                         return ok;
                     },
                     // Enemy templates whose ragdoll limbs lack bodies would fail only at a death; say so now.
                     [this] { return checkEnemyTemplates(*world_).empty(); },
                     [this] { return checkLevelTemplates(*world_).empty(); },
                     [this, a] {
                         bool ok = true;
                         for (const std::string& name : sceneOrder(a / "scenes", ok))
                             world_->addScene(name, loader_->sceneBuilder(a / "scenes" / (name + ".json")));
                         return ok;
                     },
                 });
    return steps;
}

bool GameApp::start(const std::string& firstScene) {
    if (world_->sceneCount() == 0) {
        log::error("no scenes under " + (options_.assets / "scenes").string());
        return false;
    }
    std::string name = firstScene.empty() ? world_->sceneName(0) : firstScene;
    return world_->loadSceneNow(name);
}

}  // namespace yoink
