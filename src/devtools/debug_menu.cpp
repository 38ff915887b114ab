/*
 * Gathers the choices made on a menu of selectable buttons and applies them to the GameManager,
 * its LevelLoop and its LocaleManager. The buttons themselves hold the choices until StartGame
 * reads them in one pass, writes them out and starts the game; resetting, adding coins and
 * stepping the level index act at once. The texts are filled again each frame from the game
 * manager and the preference store, so those edits show without being announced. With no
 * GameManager the operations do nothing.
 */
#include "devtools/debug_menu.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "game/game_manager.h"
#include "game/player_item.h"
#include "level/level.h"
#include "level/level_loop.h"
#include "locale/locale_manager.h"
#include "platform/services.h"

namespace yoink {

void LevelDebugButton::fields(FieldList& f) {
    SimpleButton::fields(f);
    f("level", level);
}

void SkinsDebugButton::fields(FieldList& f) {
    SimpleButton::fields(f);
    f("skin", skin);
}

void DebugMenu::fields(FieldList& f) {
    f("levelsMenu", levelsMenu);
    f("backMenu", backMenu);
    f("skinsMenu", skinsMenu);
    f("localeMenu", localeMenu);
    f("waterButton", waterButton);
    f("killInstantButton", killInstantButton);
    f("debugInfoButton", debugInfoButton);
    f("noAdsButton", noAdsButton);
    f("levelIndexText", levelIndexText);
    f("levelGroupText", levelGroupText);
    f("RVFlowGroupText", RVFlowGroupText);
    f("coinsText", coinsText);
    f("UICamera", UICamera);
}

void DebugMenu::operations(OperationList& ops) {
    ops("StartGame", [this] { StartGame(); });
    ops("ResetSave", [this] { ResetSave(); });
    ops("give500coins", [this] { give500coins(); });
    ops("IncreaseLevelIndex", [this] { IncreaseLevelIndex(); });
    ops("DecreaseLevelIndex", [this] { DecreaseLevelIndex(); });
}

// Selects the buttons of flags that are already on, because StartGame overwrites the flags from
// the buttons: with water on and its button unselected, starting would switch it off.
void DebugMenu::onBegin() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    auto show = [](Ref<SimpleButton>& b, bool on) {
        if (!b || !on) return;
        b->isSelected = true;
        b->UpdateState();
    };
    show(waterButton, gm->water);
    show(killInstantButton, gm->instantKill);
}

void DebugMenu::onFrame() {
    GameManager* gm = GameManager::Instance();
    PrefStore* prefs = platform::services().prefs;
    if (gm && levelIndexText) levelIndexText->text = std::to_string(gm->levelIndex() + 1);
    if (gm && coinsText) coinsText->text = "COINS " + std::to_string(gm->coins());
    if (prefs && levelGroupText) levelGroupText->text = prefs->getString("levelGroup");
    if (prefs && RVFlowGroupText) {
        // A value other than 0 or 1 leaves the text as it was.
        const int flow = prefs->getInt("RVFlow2");
        if (flow == 0) RVFlowGroupText->text = "RV FLOW: A";
        else if (flow == 1) RVFlowGroupText->text = "RV FLOW: B";
    }

    if (UICamera) pressButtonUnderTouch(world(), *UICamera);
}

namespace {
// The selected buttons of a menu of type T, in child order.
template <class T>
std::vector<T*> selected(const Ref<MultiButtonsMenu>& menu) {
    // An unset menu gives an empty list, so the loops in StartGame do not run and the override
    // stays cleared.
    std::vector<T*> out;
    if (!menu) return out;
    for (T* b : menu->object().getComponentsInChildren<T>(true))
        if (b->isSelected) out.push_back(b);
    return out;
}
}  // namespace

void DebugMenu::StartGame() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Both overrides are cleared first, so a choice from an earlier start does not outlive its
    // button's selection.
    LevelLoop* loop = LevelLoop::of(*gm);
    if (loop) loop->overrideLevel = {};
    gm->overrideHandSkin = {};
    // With several buttons selected the last in child order wins, since each pass overwrites the
    // one before; skins and languages work the same way.
    for (LevelDebugButton* b : selected<LevelDebugButton>(levelsMenu))
        if (loop) loop->overrideLevel = b->level;
    if (loop && loop->overrideLevel) {
        // The index counts from 0: a level in fourth place sets 3 and is logged as 4. A level
        // outside the list is still forced, but the index stays where it was.
        const auto& list = gm->Levels;
        const auto at = std::find(list.begin(), list.end(), loop->overrideLevel);
        if (at != list.end()) gm->progress().setLevelIndex(static_cast<int>(at - list.begin()));
        log::info(fmt::format("[DEBUG] LEVEL: {} ({})", gm->levelIndex() + 1, loop->overrideLevel->object().name()));
    }
    for (SkinsDebugButton* b : selected<SkinsDebugButton>(skinsMenu)) {
        log::info("[DEBUG] SKIN: " + (b->skin ? b->skin->id : std::string("none")));
        gm->overrideHandSkin = b->skin;
    }
    if (gm->localeManager) {
        gm->localeManager->OVERRIDE_LOCALE.clear();
        for (SkinsDebugButton* b : selected<SkinsDebugButton>(localeMenu))
            gm->localeManager->OVERRIDE_LOCALE = b->valueString;
    }
    auto on = [](const Ref<SimpleButton>& b) { return b && b->isSelected; };
    gm->water = on(waterButton);
    gm->instantKill = on(killInstantButton);
    gm->ShowDebugInfo = on(debugInfoButton);
    // Inverted, unlike the three above: the button switches ads off, so an unset or unselected one
    // leaves them on.
    gm->showAds = !on(noAdsButton);
    // Comes before the start so that the index is in the save by then, whether it was forced above
    // or stepped by the index operations.
    gm->progress().saveLevelIndex();
    gm->StartGame();
}

void DebugMenu::ResetSave() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->handSkin = {};
    gm->playerItem = {};
    if (!gm->playerItems.empty() && gm->playerItems.front()) gm->playerItems.front()->level = 0;
    gm->progress().eraseAll();
    // The locks are also held by the skin objects in memory, so they are set here besides erasing
    // the save.
    for (auto& skin : gm->sortedSkins)
        if (skin) skin->locked = true;
    gm->AssignLevelGroup();
    log::info("[DEBUG] SAVE RESET");
}

void DebugMenu::give500coins() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->progress().addCoins(500);
    gm->progress().saveCoins();
    log::info("[DEBUG] COINS: " + std::to_string(gm->coins()));
}

// No upper bound here: an index beyond the level list stands for further passes through it, which
// Enemy turns into extra hit points.
void DebugMenu::IncreaseLevelIndex() {
    if (GameManager* gm = GameManager::Instance()) gm->progress().setLevelIndex(gm->levelIndex() + 1);
}

void DebugMenu::DecreaseLevelIndex() {
    if (GameManager* gm = GameManager::Instance()) gm->progress().setLevelIndex(std::max(0, gm->levelIndex() - 1));
}

}  // namespace yoink
