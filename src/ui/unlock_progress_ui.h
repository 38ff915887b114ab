#pragma once
// The win screen's gauge towards the next hand skin: a bar, a percentage and a door that opens
// further with each level, the target skin on a preview hand. Skins come in the order of their
// unlock levels; once every level is passed, the skins still locked come round one every four
// levels. The level that fills the gauge opens the offer screen.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "game/hand_skin.h"

namespace yoink {

class Renderer;
class UnlockScreen;
class WorldText;

// Where the gauge stands for progress level L over skins sorted by unlock level.
struct UnlockGauge {
    const HandSkin* target = nullptr;  // null: no gauge
    float startPercent = 0;            // before this level, 0..1 (may be negative: clamp)
    float percent = 0;                 // after it
    bool willUnlock = false;
};
// A skin is still to be won while its `locked` is set.
UnlockGauge unlockGaugeFor(int L, const std::vector<const HandSkin*>& sorted);

class UnlockProgressUI : public Component {
    YOINK_COMPONENT(UnlockProgressUI)
public:
    Ref<Renderer> handMesh, sleeveMesh;
    Ref<WorldText> percentText;
    Ref<Transform> percentBar;
    Ref<Transform> door, doorShadow;
    AssetRef<HandSkin> target;
    float unlockPercent = 0;
    float unlockStartPercent = 0;
    bool willUnlock = false;
    Ref<UnlockScreen> unlockScreen;
    Ref<SceneObject> unlockScreenTemplate;
    Ref<SceneObject> continueButtonWinScreen;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void animateIn(float time, float delay);
    void showUnlock();

    static constexpr float kShowUnlockDelay = 2.4f;
    // The percentage as the gauge prints it: rounded half to even, no decimals.
    static std::string percentLabel(float fraction);

protected:
    void onBegin() override;

private:
    void hide();
};

}  // namespace yoink
