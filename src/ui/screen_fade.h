#pragma once
// Fades of full-screen overlays (the transition, the scene's fade-in).
#include "engine/core/component.h"

namespace yoink {

// Fades the Image on its object from `from` to `to` alpha in `duration` real seconds when
// enabled; deactivates the object at the end when `deactivateAtEnd`.
class ScreenFade : public Component {
    YOINK_COMPONENT(ScreenFade)
public:
    float from = 0, to = 1;
    float duration = 0.4f;
    float delay = 0;
    bool deactivateAtEnd = false;
    void fields(FieldList& f) override {
        f("from", from);
        f("to", to);
        f("duration", duration);
        f("delay", delay);
        f("deactivateAtEnd", deactivateAtEnd);
    }

protected:
    void onEnable() override;
};

}  // namespace yoink
