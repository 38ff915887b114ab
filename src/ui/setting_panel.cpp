/*
 * Ties three settings switches to the preference store, the audio volume and the game manager.
 * Stored values are read at creation and pushed out to the toggles and the systems; from begin on,
 * a flipped toggle runs its handler, which applies and stores the new value. Opening and closing
 * the panel also tells the start menu to switch its push item off and on.
 */
#include "ui/setting_panel.h"

#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/game_manager.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "ui/click.h"
#include "ui/start_ui.h"

namespace yoink {

void SettingPanel::fields(FieldList& f) {
    f("startUI", startUI);
    f("tgl_sound", tgl_sound);
    f("tgl_vibrator", tgl_vibrator);
    f("tgl_shake", tgl_shake);
    f("btn_yszc", btn_yszc);
}

void SettingPanel::operations(OperationList& ops) {
    ops("OnOpen", [this] { OnOpen(); });
    ops("OnClose", [this] { OnClose(); });
    ops("OpenUserAgreementByWeb", [this] { OpenUserAgreementByWeb(); });
    ops("OpenPrivacyPolicy", [this] { OpenPrivacyPolicy(); });
    ops("OpenLicences", [this] { OpenLicences(); });
}

// Sets the toggles without notifying, so loading the stored values neither plays a click nor
// writes them back. Without a game manager the haptics and shake flags stay unapplied, while the
// volume and the toggles are still set.
void SettingPanel::GetPrefs() {
    sound = Progress::readSwitch("sound");
    taptic = Progress::readSwitch("haptic");
    if (tgl_vibrator) tgl_vibrator->setIsOnWithoutNotify(taptic == 1);
    shake = Progress::readSwitch("shake");
    if (tgl_shake) tgl_shake->setIsOnWithoutNotify(shake == 1);
    if (GameManager* gm = GameManager::Instance()) {
        gm->haptics = taptic == 1;
        gm->cameraShake = shake == 1;
    }
    AudioSystem::of(world()).setVolume(sound == 1 ? 1.0f : 0.0f);
    if (tgl_sound) tgl_sound->setIsOnWithoutNotify(sound == 1);
}

// Listeners are added after GetPrefs has run in onCreate. Each captures this and reads its
// toggle's state at the moment of the change.
void SettingPanel::onBegin() {
    if (btn_yszc) btn_yszc->onClick.add(*this, [this] { OpenPrivacyPolicy(); });
    if (tgl_sound) tgl_sound->onValueChanged.add(*this, [this] { OnChangeSounde(tgl_sound->isOn); });
    if (tgl_vibrator) tgl_vibrator->onValueChanged.add(*this, [this] { OnChangeVibrator(tgl_vibrator->isOn); });
    if (tgl_shake) tgl_shake->onValueChanged.add(*this, [this] { OnChangeShake(tgl_shake->isOn); });
}

void SettingPanel::OnChangeSounde(bool value) {
    playClick();
    // Keeps the toggle in step when this is called directly and not by the toggle itself;
    // notifying here would call this handler again.
    if (tgl_sound) tgl_sound->setIsOnWithoutNotify(value);
    sound = value ? 1 : 0;
    AudioSystem::of(world()).setVolume(value ? 1.0f : 0.0f);
    Progress::writeSwitch("sound", sound);
}

void SettingPanel::OnChangeVibrator(bool value) {
    playClick();
    if (tgl_vibrator) tgl_vibrator->setIsOnWithoutNotify(value);
    taptic = value ? 1 : 0;
    Progress::writeSwitch("haptic", taptic);
    // The preference is written even when no game manager exists; a later GetPrefs then hands it
    // over.
    if (GameManager* gm = GameManager::Instance()) gm->haptics = taptic == 1;
}

void SettingPanel::OnChangeShake(bool value) {
    playClick();
    if (tgl_shake) tgl_shake->setIsOnWithoutNotify(value);
    shake = value ? 1 : 0;
    Progress::writeSwitch("shake", shake);
    if (GameManager* gm = GameManager::Instance()) gm->cameraShake = value;
}

void SettingPanel::OpenPrivacyPolicy() {
    playClick();
    // Without a publisher service the press just clicks.
    if (auto* sdk = platform::services().publisher) sdk->OpenPrivacyPolicy();
}

void SettingPanel::OpenUserAgreementByWeb() {
    playClick();
    if (auto* sdk = platform::services().publisher) sdk->OpenUserAgreementNoCompany();
}

void SettingPanel::OpenLicences() {
    playClick();
    if (auto* sdk = platform::services().publisher) sdk->OpenLicences();
}

void SettingPanel::OnOpen() {
    playClick();
    object().setActive(true);
    if (startUI) startUI->ActivationPushItem(false);
}

void SettingPanel::OnClose() {
    playClick();
    object().setActive(false);
    if (startUI) startUI->ActivationPushItem(true);
}

}  // namespace yoink
