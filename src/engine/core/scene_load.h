#pragma once
// A background scene load. progress() stays below 0.9 while the scene is being built, is 0.9
// once it is ready, and 1 when it has replaced the current scene, which happens only while
// allowSceneActivation is true (checked at the end of each frame).
#include <memory>
#include <string>
#include <vector>

namespace yoink {

class SceneObject;

class SceneLoad {
public:
    explicit SceneLoad(std::string scene);
    ~SceneLoad();

    bool allowSceneActivation = true;

    const std::string& sceneName() const { return scene_; }
    float progress() const { return state_ == State::Queued ? 0.0f : state_ == State::Ready ? 0.9f : 1.0f; }
    bool isDone() const { return state_ == State::Done || state_ == State::Failed; }
    bool failed() const { return state_ == State::Failed; }

private:
    friend class World;
    enum class State { Queued, Ready, Done, Failed };
    State state_ = State::Queued;
    std::string scene_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace yoink
