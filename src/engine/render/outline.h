#pragma once
// A highlight outline around every renderer on the object and its children, drawn after the
// camera's scene. The colour may be high-dynamic-range (channels above 1): it is shown at its
// hue with the largest channel brought down to 1. The width is in screen pixels at render
// scale 1. The outline shows while the component is enabled.
#include <span>

#include "engine/core/component.h"

namespace yoink {

enum class OutlineMode {
    OutlineAll,      // the whole silhouette, also where other objects hide it
    OutlineVisible,  // only around the parts the camera sees
};
std::span<const EnumName> fieldEnumNames(OutlineMode);

class Outline : public Component {
    YOINK_COMPONENT(Outline)
public:
    OutlineMode mode = OutlineMode::OutlineAll;
    Color outlineColor{1, 1, 1, 1};
    float outlineWidth = 2;

    void fields(FieldList& f) override {
        f("mode", mode);
        f("outlineColor", outlineColor);
        f("outlineWidth", outlineWidth);
    }
    // The colour as drawn: the hue of `outlineColor` with no channel above 1.
    Color displayColor() const;

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace yoink
