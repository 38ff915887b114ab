#pragma once
// Base of what a canvas draws: images and texts. A graphic draws in its object's rectangle
// when it is enabled on an active object under an enabled canvas. Its colour is the authored
// `color` times the state tint buttons set (pressed, disabled) times the alpha of every
// CanvasGroup above it; an alpha of 0 draws nothing but still catches presses (turn off
// raycastTarget or a group's blocksRaycasts to let them through).
#include "engine/render/shape_mesh.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_element.h"

namespace yoink {

// What a graphic is asked to draw into: output pixels (screen pixels times the capture
// multiplier), with the canvas scale at this object.
struct UiPaint {
    UiRect rect;     // the object's rectangle
    Vec2 unitScale;  // output pixels per canvas unit, per axis
    float alpha;     // product of the canvas-group alphas above
    float pixel;     // one screen pixel in output pixels (anti-aliasing width)
};

class Graphic : public UiElement {
public:
    Color color{1, 1, 1, 1};

    void fields(FieldList& f) override;

    // Run-time tint over `color`, not saved (buttons show their states with it).
    void setStateTint(Color tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }
    // The colour to draw with under groups of total alpha `groupAlpha`.
    Color paintColor(float groupAlpha) const;

    // Appends this graphic's triangles. Called by its canvas while drawing; must not change
    // the world.
    virtual void paint(ShapeMesh& out, const UiPaint& p) const = 0;

private:
    Color stateTint_{1, 1, 1, 1};
};

}  // namespace yoink
