#pragma once
// The level's progress bar in the HUD: a line whose end moves with the share of the level's
// enemies killed, between the current and the next level's numbers.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

class WorldText;
class Line;

class LevelProgressUI : public Component {
    YOINK_COMPONENT(LevelProgressUI)
public:
    Ref<WorldText> levelTitle, levelText1, levelText2;
    Ref<Line> progressLine;
    float percent = 0;       // the fraction drawn now
    Vec3 lineEndP{0, 0, 0};  // the line's full-length end, taken at begin

    void fields(FieldList& f) override;

protected:
    void onBegin() override;
    void onFrame() override;

private:
    void draw(float fraction);
};

}  // namespace yoink
