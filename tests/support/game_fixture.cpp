/*
 * Builds a game world for a test, with the process-wide services table pointing at objects the
 * fixture owns, and offers helpers that make levels, a manager and a player. Levels start as
 * templates: levelGroup feeds them to the manager's LevelLoop, while playLevel copies a new one
 * into the world. The mouse helpers change the input and then run a frame, so the game has seen
 * the change when they return.
 */
#include "game_fixture.h"

#include "engine/core/scene_object.h"

namespace yoink::test {

namespace {
// Shared by every test in the process and not reset, so playLevel's template names (Play1, Play2,
// ...) do not repeat.
int g_counter = 0;
}

GameTest::GameTest() {
    prefs = PrefStore::open(dir / "prefs.db");
    auto& s = platform::services();
    s.prefs = prefs.get();
    s.events = events.get();
    s.analytics = &analytics;
    s.attribution = &attribution;
    s.publisher = &publisher;
    s.haptics = &haptics;
    // These builders stand in for real scenes: each logs its name in loads and makes one marker
    // root, such as "MainMarker".
    for (const char* name : {"Main", "Shop", "DebugMenu"})
        world.addScene(name, [this, name](World&, std::vector<std::unique_ptr<SceneObject>>& roots) {
            loads.push_back(name);
            roots.push_back(std::make_unique<SceneObject>(std::string(name) + "Marker"));
            return true;
        });
}

GameTest::~GameTest() {
    // The table holds raw pointers into this fixture, so it is emptied before the store and the
    // doubles go. The world, a base class member, is destroyed after them.
    platform::services() = {};
    prefs.reset();
}

void GameTest::reopenPrefs() {
    prefs = PrefStore::open(dir / "prefs.db");
    // The assignment above destroyed the old store, so the table needs the new address.
    platform::services().prefs = prefs.get();
}

SceneObject& GameTest::levelTemplate(const std::string& name, int enemies, std::vector<int> spawners, int inactive) {
    auto root = std::make_unique<SceneObject>(name);
    root->addComponent<Level>();
    // With 2 enemies and 1 inactive, Enemy0 and Enemy1 stay active and Enemy2 is switched off.
    for (int i = 0; i < enemies + inactive; ++i) {
        auto& e = root->addChild(std::make_unique<SceneObject>("Enemy" + std::to_string(i)));
        e.addComponent<Enemy>();
        if (i >= enemies) e.setActive(false);
    }
    for (int c : spawners) {
        auto& s = root->addChild(std::make_unique<SceneObject>("Spawner"));
        s.addComponent<EnemySpawner>().count = c;
    }
    return world.addTemplate(name, std::move(root));
}

AssetRef<LevelGroup> GameTest::levelGroup(int n) {
    auto group = std::make_shared<LevelGroup>();
    for (int i = 0; i < n; ++i)
        group->levels.emplace_back(levelTemplate("Level" + std::to_string(i + 1), 1).getComponent<Level>());
    world.assets().add("GroupA", group);
    return world.assets().find<LevelGroup>("GroupA");
}

GameManager& GameTest::makeManager(const std::function<void(GameManager&)>& configure) {
    auto obj = std::make_unique<SceneObject>("GameManager");
    auto& gm = obj->addComponent<GameManager>();
    obj->addComponent<LevelLoop>().LevelGroupA = levelGroup(10);
    // Must come before place(), which runs the creation hooks. The reference gm outlives the move,
    // since only the owning pointer changes hands.
    if (configure) configure(gm);
    world.place(std::move(obj));
    return gm;
}

Level& GameTest::playLevel(GameManager& gm, int enemies) {
    Level& level =
        world.instantiate(*levelTemplate("Play" + std::to_string(++g_counter), enemies).getComponent<Level>());
    gm.level = Ref<Level>(level);
    return level;
}

Player& GameTest::makePlayer(GameManager& gm) {
    Player& p = world.createObject("Player").addComponent<Player>();
    gm.player = Ref<Player>(p);
    return p;
}

void GameTest::pressAt(Vec2 pixel) {
    world.input().moveMouse(pixel);
    world.input().mouseDown(0);
    frame();
}

void GameTest::release() {
    world.input().mouseUp(0);
    frame();
}

void GameTest::killAll(Level& level) {
    for (Enemy* e : level.object().getComponentsInChildren<Enemy>()) e->die();
}

std::vector<std::string> GameTest::publisherStats() const {
    std::vector<std::string> out;
    for (auto& c : publisher.calls)
        if (c.starts_with("StartLevel") || c.starts_with("FinishLevel") || c.starts_with("FailLevel")) out.push_back(c);
    return out;
}

}  // namespace yoink::test
