/*
 * Sets up a level when the main scene begins and reacts as the game's state changes. Beginning
 * picks a level template, places a copy in the world and hands it to the game manager, then enters
 * the Start state and applies the level's theme to water, background and lights. State changes
 * reach the scene and the state activators through the manager's OnStateChange, and both read the
 * current state back from the manager. Separate components handle the Escape key and register the
 * main UI with the manager.
 */
#include "app/main_scene.h"

#include <fmt/format.h>

#include "enemies/enemy_spawner.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/game_manager.h"
#include "level/backgrounds.h"
#include "level/level_loop.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"
#include "services/native_ad_manger.h"
#include "ui/simple_button.h"
#include "ui/start_ui.h"

namespace yoink {

void MainScene::fields(FieldList& f) {
    f("waterTemplate", waterTemplate);
    f("UICamera", UICamera);
    f("playerGravityPointer", playerGravityPointer);
    f("debugInfo", debugInfo);
    f("debugInfoTemplate", debugInfoTemplate);
    f("cameraRig", cameraRig);
    f("player", player);
    f("MainLight", MainLight);
    f("BounceLight", BounceLight);
}

void MainScene::operations(OperationList& ops) {
    ops("activateUI", [this] { activateUI(); });
}

void MainScene::activateUI() {
    if (UICamera) UICamera->object().setActive(true);
}

// A negative index (a damaged save) plays the first level rather than reading outside the list;
// a list too short to skip its first three cycles through all of it.
int MainScene::templateIndex(int i, int n) {
    if (i < 0) return 0;
    if (i < n) return i;
    // Needs n above zero, or the remainder divides by zero; onBegin checks that first. With n =
    // 10, index 10 gives 10 % 7 + 3 = 6, index 13 gives 9 and index 14 wraps to 3.
    return n > 3 ? (i % (n - 3)) + 3 : i % n;
}
// The n > 4 test also keeps the divisor above zero. With n = 10 the divisor is 6: indices 10 and
// 11 give 1 (alternate), 12 to 17 give 2 (normal), 18 to 23 give 3 (alternate).
bool MainScene::alternatePass(int i, int n) { return n > 4 && i >= n && (i / (n - 4)) % 2 == 1; }

void MainScene::onBegin() {
    world().input().simulateMouseWithTouches = true;
    log::info("MAINSCENE LOAD!");
    GameManager* gm = GameManager::Instance();
    AssetRef<LevelTheme> theme;
    const int n = gm ? static_cast<int>(gm->Levels.size()) : 0;
    if (gm) {
        LevelLoop* loop = LevelLoop::of(*gm);
        // An override level wins over the list, and works even when the list is empty.
        Level* tmpl = loop ? loop->overrideLevel.get() : nullptr;
        if (!tmpl && n > 0) {
            const int index = templateIndex(gm->levelIndex(), n);
            // Cycling past the end leaves out the first three levels and switches the colours
            // every N - 4 levels: that takes five. A shorter list cycles whole, in one colour.
            if (gm->levelIndex() >= n && n < 5)
                log::warnf("[MAINSCENE] past the end of a list of {} levels (cycling takes 5): level {}", n, index + 1);
            tmpl = gm->Levels[static_cast<std::size_t>(index)].get();
        }
        if (tmpl) {
            Level& level = world().instantiate(*tmpl);
            gm->level = Ref<Level>(level);
            Vec3 p = level.transform().position();
            // Centres the level sideways; height and depth stay as the template set them.
            level.transform().setPosition({0, p.y, p.z});
            // The default theme goes on the new copy, so the template keeps its empty one.
            if (!level.theme && loop) level.theme = loop->defaultTheme;
            theme = level.theme;
        } else {
            log::error("[MAINSCENE] no level to play");
        }
        if (gm->overrideHandSkin) gm->handSkin = gm->overrideHandSkin;
        if (gm->handSkin && player) player->setSkin(gm->handSkin);
        // Subscribed before SetState, with gm->level already set, so the listener is in place when
        // the Start state is entered.
        gm->OnStateChange.add(*this, [this] { onState(); });
        gm->SetState(GameState::Start);
    }
    if (waterTemplate && ((theme && theme->water) || (gm && gm->water))) world().instantiate(*waterTemplate);
    if (theme && theme->EnvironmentTemplate) world().instantiate(*theme->EnvironmentTemplate);
    // The colours follow the saved level index even when an override level is played; with an
    // empty list the background keeps its own.
    if (theme && gm && n > 0 && cameraRig)
        if (auto* bg = cameraRig->object().getComponentInChildren<BackgroundGradientPoly>()) {
            if (alternatePass(gm->levelIndex(), n))
                bg->SetColors(theme->AlternativebackColorTop, theme->AlternativebackColorBottom);
            else bg->SetColors(theme->backColorTop, theme->backColorBottom);
        }
    if (theme && MainLight && BounceLight) {
        MainLight->color = theme->MainLightColor;
        BounceLight->color = theme->BounceLightColor;
    }
    if (UICamera) {
        // Switching off first makes the next call a real activation even if the camera was already
        // on.
        UICamera->object().setActive(false);
        UICamera->object().setActive(true);
    }
    // The panel is created only when debug info is wanted; one already placed in the scene is just
    // shown or hidden below.
    if (!debugInfo && debugInfoTemplate && gm && gm->ShowDebugInfo)
        debugInfo = Ref<SceneObject>(world().instantiate(*debugInfoTemplate));
    if (debugInfo && gm) debugInfo->setActive(gm->ShowDebugInfo);
    if (gm) gm->RewardedWatchedInLevel = false;
}

void MainScene::onFrame() {
    if (UICamera) pressButtonUnderTouch(world(), *UICamera);
}

void MainScene::onState() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    GameState s = gm->currentState();
    if (playerGravityPointer) playerGravityPointer->canShoot = s == GameState::Start || s == GameState::Playing;
    // Runs on every notification that finds the game Playing, so returning to play calls Activate
    // on the spawners again.
    if (s == GameState::Playing && gm->level)
        for (EnemySpawner* spawner : gm->level->object().getComponentsInChildren<EnemySpawner>()) spawner->Activate();
}

