#pragma once
// Anchored rectangles. Every UI object below a Canvas is laid out inside its parent's
// rectangle: the anchors pick a point or a stretch of the parent (fractions, 0..1 from the
// bottom-left), the pivot is the point of the object that sits at the anchored position, and
// sizeDelta is the size beyond what the anchors span. Units are canvas units (screen pixels
// divided by the canvas scale factor). An object without a RectTransform fills its parent.
//
// The transform's local scale (x, y) scales the object and everything below it around its
// pivot; rotation and position of the Transform are ignored below a canvas.
//
// Reads are computed on demand from the hierarchy (no cached layout), so a write — by code or
// a tween through a getter and setter — shows on the next query or frame.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

struct UiRect {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside.
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// An object's layout: its rectangle in its own layout space and the map from that space to
// screen pixels (per axis: screen = scale * p + offset).
struct UiFrame {
    UiRect rect;
    Vec2 scale{1, 1}, offset{0, 0};
    Vec2 toScreen(Vec2 p) const { return scale * p + offset; }
    UiRect screenRect() const { return {toScreen(rect.min), toScreen(rect.max)}; }
};

class RectTransform final : public Component {
    YOINK_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot from the anchor reference point, canvas units
    Vec2 sizeDelta{100, 100};

    void fields(FieldList& f) override;

    // Both anchors at once; stretch() spans the whole parent with no margin.
    void setAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
    void stretch();
    // The rectangle in the parent's layout space (before this object's scale).
    UiRect layoutRect() const;
    Vec2 size() const { return layoutRect().size(); }
    // Where the object is on screen, pixels from the bottom-left, scales included.
    UiRect screenRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<Vec2, 4> screenCorners() const;
};

// The layout of `object` (its canvas's root frame for a canvas object; the screen in pixels
// when no canvas is above). `visual` adds the pressed look of buttons (a small squash) that
// drawing shows and hit tests ignore.
UiFrame uiFrameOf(const SceneObject& object, bool visual = false);
// The frame of `child` inside its parent's frame.
UiFrame uiChildFrame(const UiFrame& parent, const SceneObject& child, bool visual);

}  // namespace yoink
