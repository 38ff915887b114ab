#pragma once
// The coin counter: runs the shown number towards the game manager's total a step a frame, in
// the biggest power of ten (up to 1000) that the gap still exceeds, so big rewards count up
// quickly and small ones visibly.
#include "engine/core/component.h"

namespace yoink {

class WorldText;

class CoinUI : public Component {
    YOINK_COMPONENT(CoinUI)
public:
    Ref<WorldText> txtCoins;
    int coins = 0;  // the value shown now

    void fields(FieldList& f) override;

    // The next shown value on the way from `shown` to `total`.
    static int stepTowards(int shown, int total);

protected:
    void onBegin() override;
    void onFrame() override;

private:
    void show();
};

}  // namespace yoink