void StateActivator::fields(FieldList& f) {
    f("state", state);
    f("toActivate", toActivate);
    f("toInstantiate", toInstantiate);
    f("destroyInstances", destroyInstances);
}

void StateActivator::onBegin() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        log::error("No GameManager Found!");
        return;
    }
    // Applies the current state at once, since the subscription only brings later changes.
    updateState();
    gm->OnStateChange.add(*this, [this] { updateState(); });
}

void StateActivator::updateState() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (state == gm->currentState()) {
        log::info(std::string("[STATE ACTIVATOR] ACTIVE: ") + stateName(state));
        for (auto& o : toActivate)
            if (o) o->setActive(true);
        // Drops the references only: copies from an earlier match stay in the world unless leaving
        // the state destroyed them.
        activeInstances.clear();
        for (auto& t : toInstantiate)
            if (t) activeInstances.emplace_back(world().instantiate(*t));
        haveInstances = true;
    } else {
        for (auto& o : toActivate)
            if (o) o->setActive(false);
        // Before the first match there is nothing to destroy; references already empty are
        // skipped.
        if (destroyInstances && haveInstances)
            for (auto& o : activeInstances)
                if (o) world().destroy(*o);
    }
}

void UIManager::fields(FieldList& f) {
    f("exitPanel", exitPanel);
    f("startUI", startUI);
}

void UIManager::onFrame() {
    if (!world().input().getKeyDown(key::Escape)) return;
    platform::PublisherSdk* sdk = platform::services().publisher;
    NativeAdManger* ads = NativeAdManger::Instance();
    if (sdk && sdk->IsSupportExit()) {
        log::info("---IsSupportExit");
        sdk->OpenExitGame();
    } else {
        log::info("---Not SupportExit");
        world().time().setTimeScale(0);
        // Must come before the panel is activated, because it tests whether the panel was still
        // closed; pressing Escape again then leaves startUI alone.
        if (exitPanel && !exitPanel->activeSelf() && startUI) startUI->ActivationPushItem(false);
        if (exitPanel) exitPanel->setActive(true);
        if (ads) ads->OpenPlaqueAd("exit_game", 0);
    }
    // Reached on both paths, whether the SDK or the game's own panel handles the exit.
    if (ads) ads->CloseNativeAd();
}

void MainUI::onBegin() {
    if (GameManager* gm = GameManager::Instance()) gm->mainUI = Ref<MainUI>(*this);
}

void Quit::onFrame() {
    if (world().input().getKeyDown(key::Escape)) world().requestQuit(0);
}

}  // namespace yoink
