/*
 * Fills in the level caption and places or hides the shop button, once, at begin; without a
 * GameManager it changes nothing.
 */
#include "ui/start_screen.h"

#include <string>

#include "engine/render/text.h"
#include "game/game_manager.h"
#include "locale/locale_manager.h"
#include "ui/screen_anchor.h"

namespace yoink {

void StartScreen::fields(FieldList& f) {
    f("levelText", levelText);
    f("shopbuttonAnchor", shopbuttonAnchor);
}

void StartScreen::onBegin() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    std::string level = gm->localeManager ? gm->localeManager->getText("level", true) : std::string("LEVEL");
    // Level indices count from zero, so index 0 reads as level 1, and the shop button moves from
    // the fifth level on.
    if (levelText) levelText->text = level + " " + std::to_string(gm->levelIndex() + 1);
    if (shopbuttonAnchor && gm->levelIndex() >= kShopMoveLevel) shopbuttonAnchor->verticalCenter = kShopMovedCenter;
    if (shopbuttonAnchor && !gm->RVShop) shopbuttonAnchor->object().setActive(false);
}

}  // namespace yoink
