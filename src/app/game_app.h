#pragma once
// Puts a game together: the world with every component type registered, the services a
// player's run talks to, and the game's data (templates, records, texts, scenes) from assets/
// with the sounds it synthesizes.
// main() and the bots use it; tests that need the whole game use it too.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/settings.h"
#include "engine/audio/audio_clip.h"
#include "engine/data/component_registry.h"
#include "engine/data/loader.h"

namespace yoink {

class World;
class PrefStore;
class AudioBackend;
namespace platform {
class EventStore;
class GameAnalytics;
class AttributionClient;
class PublisherSdk;
class HouseAds;
class Haptics;
class CrashReporter;
}  // namespace platform

struct GameOptions {
    std::filesystem::path assets;   // empty: app::assetsDir()
    std::filesystem::path dataDir;  // empty: the XDG folders
    std::uint64_t seed = 1;
    bool audio = false;  // open the sound device (a player's windowed run)
    // The sound device for `audio`; empty: SDL_mixer's default device, opened at once.
    std::function<std::unique_ptr<AudioBackend>()> audioDevice;
    app::Settings settings;  // the file and --set; the services read theirs from it
    // Types of the layers above the game (the developer tools), registered after the game's.
    std::function<void(ComponentRegistry&)> registerMore;
};

// Every type a GameApp's registry holds before GameOptions::registerMore: the engine modules'
// own, then the game's. The asset formatter reads their defaults from the same list.
void registerEngineAndGameComponents(ComponentRegistry& registry);

// One piece of the start; false when it had an error that loadData() reports.
using StartStep = std::function<bool()>;

class GameApp {
public:
    explicit GameApp(GameOptions options);
    // The same construction with its slow part (the stores, the physics, the sound device) left
    // in `rest`, to be run in order before anything else: for a host that must give control
    // back between the pieces (a browser paints and takes input between its tasks).
    GameApp(GameOptions options, std::vector<StartStep>& rest);
    ~GameApp();

    World& world() { return *world_; }
    DataLoader& loader() { return *loader_; }
    const ComponentRegistry& registry() const { return registry_; }

    // Declares the game's tags and layers (assets/project.json) and the ads' promotions
    // (assets/promotions.json), registers the scenes found in assets/scenes (build index by the order in
    // assets/scenes/order.json when present, else by name), loads every template, record and
    // text and adds the game's clips (made ahead on a worker when audio reaches a device, else never). False when any
    // data file had an error (the game still runs what loaded).
    bool loadData();
    // loadData() in the pieces it runs in turn.
    std::vector<StartStep> loadDataSteps();
    // Loads the first scene ("Boot" when there is one, else build index 0). False on failure.
    bool start(const std::string& firstScene = "");

private:
    void begin(std::vector<StartStep>& rest);
    void openPrefs();
    void openEvents();
    void installServices();

    GameOptions options_;
    std::unique_ptr<World> world_;
    ComponentRegistry registry_;
    std::unique_ptr<DataLoader> loader_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<platform::EventStore> events_;
    std::unique_ptr<platform::GameAnalytics> analytics_;
    std::unique_ptr<platform::AttributionClient> attribution_;
    std::unique_ptr<platform::PublisherSdk> publisher_;
    platform::HouseAds* houseAds_ = nullptr;  // publisher_, for its promotions
    std::unique_ptr<platform::Haptics> haptics_;
    std::unique_ptr<platform::CrashReporter> crash_;
    ClipMaker clipMaker_;  // makes the game's clips ahead when they can be heard
};

}  // namespace yoink
