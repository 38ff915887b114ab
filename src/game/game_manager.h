#pragma once
// The game manager: the state machine, the per-frame level loop, the run's progress and its
// saving, and every scene change after boot. One instance for the run, reached through
// Instance(); later copies that arrive with a reloaded scene remove themselves.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/sequence.h"
#include "engine/core/signal.h"
#include "game/game_state.h"
#include "level/level.h"
#include "level/level_group.h"
#include "player/hand_skin.h"
#include "platform/haptics/haptics.h"
#include "player/player_item.h"

namespace yoink {

class Player;
class Transition;
class AttributionAgent;
class LocaleManager;
class MainUI;
struct TextAsset;


using platform::HapticKind;

class GameManager : public Component {
    YOINK_COMPONENT(GameManager)
public:
    using State = GameState;
    static constexpr int VERSION_NUMBER = 100;
    static constexpr bool ZH_VERSION = true;

    GameManager();
    ~GameManager() override;

    std::vector<Ref<Level>> Levels;
    Ref<Level> overrideLevel;
    bool water = false;
    bool instantKill = false;
    Ref<Transition> TransitionOut;
    Signal OnStateChange, OnPlayerItemChange, OnDoubleCoinReward, OnUnlockSkinReward, OnMoreCoinReward, OnRewardedClosed;
    bool haptics = true;
    int levelIndex = 0;
    Ref<Level> level;
    Ref<Player> player;
    bool isLunaBuild = false;
    bool RVFlow = false;
    bool RVShop = false;
    AssetRef<LevelTheme> defaultTheme;
    AssetRef<LevelGroup> LevelGroupA, LevelGroupB;
    AssetRef<HandSkin> handSkin, defaultHandSkin, overrideHandSkin;
    std::vector<AssetRef<HandSkin>> allSkins;
    std::vector<AssetRef<HandSkin>> sortedSkins;
    std::vector<Ref<PlayerItem>> playerItems;
    Ref<PlayerItem> playerItem;
    bool firstUnlockBoom = false;
    Ref<MainUI> mainUI;
    bool dynamicPerformance = true;
    bool isTestScene = false;
    bool ShowDebugInfo = false;
    bool gameOverStarted = false;
    int frameCount = 0;
    float dt = 0;
    float fps = 0;
    float updateRate = 0.25f;
    int interstitialMinLevel = 2;
    Ref<AttributionAgent> attributionAgent;
    int coins = 0;
    bool showAds = true;
    bool RewardedWatchedInLevel = false;
    Color rayColor;
    std::unique_ptr<LocaleManager> localeManager;
    AssetRef<TextAsset> localeJson;
    bool clickUI = false;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    static GameManager* Instance() { return _instance.get(); }
    // The registered manager, or this one before registration (its own creation hook).
    GameManager& registered() { return Instance() ? *Instance() : *this; }

    // ---- state and level loop ----
    State currentState() const { return currentState_; }
    void SetState(State state);
    void Haptic(HapticKind kind);
    bool isMousePositionOverUI();
    bool isMousePositionOver2DCollider();
    void ShortSlowMo();
    // Render scale the frame-rate counter chose last (1 until the first window).
    float renderScale() const { return renderScale_; }

    // ---- progress ----
    void AssignLevelGroup();
    void Save();
    void ResetSave();
    void unlockSkin(HandSkin& skin);
    HandSkin* getSkinByID(const std::string& id);
    std::string getText(const std::string& id);
    std::string fixText(const std::string& input);

    // ---- scene flow ----
    void StartNextLevel();
    void RestartLevel();
    void StartGame();
    void OpenShop();
    void DebugMenu();
    void SkipLevel();
    void TransitionAndLoadScene(const std::string& sceneName);
    void TransitionAndShowInterstitial();
    void showInterstitial();

    // ---- ad service callbacks ----
    void interstitialAdCompleted();
    void rewardedVideoCompleted();

protected:
    void onCreate() override;
    void onBegin() override;
    void onFrame() override;

private:
    void startGameOver();
    void finishGameOver();
    void updateFPSCounter();
    void UpdateDynamicPerformance();
    bool IsPointerOverUIElement(Vec2 position);
    Sequence LoadScene(std::string name, float delayTime);
    Sequence showInterstitialDelay(float delayTime);
    float transitionDelay();
    void progression(int status);

    State currentState_ = State::Menu;
    float renderScale_ = 1;
    static inline Ref<GameManager> _instance;
};

}  // namespace yoink
