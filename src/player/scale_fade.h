#pragma once
// A one-shot puff for effects (the explosion's fireball): the object grows from startScale to
// endScale times its scale at begin, easing out, while every renderer on it and below fades
// out over the later part of `duration`. Leaves its object at full size and fully clear; the
// object's lifetime is someone else's (AutoDestroy).
#include <vector>

#include "engine/core/component.h"

namespace yoink {

class Renderer;

class ScaleFade : public Component {
    YOINK_COMPONENT(ScaleFade)
public:
    float duration = 0.6f;  // game seconds
    float startScale = 0.2f;
    float endScale = 1;
    float fadeFrom = 0.3f;  // fraction of duration after which the fade starts

    void fields(FieldList& f) override {
        f("duration", duration);
        f("startScale", startScale);
        f("endScale", endScale);
        f("fadeFrom", fadeFrom);
    }

    // 0 at begin, 1 once duration has passed.
    float progress() const;

protected:
    void onBegin() override;
    void onFrame() override;

private:
    void show(float t);

    struct Faded {
        Ref<Renderer> renderer;
        float alpha = 1;
    };
    std::vector<Faded> renderers;
    Vec3 restScale{1, 1, 1};
    float startTime = 0;
};

}  // namespace yoink
