#pragma once
// The start menu's world-space part: the level caption and the shop button.
#include "engine/core/component.h"

namespace yoink {

class WorldText;
class ScreenAnchor;

class StartScreen : public Component {
    YOINK_COMPONENT(StartScreen)
public:
    Ref<WorldText> levelText;
    Ref<ScreenAnchor> shopbuttonAnchor;

    // From this level index on the power-up panel shares the screen: the shop button moves.
    static constexpr int kShopMoveLevel = 4;
    static constexpr float kShopMovedCenter = 4.6f;

    void fields(FieldList& f) override;

protected:
    void onBegin() override;
};

}  // namespace yoink
