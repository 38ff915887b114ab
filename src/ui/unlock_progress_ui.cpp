/*
 * Works out how far the player is towards the next hand skin and animates a gauge from the
 * previous level's value to the current one. At begin the level and the sorted skins go through
 * unlockGaugeFor, whose result is copied into the component's fields, and animateIn plays from
 * those. When the gauge fills, the continue button is hidden and showUnlock is scheduled;
 * showUnlock hands the target to a new unlock screen and brings the button back. Without the
 * RVFlow flag or a locked target the gauge hides itself.
 */
#include "ui/unlock_progress_ui.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text.h"
#include "engine/tween/tween_shortcuts.h"
#include "game/game_manager.h"
#include "game/progress.h"
#include "ui/unlock_screen.h"

namespace yoink {

namespace {
constexpr int kLevelsPerLateSkin = 4;

// (L - prev) / (to - prev); a skin on the same level as the one before it is reached at once
// (a zero span would divide by zero).
float fraction(int L, int prev, int to) {
    return to == prev ? 1.0f : static_cast<float>(L - prev) / static_cast<float>(to - prev);
}
}  // namespace

// Expects the skins in ascending unlockLevel, since the last entry is taken as the highest level
// and the first match as the next skin. A null target in the result means there is nothing to
// show.
UnlockGauge unlockGaugeFor(int L, const std::vector<const HandSkin*>& sorted) {
    UnlockGauge g;
    if (sorted.empty()) return g;
    const int last = sorted.back()->unlockLevel;
    if (last < L) {
        std::vector<const HandSkin*> locked;
        for (const HandSkin* s : sorted)
            if (s->locked) locked.push_back(s);
        if (locked.empty()) return g;
        // With the last unlock level at 20 and three skins locked, level 22 picks (2 / 4) % 3 = 0,
        // the first locked skin, and level 24 picks 1, the second. The modulo wraps round the
        // list, which is why an empty one returns above.
        g.target =
            locked[static_cast<std::size_t>(((L - last) / kLevelsPerLateSkin) % static_cast<int>(locked.size()))];
        // Level 22 leaves a remainder of 2 and so 50%, starting from 30%. Level 24 has remainder
        // 0, which stands for a full gauge rather than an empty one.
        if (L % kLevelsPerLateSkin == 0) {
            g.percent = 1;
            g.willUnlock = true;
        } else {
            g.percent = static_cast<float>(L % kLevelsPerLateSkin) * 0.25f;
        }
        g.startPercent = g.percent - 0.2f;
        return g;
    }
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        log::info(fmt::format("skinloop {} level:{}", sorted[i]->id, L));
        // Skins below the current level are passed over whether or not they were won; the caller
        // checks the lock of the one chosen.
        if (sorted[i]->unlockLevel < L) continue;
        g.target = sorted[i];
        g.willUnlock = sorted[i]->unlockLevel == L;
        const int prev = i > 0 ? sorted[i - 1]->unlockLevel : 0, to = sorted[i]->unlockLevel;
        // With skins at levels 3 and 7, level 5 targets the second: it ends at (5 - 3) / 4 = 0.5
        // and starts at 0.25. Level 7 fills the gauge and sets willUnlock.
        g.percent = fraction(L, prev, to);
        // A zero span makes fraction() return 1, so the start is set to 0 here to leave the bar
        // something to travel.
        g.startPercent = to == prev ? 0.0f : fraction(L - 1, prev, to);
        break;
    }
    return g;
}

void UnlockProgressUI::fields(FieldList& f) {
    f("handMesh", handMesh);
    f("sleeveMesh", sleeveMesh);
    f("percentText", percentText);
    f("percentBar", percentBar);
    f("door", door);
    f("doorShadow", doorShadow);
    f("unlockScreenTemplate", unlockScreenTemplate);
    f("continueButtonWinScreen", continueButtonWinScreen);
}

void UnlockProgressUI::operations(OperationList& ops) {
    ops("showUnlock", [this] { showUnlock(); });
}

