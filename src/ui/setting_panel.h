#pragma once
// The settings panel of the start menu: the sound, vibration and camera-shake switches, kept in
// the preference store ("sound", "haptic", "shake": 1 on, 0 off, 1 when missing), the two policy
// pages and the licences page (the third-party notices the program carries).
#include "engine/core/component.h"

namespace yoink {

class StartUI;
class Toggle;
class Button;

class SettingPanel : public Component {
    YOINK_COMPONENT(SettingPanel)
public:
    Ref<StartUI> startUI;
    Ref<Toggle> tgl_sound, tgl_vibrator, tgl_shake;
    Ref<Button> btn_yszc;
    int sound = 1;
    int taptic = 1;
    int shake = 1;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void GetPrefs();
    void OnOpen();
    void OnClose();
    void OpenUserAgreementByWeb();
    void OpenPrivacyPolicy();
    void OpenLicences();
    void OnChangeSounde(bool value);
    void OnChangeVibrator(bool value);
    void OnChangeShake(bool value);

protected:
    void onCreate() override { GetPrefs(); }
    void onBegin() override;
};

}  // namespace yoink
