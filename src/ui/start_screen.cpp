/*
 * Fills in the start screen once at begin from the game manager: the level title, and the shop
 * button's height and visibility. Without a manager the authored look stays.
 */
#include "ui/start_screen.h"

#include <string>

#include "engine/render/text.h"
#include "game/game_manager.h"
#include "ui/level_title.h"
#include "ui/screen_anchor.h"

namespace yoink {

void StartScreen::fields(FieldList& f) {
    f("levelText", levelText);
    f("shopbuttonAnchor", shopbuttonAnchor);
}

void StartScreen::onBegin() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // levelIndex() counts from 0, so index 4 is titled as level 5.
    if (levelText) levelText->text = levelTitleText(gm->levelIndex() + 1);
    if (shopbuttonAnchor && gm->levelIndex() >= kShopMoveLevel) shopbuttonAnchor->verticalCenter = kShopMovedCenter;
    if (shopbuttonAnchor && !gm->RVShop) shopbuttonAnchor->object().setActive(false);
}

}  // namespace yoink
