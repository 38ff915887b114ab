#pragma once
// The developer menu (scene "DebugMenu"): choose the level index or force a level, a skin or a
// language, switch the water, instant kills, the overlay and the ads, add coins, wipe the save,
// and start the game with all of it. Its buttons are world-space SimpleButtons pressed through
// its own touch dispatch on UICamera.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "game/hand_skin.h"
#include "ui/simple_button.h"

namespace yoink {

class Camera;
class Level;
class WorldText;

// Forces one level template.
class LevelDebugButton : public SimpleButton {
    YOINK_COMPONENT(LevelDebugButton)
public:
    Ref<Level> level;
    void fields(FieldList& f) override;
};

// Forces one skin; the language buttons are these too, with the code in valueString.
class SkinsDebugButton : public SimpleButton {
    YOINK_COMPONENT(SkinsDebugButton)
public:
    AssetRef<HandSkin> skin;
    void fields(FieldList& f) override;
};

class DebugMenu : public Component {
    YOINK_COMPONENT(DebugMenu)
public:
    Ref<MultiButtonsMenu> levelsMenu, backMenu, skinsMenu, localeMenu;
    Ref<SimpleButton> waterButton, killInstantButton, debugInfoButton, noAdsButton;
    Ref<WorldText> levelIndexText, levelGroupText, RVFlowGroupText;
    Ref<WorldText> coinsText;  // the coins the save holds, so "+500" shows at once
    Ref<Camera> UICamera;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    // A forced level is played as itself: the level index moves to its place in the list, so
    // the start screen, the HUD and the statistics name the level that loads.
    void StartGame();
    void ResetSave();
    // Written through to the save at once: the menu starts a new scene, which reads the save.
    void give500coins();
    void IncreaseLevelIndex();
    void DecreaseLevelIndex();

protected:
    void onBegin() override;
    void onFrame() override;
};

}  // namespace yoink
