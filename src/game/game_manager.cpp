// The state machine, the frame, and the hand-offs to the manager's parts.
#include "game/game_manager.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/game_rules.h"
#include "game/platform_bridge.h"
#include "game/transition.h"
#include "game/ui_camera.h"
#include "locale/locale_manager.h"
#include "platform/analytics/game_analytics.h"
#include "platform/services.h"

namespace yoink {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::fields(FieldList& f) {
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
    f("isLunaBuild", isLunaBuild);
    f("defaultHandSkin", defaultHandSkin);
    f("overrideHandSkin", overrideHandSkin);
    f("allSkins", allSkins);
    f("playerItems", playerItems);
    // This and updateRate below are bound straight to the policy's own members, so the policy
    // needs no copying step after the data is read.
    f("dynamicPerformance", frameRate_.dynamicPerformance);
    f("isTestScene", isTestScene);
    f("ShowDebugInfo", ShowDebugInfo);
    f("updateRate", frameRate_.updateRate);
    f("interstitialMinLevel", interstitialMinLevel);
    f("showAds", showAds);
    f("rayColor", rayColor);
    f("localeJson", localeJson);
}

// The names are the keys for calls made by string. startGameOver schedules "finishGameOver" this
// way, so renaming an entry means changing its callers too.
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

// Looked up on the registered manager's object, so a call on a later copy still reaches the rules
// beside the first one. The result can be null, and callers test it.
GameRules* GameManager::rules() { return registered().object().getComponent<GameRules>(); }

void GameManager::SetState(State state) {
    // Setting the current state again sends no signal. The new state is stored before the signal,
    // so a listener that reads currentState() sees it.
    if (state == currentState_) return;
    currentState_ = state;
    OnStateChange.invoke();
}

void GameManager::Haptic(HapticKind kind) {
    if (haptics) sendHaptic(kind);
}

// Nothing here ends the slow motion: onFrame raises the scale step by step, so going from 0.2 back
// to 1 takes about 80 frames.
void GameManager::ShortSlowMo() { world().time().setTimeScale(0.2f); }

void GameManager::progression(platform::Progression status) {
    // The level index counts from 0 but the event name from 1: index 0 reports "level_1".
    if (auto* a = platform::services().analytics) a->progression(status, "level_" + std::to_string(levelIndex() + 1));
}

void GameManager::onBegin() {
    // A test scene goes straight to Playing, and does so before beginRules, so the rules begin
    // with that state already set.
    if (isTestScene) SetState(State::Playing);
    log::info("GAMEMANAGER START");
    if (GameRules* r = rules()) r->beginRules();
}

void GameManager::onFrame() {
    // The manager outlives every scene, so Q reaches the developer menu from all of them.
    if (world().input().getKeyDown(key::Q) && world().activeScene().name() != "DebugMenu") DebugMenu();
    // The level loop first: the start press, then win before death in the same frame.
    if (GameRules* r = rules()) r->frameRules();
    // Any lowered time scale recovers by 0.01 per frame, in single precision.
    Time& t = world().time();
    if (t.timeScale() < 1.0f) t.setTimeScale(t.timeScale() + 0.01f);
    frameRate_.frame(world(), world().time().deltaTime());
}

void GameManager::startGameOver() {
    // The flag lets one fall schedule one ending, however often this is called during the wait. A
    // level already won cannot be lost.
    if (gameOverStarted_ || currentState_ == State::Win) return;
    gameOverStarted_ = true;
    invoke("finishGameOver", 1.0f);
    // The Fail event goes out at once, while the state changes a second later in finishGameOver.
    progression(platform::Progression::Fail);
}

void GameManager::finishGameOver() {
    // Cleared before the win check, so the flag never stays set after the wait, whichever way it
    // ends.
    gameOverStarted_ = false;
    // The level may have been won during the one-second wait; the win then stands and no fail
    // screen follows.
    if (currentState_ == State::Win) return;
    Haptic(HapticKind::Failure);
    SetState(State::Fail);
    if (GameRules* r = rules()) r->levelFailed();
}

bool GameManager::isMousePositionOverUI() {
    Input& in = world().input();
    if (app::isMobilePlatform()) {
        if (in.touchCount() > 0 && in.getTouch(0).phase == TouchPhase::Began)
            return IsPointerOverUIElement(in.getTouch(0).position);
    } else if (in.getMouseButtonDown(0) || in.getMouseButton(0)) {
        // Down this frame counts as much as held: a quick click is already lifted when read.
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
    // This frame's press is judged on the UI it went down on, whatever the frame's hooks have
    // opened or closed under it since (touches drive the pointer, so it is where a touch began).
    if (world().input().getMouseButtonDown(0)) return events->isPressOver();
    return events->isPointerOver(position);
}

bool GameManager::isMousePositionOver2DCollider() {
    Camera* cam = uiCamera(world());
    if (!cam) return false;
    Vec3 m = world().input().mousePosition();
    Vec3 p = cam->screenToWorldPoint({m.x, m.y, 10});
    return physics2d::anyOverlap(world(), {p.x, p.y});
}

void GameManager::AssignLevelGroup() {
    // Called from onCreate; without a GameRules component beside the manager, the level list is
    // left as it is.
    if (GameRules* r = rules()) r->assignLevelGroup();
}

void GameManager::SkipLevel() {
    if (GameRules* r = rules()) r->skipLevel();
}

void GameManager::interstitialAdCompleted() {
    // Reached from the publisher SDK's callback set in onCreate, or by name through operations.
    log::info("INTERSTITIAL COMPLETED");
    if (GameRules* r = rules()) r->sendAttribution("interstitial_view");
}

void GameManager::rewardedVideoCompleted() {
    if (GameRules* r = rules()) r->sendAttribution("rewarded_view");
}

}  // namespace yoink
