#pragma once
// Scenes: a named list of root objects. The world keeps the current scene and the scene of
// objects that survive scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace yoink {

class SceneObject;
class World;

// Builds a scene's root objects, detached (no hooks run). False on failure, after logging why.
using SceneBuilder = std::function<bool(World&, std::vector<std::unique_ptr<SceneObject>>& roots)>;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

private:
    friend class World;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace yoink
