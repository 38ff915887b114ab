#pragma once
// The warning sign over a shooter: follows its target at `offset` and shows for 1.5 s on each
// Warn(). Drawn by the vector shapes under the ShapeGroup on its own object.
#include "engine/core/component.h"

namespace yoink {

class ShapeGroup;

class InGameUIMarker : public Component {
    YOINK_COMPONENT(InGameUIMarker)
public:
    static constexpr float kWarnSeconds = 1.5f;

    Vec3 offset{0, 0, 0};
    Ref<Transform> target;
    float blinkRate = -1;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    // Shows the marker; it hides itself 1.5 s later (a second warning does not extend that).
    void Warn();

protected:
    void onCreate() override;
    void onFrame() override;

private:
    void resetWarn();
    void toggleBlink();

    Ref<ShapeGroup> shapeGroup;
    Color startColor{1, 1, 1, 1};
    bool isOn = false;
};

}  // namespace yoink