std::string UnlockProgressUI::percentLabel(float fraction) {
    // nearbyint rounds in the current mode, to nearest with halves to even.
    return fmt::format("{}%", static_cast<int>(std::nearbyint(fraction * 100.0f)));
}

void UnlockProgressUI::hide() {
    willUnlock = false;
    object().setActive(false);
}

void UnlockProgressUI::onBegin() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->RVFlow) {
        hide();
        return;
    }
    int L = gm->levelIndex();
    // Progress counts from the stored start level when there is one: start 10 and level 13 give L
    // = 3. The floor of 0 covers a level below the start.
    if (int s = Progress::unlockStartLevel(); s > 0) L = std::max(L - s, 0);
    std::vector<const HandSkin*> sorted;
    for (auto& s : gm->sortedSkins)
        if (s) sorted.push_back(s.get());
    UnlockGauge g = unlockGaugeFor(L, sorted);
    target = {};
    // The gauge holds a plain pointer; matching it against the list recovers the asset reference
    // that showUnlock passes on.
    for (auto& s : gm->sortedSkins)
        if (s.get() == g.target) target = s;
    if (!target || !target->locked) {
        hide();
        return;
    }
    unlockPercent = g.percent;
    // At L = 0 with the first skin at level 4 the start would be -0.25, so it is clamped to an
    // empty bar.
    unlockStartPercent = std::max(g.startPercent, 0.0f);
    willUnlock = g.willUnlock;
    if (handMesh && target->handMaterial) handMesh->setMaterial(target->handMaterial);
    if (sleeveMesh && target->sleeveMaterial) sleeveMesh->setMaterial(target->sleeveMaterial);
    animateIn(1, 1.25f);
    if (willUnlock) {
        if (continueButtonWinScreen) continueButtonWinScreen->setActive(false);
        // Runs by the name registered in operations(), so the two must match. The animation takes
        // 1.25 s of delay plus 1 s, so the 2.4 s wait lets the gauge finish first.
        invoke("showUnlock", kShowUnlockDelay);
    }
}

void UnlockProgressUI::animateIn(float time, float delay) {
    // Both ends are copied first because the value tween below writes its running value into
    // unlockStartPercent.
    const float from = unlockStartPercent, to = unlockPercent;
    if (percentBar) {
        Vec3 s = percentBar->localScale();
        percentBar->setLocalScale({from, s.y, s.z});
        tween::scaleX(*percentBar, to, time).delay(delay);
    }
    if (percentText) percentText->text = percentLabel(from);
    // The door's x angle follows the gauge at 70 degrees for a full one: 0.25 to 0.5 turns it from
    // 17.5 to 35 degrees, while the shadow's y scale goes from 0.9375 to 0.875.
    if (door)
        tween::rotateLocal(*door, {to * 70, 0, -180}, time)
            .from(Vec3{from * 70, 0, -180})
            .delay(delay)
            .ease(Ease::OutBack);
    if (doorShadow)
        tween::scale(*doorShadow, Vec3{1, 1 - to * 0.25f, 1}, time)
            .from(Vec3{1, 1 - from * 0.25f, 1})
            .delay(delay)
            .ease(Ease::OutBack);
    tween::value(
        world(), [this] { return unlockStartPercent; }, [this](float v) { unlockStartPercent = v; }, to, time, this)
        .delay(delay)
        .onUpdate([this] {
            if (percentText) percentText->text = percentLabel(unlockStartPercent);
        });
}

void UnlockProgressUI::showUnlock() {
    if (unlockScreenTemplate) {
        SceneObject& screen = world().instantiate(*unlockScreenTemplate);
        if (auto* u = screen.getComponent<UnlockScreen>()) {
            unlockScreen = Ref<UnlockScreen>(*u);
            // The screen needs the skin for its preview, and its gotSkin() grants nothing without
            // one.
            u->handSkin = target;
        }
    }
    log::info("SHOW UNLOCK SCREEN");
    // Restores the button that onBegin hid, even when no screen could be created, so the player
    // isn't left without a way on.
    if (continueButtonWinScreen) continueButtonWinScreen->setActive(true);
    object().setActive(false);
}

}  // namespace yoink
