#pragma once
// A burst of coins that fly to the coin counter in the top-right corner of the UI camera's
// view, each gone on arrival: the win screen's, and a small one from each kill. The coins only
// show, so their scatter comes from a source of the effect's own, never the game's.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

class WinCoinsEffect : public Component {
    YOINK_COMPONENT(WinCoinsEffect)
public:
    bool isUI = false;  // start near the screen's lower centre, not at the object
    Ref<SceneObject> coinTemplate;
    int coins = kCoins;
    float spread = 0.75f;  // how far from the start each coin may appear, per axis

    static constexpr int kCoins = 20;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;
    void showCoins();

    // Where the coins go: under the counter, or (3, 6.8) at the effect's depth without a UI
    // camera.
    Vec3 targetPoint() const;

protected:
    void onBegin() override { showCoins(); }
};

}  // namespace yoink
