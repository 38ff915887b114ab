// Scene catalogue and loading.
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace yoink {

Scene::~Scene() = default;
SceneLoad::~SceneLoad() = default;
SceneLoad::SceneLoad(std::string scene) : scene_(std::move(scene)) {}
Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// A scene's build index is its position in catalog_. Adding a name that is already there swaps the
// builder and keeps the index; a new name goes to the end.
void World::addScene(std::string name, SceneBuilder builder) {
    for (auto& e : catalog_)
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    catalog_.push_back({std::move(name), std::move(builder)});
}

int World::sceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < catalog_.size(); ++i)
        if (catalog_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string World::sceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    return catalog_[static_cast<std::size_t>(buildIndex)].name;
}

// The returned load is Failed at once when the name is unknown; otherwise it waits in loads_ for
// applySceneLoads. Caller and queue share one object, so the caller can follow its state or hold
// it back with allowSceneActivation.
std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>(std::string(name));
    load->buildIndex_ = sceneIndex(name);
    if (load->buildIndex_ < 0) {
        log::errorf("Scene '{}' is not in the scene list", name);
        load->state_ = SceneLoad::State::Failed;
        return load;
    }
    loads_.push_back(load);
    return load;
}

void World::loadScene(std::string_view name) { loadSceneAsync(name); }

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::errorf("Scene with build index {} is not in the scene list", buildIndex);
        return;
    }
    loadSceneAsync(catalog_[static_cast<std::size_t>(buildIndex)].name);
}

bool World::loadSceneNow(std::string_view name) {
    auto load = loadSceneAsync(name);
    if (load->failed()) return false;
    // Taken out of the queue first, so that applySceneLoads does not handle the same load again.
    std::erase(loads_, load);
    if (!buildScene(*load)) return false;
    activateScene(*load);
    return true;
}

bool World::buildScene(SceneLoad& load) {
    // The index must be one that sceneIndex found: a load whose lookup failed is not queued, and
    // loadSceneNow returns before it gets here.
    const auto& entry = catalog_[static_cast<std::size_t>(load.buildIndex_)];
    if (!entry.builder || !entry.builder(*this, load.roots_)) {
        log::errorf("Scene '{}' could not be built", load.scene_);
        load.roots_.clear();
        load.state_ = SceneLoad::State::Failed;
        return false;
    }
    load.state_ = SceneLoad::State::Ready;
    return true;
}

void World::activateScene(SceneLoad& load) {
    // The old scene goes first, hooks and all; survivors stay.
    while (!current_->roots_.empty()) destroyNow(*current_->roots_.back());
    compactHooks();
    current_ = std::make_unique<Scene>(load.scene_, load.buildIndex_);
    // Roots are linked in one pass and activated in a second, so the first root to activate
    // already finds the others in the scene. Activation can destroy a root further on, hence the
    // alive check.
    std::vector<SceneObject*> placed;
    for (auto& root : load.roots_) placed.push_back(&link(std::move(root), nullptr));
    load.roots_.clear();
    for (SceneObject* root : placed)
        if (root->alive()) activateTree(*root);
    load.state_ = SceneLoad::State::Done;
}

void World::applySceneLoads() {
    // Builds what was asked for this frame; activates what is ready and allowed, in order.
    std::vector<std::shared_ptr<SceneLoad>> loads = loads_;
    // The loop runs over a copy because activating a scene may ask for another load, which grows
    // loads_. Such a load is built on the next call.
    for (auto& load : loads) {
        if (load->state_ == SceneLoad::State::Queued) buildScene(*load);
        if (load->state_ == SceneLoad::State::Ready && load->allowSceneActivation) activateScene(*load);
    }
    std::erase_if(loads_, [](const std::shared_ptr<SceneLoad>& l) { return l->isDone(); });
}

}  // namespace yoink
