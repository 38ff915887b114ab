/*
 * Draws the share of enemies killed as the length of a line. onBegin stores the authored end as
 * full length before the first draw moves it, then fills in the title and level numbers; onFrame
 * redraws when the share changes.
 */
#include "ui/level_progress_ui.h"

#include <algorithm>
#include <string>

#include "engine/render/shapes.h"
#include "engine/render/text.h"
#include "game/game_manager.h"
#include "level/level.h"
#include "ui/level_title.h"

namespace yoink {

void LevelProgressUI::fields(FieldList& f) {
    f("levelTitle", levelTitle);
    f("levelText1", levelText1);
    f("levelText2", levelText2);
    f("progressLine", progressLine);
    f("percent", percent);
}

// Measures from the stored full end, not the current one, so repeated draws do not shrink the
// line. From x 0 to 4, a fraction of 0.25 ends it at 1.
void LevelProgressUI::draw(float fraction) {
    if (!progressLine) return;
    progressLine->end = progressLine->start + (lineEndP - progressLine->start) * std::clamp(fraction, 0.0f, 1.0f);
}

void LevelProgressUI::onBegin() {
    if (progressLine) lineEndP = progressLine->end;
    draw(percent);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Index 2 is titled as level 3, between the numbers 3 and 4.
    if (levelTitle) levelTitle->text = levelTitleText(gm->levelIndex() + 1);
    if (levelText1) levelText1->text = std::to_string(gm->levelIndex() + 1);
    if (levelText2) levelText2->text = std::to_string(gm->levelIndex() + 2);
}

void LevelProgressUI::onFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->level) return;
    const Level& level = *gm->level;
    // A level with nobody to kill has nothing to show: the bar stays where it is.
    if (level.totalEnemies <= 0) return;
    float fraction = static_cast<float>(level.killedEnemies) / static_cast<float>(level.totalEnemies);
    if (fraction == percent) return;
    percent = fraction;
    draw(fraction);
}

}  // namespace yoink
