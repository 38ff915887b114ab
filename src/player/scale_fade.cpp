/*
 * Records scale, start time and each renderer's alpha at begin, then recomputes size and alpha
 * from these every frame, so errors do not build up.
 */
#include "player/scale_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace yoink {

float ScaleFade::progress() const {
    // Avoids dividing by zero; the effect is finished at once.
    if (duration <= 0) return 1;
    return std::clamp((world().time().time() - startTime) / duration, 0.0f, 1.0f);
}

void ScaleFade::onBegin() {
    restScale = transform().localScale();
    startTime = world().time().time();
    for (Renderer* r : object().getComponentsInChildren<Renderer>(true))
        renderers.push_back({Ref<Renderer>(*r), r->color().a});
    show(0);
}

void ScaleFade::onFrame() { show(progress()); }

void ScaleFade::show(float t) {
    // Halfway, grow is 1 - 0.125 = 0.875, so the default scale is 0.2 + 0.8 * 0.875 = 0.9.
    const float grow = 1 - std::pow(1 - t, 3.0f);  // fast at first, settling at the end
    transform().setLocalScale(restScale * (startScale + (endScale - startScale) * grow));
    // With fadeFrom 0.3, t = 0.65 gives 0.5. At 1 or more, everything vanishes at the end.
    const float fade = fadeFrom < 1 ? std::clamp((t - fadeFrom) / (1 - fadeFrom), 0.0f, 1.0f) : (t >= 1 ? 1.0f : 0.0f);
    for (Faded& f : renderers)
        if (Renderer* r = f.renderer.get()) {
            Color c = r->color();
            c.a = f.alpha * (1 - fade);
            r->setColor(c);
        }
}

}  // namespace yoink
