#pragma once
// The main scene's own components: the level assembly and the touch dispatch to world-space
// buttons, the state activators that show each state's screens, the back key, and small glue.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "game/game_state.h"

namespace yoink {

class Camera;
class GravityGunPointer;
class Player;
class Light;
class StartUI;

class MainScene : public Component {
    YOINK_COMPONENT(MainScene)
public:
    Ref<SceneObject> waterTemplate;
    Ref<Camera> UICamera;
    Ref<GravityGunPointer> playerGravityPointer;
    Ref<SceneObject> debugInfo;
    Ref<SceneObject> debugInfoTemplate;  // made when the overlay is on and no debugInfo is set
    Ref<Transform> cameraRig;
    Ref<Player> player;
    Vec3 touchPosWorld{0, 0, 0};
    Ref<Light> MainLight, BounceLight;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;
    void activateUI();

    // The template index the level loop plays for `levelIndex` over a list of `count` levels
    // (past the end it cycles without the first three), and whether that pass uses the
    // alternate background colours.
    static int templateIndex(int levelIndex, int count);
    static bool alternatePass(int levelIndex, int count);

protected:
    void onBegin() override;
    void onFrame() override;

private:
    void onState();
};

class StateActivator : public Component {
    YOINK_COMPONENT(StateActivator)
public:
    GameState state = GameState::Start;
    std::vector<Ref<SceneObject>> toActivate;
    std::vector<Ref<SceneObject>> toInstantiate;
    bool destroyInstances = true;

    void fields(FieldList& f) override;
    void updateState();

protected:
    void onBegin() override;

private:
    std::vector<Ref<SceneObject>> activeInstances;
    bool haveInstances = false;
};

class UIManager : public Component {
    YOINK_COMPONENT(UIManager)
public:
    Ref<SceneObject> exitPanel;
    Ref<StartUI> startUI;
    void fields(FieldList& f) override;

protected:
    void onFrame() override;
};

class MainUI : public Component {
    YOINK_COMPONENT(MainUI)
protected:
    void onBegin() override;
};

// The back key quits.
class Quit : public Component {
    YOINK_COMPONENT(Quit)
protected:
    void onFrame() override;
};

class LoadingUI : public Component {
    YOINK_COMPONENT(LoadingUI)
};

class change : public Component {
    YOINK_COMPONENT(change)
};

}  // namespace yoink
