#pragma once
// World-space buttons: pressed through the main scene's touch dispatch on their 2D collider,
// never through the engine's own press hook. A menu makes a radio group of them.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/transform.h"

namespace yoink {

class Camera;
class World;

// A touch that began this frame presses the world-space button under it, seen through
// `uiCamera` (the 2D colliders of the buttons); logs what it hit.
void pressButtonUnderTouch(World& world, Camera& uiCamera);

class SimpleButton : public Component {
    YOINK_COMPONENT(SimpleButton)
public:
    Signal onMouseDown;
    bool selectable = false;
    bool isSelected = false;
    Ref<Transform> selectedState;
    int value = 0;
    std::string valueString;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    virtual void OnTouch();
    void UpdateState();

protected:
    void onBegin() override;
};

class MultiButtonsMenu : public Component {
    YOINK_COMPONENT(MultiButtonsMenu)
public:
    int value = 0;
    std::vector<Ref<SimpleButton>> buttons;
    bool allowUnselect = false;
    std::string valueString;

    void fields(FieldList& f) override;
    virtual void OnSelection(SimpleButton& b);

protected:
    void onBegin() override;
};

}  // namespace yoink
