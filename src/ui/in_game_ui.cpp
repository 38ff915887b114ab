/*
 * Runs the level's skip and restart buttons and its one hint row, which serves two lessons.
 * onBegin wires the buttons, decides whether the drag lesson shows, then lets the bomb hint take
 * the row over. A throw ends the drag lesson for the profile but leaves a bomb hint up.
 */
#include "ui/in_game_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "game/progress.h"
#include "locale/game_text.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"
#include "services/native_ad_manger.h"
#include "ui/click.h"

namespace yoink {

void InGameUI::fields(FieldList& f) {
    f("btnSkip", btnSkip);
    f("btnRestart", btnRestart);
    f("tutorial", tutorial);
    f("tutorialText", tutorialText);
}

void InGameUI::operations(OperationList& ops) {
    ops("OnClickSkipLevel", [this] { OnClickSkipLevel(); });
    ops("OnClickRestartLevel", [this] { OnClickRestartLevel(); });
}

void InGameUI::onBegin() {
    if (btnSkip) btnSkip->onClick.add(*this, [this] { OnClickSkipLevel(); });
    if (btnRestart) btnRestart->onClick.add(*this, [this] { OnClickRestartLevel(); });
    // Decided once: a video that loads later does not bring the button back this level.
    NativeAdManger* ads = NativeAdManger::Instance();
    if (btnSkip) btnSkip->object().setActive(ads && ads->IsAdReady("pass_mfzs"));
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The index counts from 0, so the drag lesson can show in the first three levels, until a
    // throw has been learned.
    if (tutorial) tutorial->setActive(gm->levelIndex() < 3 && !Progress::learned(Progress::kThrowLesson));
    if (GravityGunPointer* pointer = gm->player ? gm->player->gravityGun.get() : nullptr)
        pointer->OnThrow.add(*this, [this] { learnedToThrow(); });
    // Runs after the lesson's setActive above, which may have hidden the row that showBombHint
    // turns on. The flag is cleared once used, so one unlock gives one hint.
    if (gm->firstUnlockBoom) {
        showBombHint();
        gm->firstUnlockBoom = false;
    } else if (gm->levelIndex() == 4 && gm->playerItem && gm->playerItem->level >= 1) {
        showBombHint();
    }
}

void InGameUI::showBombHint() {
    if (tutorialText) tutorialText->text = gameText("hint_bomb", "选中炸弹后松开手指释放");
    if (tutorial) tutorial->setActive(true);
    bombHint_ = true;
}

// The lesson is marked learned even under a bomb hint; bombHint_ only keeps that text on screen.
void InGameUI::learnedToThrow() {
    Progress::markLearned(Progress::kThrowLesson);
    if (tutorial && !bombHint_) tutorial->setActive(false);
}

void InGameUI::OnClickSkipLevel() {
    playClick();
    // The callback captures nothing and looks the manager up when it runs, so it does not depend
    // on this component still existing.
    if (NativeAdManger* ads = NativeAdManger::Instance())
        ads->OpenAd("pass_mfzs", [] {
            if (GameManager* gm = GameManager::Instance()) gm->SkipLevel();
        });
}

void InGameUI::OnClickRestartLevel() {
    playClick();
    if (GameManager* gm = GameManager::Instance()) gm->RestartLevel();
    if (NativeAdManger* ads = NativeAdManger::Instance()) ads->OpenPlaqueAd("restart_game", 0);
}

}  // namespace yoink
