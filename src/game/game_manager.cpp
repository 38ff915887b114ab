// The state machine and the per-frame level loop.
#include "game/game_manager.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "game/platform_bridge.h"
#include "game/transition.h"
#include "locale/locale_manager.h"
#include "platform/analytics/game_analytics.h"
#include "platform/services.h"
#include "player/player.h"
#include "services/attribution_agent.h"
#include "services/native_ad_manger.h"

namespace yoink {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::fields(FieldList& f) {
    f("Levels", Levels);
    f("overrideLevel", overrideLevel);
    f("water", water);
    f("instantKill", instantKill);
    f("TransitionOut", TransitionOut);
    f("OnStateChange", OnStateChange);
    f("OnPlayerItemChange", OnPlayerItemChange);
    f("OnDoubleCoinReward", OnDoubleCoinReward);
    f("OnUnlockSkinReward", OnUnlockSkinReward);
    f("OnMoreCoinReward", OnMoreCoinReward);
    f("OnRewardedClosed", OnRewardedClosed);
    f("haptics", haptics);
    f("levelIndex", levelIndex);
    f("isLunaBuild", isLunaBuild);
    f("defaultTheme", defaultTheme);
    f("LevelGroupA", LevelGroupA);
    f("LevelGroupB", LevelGroupB);
    f("defaultHandSkin", defaultHandSkin);
    f("overrideHandSkin", overrideHandSkin);
    f("allSkins", allSkins);
    f("playerItems", playerItems);
    f("dynamicPerformance", dynamicPerformance);
    f("isTestScene", isTestScene);
    f("ShowDebugInfo", ShowDebugInfo);
    f("updateRate", updateRate);
    f("interstitialMinLevel", interstitialMinLevel);
    f("attributionAgent", attributionAgent);
    f("showAds", showAds);
    f("rayColor", rayColor);
    f("localeJson", localeJson);
}

void GameManager::operations(OperationList& ops) {
    ops("finishGameOver", [this] { finishGameOver(); });
    ops("ShortSlowMo", [this] { ShortSlowMo(); });
    ops("StartNextLevel", [this] { StartNextLevel(); });
    ops("RestartLevel", [this] { RestartLevel(); });
    ops("StartGame", [this] { StartGame(); });
    ops("OpenShop", [this] { OpenShop(); });
    ops("DebugMenu", [this] { DebugMenu(); });
    ops("SkipLevel", [this] { SkipLevel(); });
    ops("Save", [this] { Save(); });
    ops("ResetSave", [this] { ResetSave(); });
    ops("showInterstitial", [this] { showInterstitial(); });
    ops("interstitialAdCompleted", [this] { interstitialAdCompleted(); });
    ops("rewardedVideoCompleted", [this] { rewardedVideoCompleted(); });
}

void GameManager::SetState(State state) {
    if (state == currentState_) return;
    currentState_ = state;
    OnStateChange.invoke();
}

void GameManager::Haptic(HapticKind kind) {
    if (haptics) sendHaptic(kind);
}

void GameManager::ShortSlowMo() { world().time().setTimeScale(0.2f); }

void GameManager::progression(int status) {
    if (auto* a = platform::services().analytics)
        a->progression(static_cast<platform::Progression>(status), "level_" + std::to_string(levelIndex + 1));
}

void GameManager::onBegin() {
    if (!attributionAgent) attributionAgent = Ref<AttributionAgent>(getComponent<AttributionAgent>());
    if (isTestScene) SetState(State::Playing);
    log::info("GAMEMANAGER START");
    if (NativeAdManger* ads = NativeAdManger::Instance()) ads->OpenBanner();
}

void GameManager::onFrame() {
    Input& in = world().input();
    // 1. A press that starts the level: not over the UI, not over a world-space button.
    if (currentState_ == State::Start && in.getMouseButtonDown(0) && !isMousePositionOverUI()) {
        clickUI = false;
        if (!isMousePositionOver2DCollider()) {
            progression(static_cast<int>(platform::Progression::Start));
            SetState(State::Playing);
            if (NativeAdManger* ads = NativeAdManger::Instance()) ads->LevelEnterStat(levelIndex);
        }
    }
    // 2. Win first, then death, in the same frame.
    if (currentState_ == State::Playing && level && level->totalEnemies > 0) {
        if (level->killedEnemies >= level->totalEnemies) {
            progression(static_cast<int>(platform::Progression::Complete));
            GameManager* gm = Instance();
            if (gm && gm->attributionAgent) {
                if (levelIndex == 0) gm->attributionAgent->SendEvent("Level1_complete");
                else if (levelIndex == 4) gm->attributionAgent->SendEvent("Level5_complete");
                else if (levelIndex == 9) gm->attributionAgent->SendEvent("Level10_complete");
            }
            if (NativeAdManger* ads = NativeAdManger::Instance()) ads->LevelSueccessStat(levelIndex);
            levelIndex += 1;
            coins += level->coinsValue;
            Save();
            Haptic(HapticKind::Success);
            SetState(State::Win);
        }
        if (player && player->isDead) startGameOver();
    }
    // 3. Recover any lowered time scale, 0.01 per frame, in single precision.
    Time& t = world().time();
    if (t.timeScale() < 1.0f) t.setTimeScale(t.timeScale() + 0.01f);
    // 4.
    updateFPSCounter();
}

void GameManager::startGameOver() {
    if (gameOverStarted || currentState_ == State::Win) return;
    gameOverStarted = true;
    invoke("finishGameOver", 1.0f);
    progression(static_cast<int>(platform::Progression::Fail));
}

void GameManager::finishGameOver() {
    gameOverStarted = false;
    if (currentState_ == State::Win) return;
    Haptic(HapticKind::Failure);
    SetState(State::Fail);
    if (NativeAdManger* ads = NativeAdManger::Instance()) ads->LevelFailStat(levelIndex);
}

bool GameManager::isMousePositionOverUI() {
    Input& in = world().input();
    if (app::isMobilePlatform()) {
        if (in.touchCount() > 0 && in.getTouch(0).phase == TouchPhase::Began) return IsPointerOverUIElement(in.getTouch(0).position);
    } else if (in.getMouseButton(0)) {
        Vec3 m = in.mousePosition();
        return IsPointerOverUIElement({m.x, m.y});
    }
    log::info("没点到UI上");
    return false;
}

bool GameManager::IsPointerOverUIElement(Vec2 position) {
    EventSystem* events = EventSystem::current(world());
    if (!events) {
        log::error("null EventSystem");
        return false;
    }
    return events->isPointerOver(position);
}

bool GameManager::isMousePositionOver2DCollider() {
    SceneObject* camObj = world().findWithTag("UICamera");
    Camera* cam = camObj ? camObj->getComponent<Camera>() : nullptr;
    if (!cam) return false;
    Vec3 m = world().input().mousePosition();
    Vec3 p = cam->screenToWorldPoint({m.x, m.y, 10});
    return physics2d::anyOverlap(world(), {p.x, p.y});
}

void GameManager::updateFPSCounter() {
    frameCount += 1;
    dt += world().time().deltaTime();
    if (1.0f / updateRate < dt) {
        fps = static_cast<float>(frameCount) / dt;
        frameCount = 0;
        dt -= 1.0f / updateRate;
        UpdateDynamicPerformance();
    }
}

void GameManager::UpdateDynamicPerformance() {
    if (!dynamicPerformance) return;
    renderScale_ = fps < 30 ? 0.5f : fps < 40 ? 0.75f : 1.0f;
    if (RenderSystem* renderer = RenderSystem::of(world())) renderer->setRenderScale(renderScale_);
}

void GameManager::interstitialAdCompleted() {
    log::info("INTERSTITIAL COMPLETED");
    if (GameManager* gm = Instance(); gm && gm->attributionAgent) gm->attributionAgent->SendEvent("interstitial_view");
}

void GameManager::rewardedVideoCompleted() {
    if (GameManager* gm = Instance(); gm && gm->attributionAgent) gm->attributionAgent->SendEvent("rewarded_view");
}

}  // namespace yoink
