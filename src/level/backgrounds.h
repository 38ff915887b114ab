#pragma once
// Background gradient shapes behind the level, coloured from its theme.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace yoink {

class RegularPolygon;
class Quad;

// The polygon's fill runs from `bottom` (its start) to `top` (its end).
class BackgroundGradientPoly : public Component {
    YOINK_COMPONENT(BackgroundGradientPoly)
public:
    void SetColors(Color top, Color bottom);

protected:
    void onCreate() override;

private:
    Ref<RegularPolygon> quad;
};

// The quad's edges take the colours crosswise: its top gets `bottom`, its bottom gets `top`.
class BackgroundGradientQuad : public Component {
    YOINK_COMPONENT(BackgroundGradientQuad)
public:
    void SetColors(Color top, Color bottom);

protected:
    void onCreate() override;

private:
    Ref<Quad> quad;
};

// A list of background transforms; carried for the scenes, no behaviour.
class BackgroundSelect : public Component {
    YOINK_COMPONENT(BackgroundSelect)
public:
    std::vector<Ref<Transform>> Backgrounds;
    void fields(FieldList& f) override { f("Backgrounds", Backgrounds); }
};

}  // namespace yoink
