/*
 * Offers one skin for a rewarded ad while a countdown runs, and covers the main UI for as long as
 * it is enabled. countDown restarts itself after each turn of the disc until the seconds run out,
 * then shrinks and closes the screen. getSkin opens the ad, whose reward arrives through the
 * GameManager's OnUnlockSkinReward signal and ends in gotSkin. Closing goes through
 * setActive(false), so onDisable brings the main UI back, and stopCount must end the running turn
 * or it would go on counting.
 */
#include "ui/unlock_screen.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "engine/render/text.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "game/game_manager.h"
#include "game/progress.h"
#include "platform/services.h"
#include "player/player.h"
#include "services/native_ad_manger.h"
#include "ui/simple_button.h"

namespace yoink {

namespace {
const std::string kCount = "count";
// The two angles differ by about 6.28 radians, so each counted second sweeps the disc through one
// full turn.
constexpr float kTurnFrom = 7.85f, kTurnTo = 1.57f;
}  // namespace

void UnlockScreen::fields(FieldList& f) {
    f("handSkin", handSkin);
    f("hand", hand);
    f("handMesh", handMesh);
    f("sleeveMesh", sleeveMesh);
    f("countDownDisc", countDownDisc);
    f("countDownText", countDownText);
    f("countDownSeconds", countDownSeconds);
    f("getButton", getButton);
    f("noThanks", noThanks);
    f("skinsAfterRewardedUI", skinsAfterRewardedUI);
}

void UnlockScreen::operations(OperationList& ops) {
    ops("getSkin", [this] { getSkin(); });
    ops("onNoThanks", [this] { onNoThanks(); });
    ops("countDown", [this] { countDown(); });
}

void UnlockScreen::onBegin() {
    if (handSkin) {
        if (handMesh && handSkin->handMaterial) handMesh->setMaterial(handSkin->handMaterial);
        if (sleeveMesh && handSkin->sleeveMaterial) sleeveMesh->setMaterial(handSkin->sleeveMaterial);
    }
    if (getButton) getButton->onMouseDown.add(*this, [this] { getSkin(); });
    if (noThanks) noThanks->onMouseDown.add(*this, [this] { onNoThanks(); });
    if (countDownDisc) angEnd = countDownDisc->angRadiansEnd;
    // The ad's reward reaches this screen through this subscription; onDestroy removes it.
    if (GameManager* gm = GameManager::Instance()) gm->OnUnlockSkinReward.add(*this, [this] { gotSkin(); });
    countDown();
}

void UnlockScreen::countDown() {
    // Starting at 3, the text shows 3, 2 and 1 for one turn each, and the next call finds 0 and
    // closes. Once the skin has been asked for, running out no longer closes the screen.
    if (countDownSeconds <= 0 && !gettingSkin) {
        Ref<UnlockScreen> self(*this);
        tween::scale(transform(), 0.65f, 0.25f).ease(Ease::InBack).delay(0.05f).onComplete([self] {
            // gettingSkin is read again here because the button can still be pressed during the
            // 0.3 s of delay and shrinking.
            if (self && !self->gettingSkin) self->object().setActive(false);
        });
        return;
    }
    if (countDownText) countDownText->text = std::to_string(countDownSeconds);
    // The tween starts from what its getter returns, so the angle has to be wound back before each
    // turn.
    angEnd = kTurnFrom;
    Ref<UnlockScreen> self(*this);
    tween::value(
        world(), [this] { return angEnd; },
        [this](float a) {
            angEnd = a;
            if (countDownDisc) countDownDisc->angRadiansEnd = a;
        },
        kTurnTo, kTurnSeconds, this)
        .ease(Ease::Linear)
        .id(kCount)
        .onComplete([self] {
            if (self) self->countDown();
        });
    --countDownSeconds;
}

void UnlockScreen::getSkin() {
    // Blocks a second press, which would otherwise open another ad or grant again.
    if (gettingSkin) return;
    gettingSkin = true;
    if (countDownText) countDownText->object().setActive(false);
    if (countDownDisc) countDownDisc->object().setActive(false);
    NativeAdManger* ads = NativeAdManger::Instance();
    // Without an ad manager or a publisher service there is no ad to wait for, so the reward is
    // given directly.
    if (!ads || !platform::services().publisher) {
        log::warn("NO ADS IN EDITOR, get reward anyway");
        gotSkin();
        return;
    }
    if (getButton) getButton->object().setActive(false);
    Ref<UnlockScreen> self(*this);
    // The reward callback captures nothing and just raises the signal, so it doesn't depend on
    // this screen still existing. The skip callback does need the screen and checks its reference
    // first.
    ads->OpenAd(
        kPlacement,
        [] {
            if (GameManager* gm = GameManager::Instance()) gm->OnUnlockSkinReward.invoke();
        },
        [self] {
            if (self) self->onRewardedSkipped();
        });
}

void UnlockScreen::gotSkin() {
    GameManager* gm = GameManager::Instance();
    // One skin per offer: a second reward signal finds the hand already handed over.
    if (!gm || !handSkin) return;
    log::info("Rewarded AD COMPLETED - SKIN ");
    gm->RewardedWatchedInLevel = true;
    // The unlock is applied to the loaded skin, the current choice, the player's hand and the
    // stored progress; the gauge and other readers of `locked` see it at once.
    handSkin->locked = false;
    gm->handSkin = handSkin;
    if (gm->player) gm->player->setSkin(handSkin);
    Progress::unlockSkin(handSkin->id);
    if (skinsAfterRewardedUI) {
        SceneObject& panel = world().instantiate(*skinsAfterRewardedUI);
        auto* ui = panel.getComponent<SkinsAfterRewardedUI>();
        if (ui && ui->handParent && hand) {
            // The preview hand moves to the reward panel before this object is switched off below,
            // so it doesn't vanish with this screen.
            hand->setParent(ui->handParent.get());
            hand->setPosition({0.1f, 0, 0});
            hand->setLocalScale(Vec3(12));
        }
    }
    log::info("getskin");
    stopCount();
    // Cleared last, after everything above has used it; from here on gotSkin() returns early.
    handSkin = {};
    object().setActive(false);
}

void UnlockScreen::onRewardedSkipped() {
    log::info("Rewarded AD SKIPPED - SKIN ");
    if (getButton) getButton->object().setActive(true);
}

void UnlockScreen::onNoThanks() {
    object().setActive(false);
    stopCount();
}

// Kills by id, which ends the turn without the closing shrink, as that tween doesn't carry the id.
void UnlockScreen::stopCount() { Tweens::of(world()).kill(TweenId(kCount)); }

// The main UI is set on each call, but the ad view is switched just when its state has to change.
// nativeHidden_ pairs the calls, so the repeat from onDestroy after onDisable doesn't switch it
// twice.
void UnlockScreen::setMainUI(bool shown) {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->mainUI) gm->mainUI->object().setActive(shown);
    // The win screen's native ad is no part of the main UI, but it would sit over the offer too.
    if (shown != nativeHidden_ || !NativeAdManger::IsInstantiated()) return;
    NativeAdManger* ads = NativeAdManger::Instance();
    if (shown) ads->CloseNoYsView();
    else ads->OpenNoYsView();
    nativeHidden_ = !shown;
}

void UnlockScreen::onEnable() { setMainUI(false); }
void UnlockScreen::onDisable() { setMainUI(true); }

// Drops the reward subscription, then restores the UI and stops the count, in case the screen goes
// without having been closed first.
void UnlockScreen::onDestroy() {
    if (GameManager* gm = GameManager::Instance()) gm->OnUnlockSkinReward.removeAll(*this);
    setMainUI(true);
    stopCount();
}

}  // namespace yoink
