#pragma once
// The game manager: the façade the rest of the game calls. It holds the state machine and the
// run's live links (level, player, skins, power-up) and hands the work to its parts: the saved
// progress (Progress), the scene changes (SceneFlow), the render-scale policy
// (FrameRatePolicy) and the rules that need the higher layers (GameRules, the level loop
// beside it). One instance for the run, reached through Instance(); later copies that arrive
// with a reloaded scene remove themselves.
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

    // ---- the run: live links set by the parts that make them ----
    bool haptics = true;                          // the settings' switch
    Ref<Level> level;                             // the level being played (the main scene makes it)
    Ref<Player> player;                           // this scene's player (registers itself)
    std::vector<Ref<Level>> Levels;               // the run's level list (the level loop assigns it)
    Ref<Component> mainUI;                        // the screen-space UI's MainUI (the screens hide it by its object)
    AssetRef<HandSkin> handSkin;                  // the worn skin
    std::vector<AssetRef<HandSkin>> sortedSkins;  // by unlock level
    Ref<PlayerItem> playerItem;                   // the chosen power-up
    bool RVFlow = false;
    bool RVShop = false;
    bool firstUnlockBoom = false;
    bool RewardedWatchedInLevel = false;
    bool clickUI = false;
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
