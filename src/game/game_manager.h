#pragma once
// The game manager: the façade the rest of the game calls. It holds the state machine and the
// run's live links (level, player, skins, power-up) and hands the work to its parts: the saved
// progress (Progress), the scene changes (SceneFlow), the render-scale policy
// (FrameRatePolicy) and the rules that need the higher layers (GameRules, the level loop
// beside it). One instance for the run, reached through Instance(); later copies that arrive
// with a reloaded scene remove themselves.
//
// Names. Every public field, signal and operation here keeps the game design's own name letter
// for letter (`Levels`, `RVFlow`, `ShowDebugInfo`, `TransitionAndShowInterstitial`, ...): the
// scenes' data and the screens' bindings name them, so their mixed case stays. Names in lower
// camel case with no counterpart there (`progress()`, `flow()`, `frameRate()`, `registered()`,
// `startGameOver()`) are this code's own.
//
// Instance() is null until the manager's own creation hook registered it: in the Boot scene, in
// a world with no Main scene yet, and in tests that build no manager. It stays set for the rest
// of the run (the object survives scene loads) and turns null again only when the world that
// holds it goes away. Callers outside the manager's scene test it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/sequence.h"
#include "engine/core/signal.h"
#include "game/frame_rate_policy.h"
#include "game/game_state.h"
#include "game/hand_skin.h"
#include "game/player_item.h"
#include "game/progress.h"
#include "game/scene_flow.h"
#include "platform/analytics/game_analytics.h"
#include "platform/haptics/haptics.h"

namespace yoink {

class GameRules;
class Level;
class LocaleManager;
class Player;
class Transition;
struct TextAsset;

using platform::HapticKind;

class GameManager : public Component {
    YOINK_COMPONENT(GameManager)
public:
    using State = GameState;
    static constexpr int VERSION_NUMBER = Progress::VERSION_NUMBER;
    static constexpr bool ZH_VERSION = true;

    GameManager();
    ~GameManager() override;

    // ---- set in the data ----
    bool water = false;
    bool instantKill = false;
    Ref<Transition> TransitionOut;
    Signal OnStateChange, OnPlayerItemChange, OnDoubleCoinReward, OnUnlockSkinReward, OnMoreCoinReward,
        OnRewardedClosed;
    bool isLunaBuild = false;
    AssetRef<HandSkin> defaultHandSkin, overrideHandSkin;
    std::vector<AssetRef<HandSkin>> allSkins;
    std::vector<Ref<PlayerItem>> playerItems;
    bool isTestScene = false;
    bool ShowDebugInfo = false;
    int interstitialMinLevel = 2;
    bool showAds = true;
    Color rayColor;
    AssetRef<TextAsset> localeJson;

    // ---- the run: live links, each with the writers named (everyone else only reads) ----
    // The settings' haptics switch: loaded at creation; then only the settings panel.
    bool haptics = true;
    // The settings' camera-shake switch ("shake"): loaded at creation; then only the panel.
    bool cameraShake = true;
    // The level being played: only the main scene, when it builds the level.
    Ref<Level> level;
    // This scene's player: only the player itself, at its begin.
    Ref<Player> player;
    // The run's level list: only the level loop (AssignLevelGroup, at creation).
    std::vector<Ref<Level>> Levels;
    // The screen-space UI's MainUI (the screens hide it by its object): only MainUI, at its begin.
    Ref<Component> mainUI;
    // The worn skin: loaded at creation; then the player's choices, in the shop (select) and on
    // the unlock screen (unlock), through unlockSkin or directly; the main scene puts
    // overrideHandSkin (the debug menu's) in its place.
    AssetRef<HandSkin> handSkin;
    // allSkins by unlock level: only at creation.
    std::vector<AssetRef<HandSkin>> sortedSkins;
    // The chosen power-up: loaded at creation; then only the upgrade panel (and the debug menu's
    // reset).
    Ref<PlayerItem> playerItem;
    // Rewarded-video features and the shop button: only the level loop, at creation.
    bool RVFlow = false;
    bool RVShop = false;
    // The first bomb was just bought: set by the upgrade panel, cleared by the in-level HUD.
    bool firstUnlockBoom = false;
    // A reward was watched this level: set by the screens that give rewards (unlock screen,
    // shop, win screen), cleared by the main scene and the win screen at their start.
    bool RewardedWatchedInLevel = false;
    // Cleared by the level loop when a start press lands outside the UI; nothing reads it.
    bool clickUI = false;
    // The texts of the device's language: made at creation.
    std::unique_ptr<LocaleManager> localeManager;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    static GameManager* Instance() { return _instance.get(); }
    // The registered manager, or this one before registration (its own creation hook).
    GameManager& registered() { return Instance() ? *Instance() : *this; }

    // ---- state ----
    State currentState() const { return currentState_; }
    void SetState(State state);
    void Haptic(HapticKind kind);
    bool isMousePositionOverUI();
    bool isMousePositionOver2DCollider();
    void ShortSlowMo();
    // Game over once the player is down: the fail screen a second later, unless the level was won.
    void startGameOver();
    bool gameOverStarted() const { return gameOverStarted_; }
    // A level progression event for the current level.
    void progression(platform::Progression status);

    // ---- progress ----
    Progress& progress() { return registered().progress_; }
    int levelIndex() const { return progress_.levelIndex(); }
    int coins() const { return progress_.coins(); }
    void Save();
    void ResetSave();
    void unlockSkin(HandSkin& skin);
    HandSkin* getSkinByID(const std::string& id);
    std::string getText(const std::string& id);
    std::string fixText(const std::string& input);

    // ---- scene flow ----
    SceneFlow& flow() { return registered().flow_; }
    void StartNextLevel() { flow().StartNextLevel(); }
    void RestartLevel() { flow().RestartLevel(); }
    void StartGame() { flow().StartGame(); }
    void OpenShop() { flow().OpenShop(); }
    void DebugMenu() { flow().DebugMenu(); }
    void TransitionAndLoadScene(const std::string& sceneName) { flow().TransitionAndLoadScene(sceneName); }
    void TransitionAndShowInterstitial() { flow().TransitionAndShowInterstitial(); }
    void showInterstitial() { flow().showInterstitial(); }

    // ---- frame rate ----
    FrameRatePolicy& frameRate() { return frameRate_; }
    // Render scale the frame-rate policy chose last (1 until the first window).
    float renderScale() const { return frameRate_.renderScale(); }

    // ---- the rules of the layers above ----
    void AssignLevelGroup();
    void SkipLevel();
    // Ad service callbacks.
    void interstitialAdCompleted();
    void rewardedVideoCompleted();

protected:
    void onCreate() override;
    void onBegin() override;
    void onFrame() override;

private:
    void finishGameOver();
    bool IsPointerOverUIElement(Vec2 position);
    GameRules* rules();

    State currentState_ = State::Menu;
    bool gameOverStarted_ = false;
    Progress progress_;
    SceneFlow flow_{*this};
    FrameRatePolicy frameRate_;
    static inline Ref<GameManager> _instance;
};

}  // namespace yoink
