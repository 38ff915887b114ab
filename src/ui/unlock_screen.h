#pragma once
// The offer of a newly reached skin: a three-second count-down, a get button behind a rewarded
// video and a no-thanks. Taking the skin wears it at once and shows it on a presentation panel.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "game/hand_skin.h"

namespace yoink {

class Disc;
class Renderer;
class SimpleButton;
class WorldText;

class UnlockScreen : public Component {
    YOINK_COMPONENT(UnlockScreen)
public:
    AssetRef<HandSkin> handSkin;  // set by the gauge right after it made the screen
    Ref<Transform> hand;
    Ref<Renderer> handMesh, sleeveMesh;
    Ref<Disc> countDownDisc;
    Ref<WorldText> countDownText;
    int countDownSeconds = 3;
    Ref<SimpleButton> getButton, noThanks;
    Ref<SceneObject> skinsAfterRewardedUI;  // template of the presentation panel
    float angEnd = 0;
    bool gettingSkin = false;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void countDown();
    void getSkin();
    void gotSkin();
    void onNoThanks();
    void onRewardedSkipped();
    void onRewardedCompleted() {}

    // The rewarded video behind the get button.
    static constexpr const char* kPlacement = "skin_mfzs";
    static constexpr float kTurnSeconds = 1.25f;

protected:
    void onBegin() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void stopCount();
    void setMainUI(bool shown);
    bool nativeHidden_ = false;
};

class SkinsAfterRewardedUI : public Component {
    YOINK_COMPONENT(SkinsAfterRewardedUI)
public:
    Ref<Transform> handParent;
    void fields(FieldList& f) override { f("handParent", handParent); }
};

}  // namespace yoink
