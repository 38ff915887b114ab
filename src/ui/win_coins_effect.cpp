/*
 * Scatters copies of coinTemplate around a start point and flies them to one shared target.
 * showCoins takes the target once per burst, then leaves each coin to its own tweens, the last of
 * which destroys it. Without a template nothing happens.
 */
#include "ui/win_coins_effect.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_shortcuts.h"
#include "game/ui_camera.h"

namespace yoink {

void WinCoinsEffect::fields(FieldList& f) {
    f("isUI", isUI);
    f("coinTemplate", coinTemplate);
    f("coins", coins);
    f("spread", spread);
}

void WinCoinsEffect::operations(OperationList& ops) {
    ops("showCoins", [this] { showCoins(); });
}

Vec3 WinCoinsEffect::targetPoint() const {
    if (Camera* cam = uiCamera(world())) {
        Vec2 screen = Screen::of(world()).size();
        // On a 1280x720 screen this is pixel (1250, 620), 10 units from the camera.
        return cam->screenToWorldPoint({screen.x - 30, screen.y - 100, 10});
    }
    return {3, 6.8f, transform().position().z};
}

void WinCoinsEffect::showCoins() {
    if (!coinTemplate) return;
    const Vec3 target = targetPoint();
    // Seeded by the frame: bursts differ from one another, and a run still repeats.
    Random rng(static_cast<std::uint64_t>(world().time().frameCount()));
    for (int i = 0; i < coins; ++i) {
        Vec3 start = isUI ? Vec3{0, -1, 0} : transform().position();
        start.x += rng.range(-spread, spread);
        start.y += rng.range(-spread, spread);
        SceneObject& coin = world().instantiate(*coinTemplate, start, rng.rotation());
        Transform& t = coin.transform();
        const Vec3 size = t.localScale();
        const float d = rng.range(0.01f, 0.35f);
        t.setLocalScale(Vec3(0.01f));
        tween::move(t, target, 0.5f + rng.range(0.0f, 0.5f)).delay(d).onComplete([&t] {
            t.world().destroy(t.object());
        });
        // Growth is timed to end as the flight starts: d = 0.3 grows from 0.1 to 0.3 s. Below d =
        // 0.2 it starts at once and overlaps the flight.
        tween::scale(t, size, 0.2f).delay(std::max(0.0f, d - 0.2f));
    }
}

}  // namespace yoink
