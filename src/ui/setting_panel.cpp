#include "ui/setting_panel.h"

#include "engine/audio/audio_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/game_manager.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "ui/click.h"
#include "ui/start_ui.h"

namespace yoink {

namespace {
int readSwitch(const char* key) {
    PrefStore* p = platform::services().prefs;
    if (!p) return 1;
    if (p->hasKey(key)) return p->getInt(key) == 1 ? 1 : 0;
    p->setInt(key, 1);
    return 1;
}

void writeSwitch(const char* key, int value) {
    if (PrefStore* p = platform::services().prefs) p->setInt(key, value);
}
}  // namespace

void SettingPanel::fields(FieldList& f) {
    f("startUI", startUI);
    f("tgl_sound", tgl_sound);
    f("tgl_vibrator", tgl_vibrator);
    f("btn_yszc", btn_yszc);
}

void SettingPanel::operations(OperationList& ops) {
    ops("OnOpen", [this] { OnOpen(); });
    ops("OnClose", [this] { OnClose(); });
    ops("OpenUserAgreementByWeb", [this] { OpenUserAgreementByWeb(); });
    ops("OpenPrivacyPolicy", [this] { OpenPrivacyPolicy(); });
}

void SettingPanel::GetPrefs() {
    sound = readSwitch("sound");
    taptic = readSwitch("haptic");
    if (tgl_vibrator) tgl_vibrator->setIsOnWithoutNotify(taptic == 1);
    if (GameManager* gm = GameManager::Instance()) gm->haptics = taptic == 1;
    AudioSystem::of(world()).setVolume(sound == 1 ? 1.0f : 0.0f);
    if (tgl_sound) tgl_sound->setIsOnWithoutNotify(sound == 1);
}

void SettingPanel::onBegin() {
    if (btn_yszc) btn_yszc->onClick.add(*this, [this] { OpenPrivacyPolicy(); });
    if (tgl_sound) tgl_sound->onValueChanged.add(*this, [this] { OnChangeSounde(tgl_sound->isOn); });
    if (tgl_vibrator) tgl_vibrator->onValueChanged.add(*this, [this] { OnChangeVibrator(tgl_vibrator->isOn); });
}

void SettingPanel::OnChangeSounde(bool value) {
    playClick();
    if (tgl_sound) tgl_sound->setIsOnWithoutNotify(value);
    sound = value ? 1 : 0;
    AudioSystem::of(world()).setVolume(value ? 1.0f : 0.0f);
    writeSwitch("sound", sound);
}

void SettingPanel::OnChangeVibrator(bool value) {
    playClick();
    if (tgl_vibrator) tgl_vibrator->setIsOnWithoutNotify(value);
    taptic = value ? 1 : 0;
    writeSwitch("haptic", taptic);
    if (GameManager* gm = GameManager::Instance()) gm->haptics = taptic == 1;
}

void SettingPanel::OpenPrivacyPolicy() {
    playClick();
    if (auto* sdk = platform::services().publisher) sdk->OpenPrivacyPolicy();
}

void SettingPanel::OpenUserAgreementByWeb() {
    playClick();
    if (auto* sdk = platform::services().publisher) sdk->OpenUserAgreementNoCompany();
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
