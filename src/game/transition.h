#pragma once
// The overlay shown before a scene change. It hides the screen-space UI while it lives.
#include "engine/core/component.h"

namespace yoink {

class Transition : public Component {
    YOINK_COMPONENT(Transition)
public:
    float duration = 1;       // seconds callers wait before loading the next scene
    Ref<SceneObject> canvas;  // the UI it hides; found by name ("Canvas") when unset

    void fields(FieldList& f) override {
        f("duration", duration);
        f("canvas", canvas);
    }

protected:
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace yoink
