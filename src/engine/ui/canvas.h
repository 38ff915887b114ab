#pragma once
// Screen-space canvases. A Canvas makes its object the root of a UI tree drawn over every
// camera: the objects below it are laid out with RectTransforms inside the canvas rectangle
// (the whole screen, in canvas units) and drawn depth-first, parents under their children,
// later siblings over earlier ones. Canvases draw by ascending sortingOrder; equal orders in
// the order they were enabled. A Canvas below another canvas starts a tree of its own.
//
// The scale mode fits one layout to any screen: ScaleWithScreenSize scales the reference
// resolution to the screen, matching its width (match 0), its height (1) or in between (on
// a log scale, so 0.5 halves the difference of two aspect ratios evenly).
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/screen_overlay.h"
#include "engine/ui/rect_transform.h"

namespace yoink {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Screen pixels per unit of a layout made for `referenceResolution`, scaled to `screen` the
// way ScaleWithScreenSize does.
float referenceScale(Vec2 screen, Vec2 referenceResolution, float matchWidthOrHeight);
std::span<const EnumName> fieldEnumNames(CanvasScaleMode);

class Canvas final : public Component, public ScreenOverlay {
    YOINK_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;                // ConstantPixelSize: screen pixels per unit
    Vec2 referenceResolution{1280, 720};  // ScaleWithScreenSize: the layout's design size
    float matchWidthOrHeight = 0.5f;      // 0 width .. 1 height

    void fields(FieldList& f) override;

    // Screen pixels per canvas unit on the current screen.
    float pixelsPerUnit() const;
    // The canvas rectangle (0, 0)..screen / pixelsPerUnit and its map to screen pixels.
    UiFrame rootFrame() const;
    // Enabled canvases on active objects, bottom first (the order they draw in).
    static std::vector<Canvas*> allInOrder(World& world);
    // The canvas whose tree `object` belongs to, or null.
    static Canvas* of(const SceneObject& object);

    int overlayOrder() const override { return sortingOrder; }
    void tessellateOverlay(ShapeMesh& out, Vec2 screen, float pixelScale) const override;

protected:
    void onEnable() override;
    void onDisable() override;
};

// Fades, locks and lets presses through a whole subtree. Nested groups multiply their alphas;
// any group that is not interactable or does not block makes its subtree so.
class CanvasGroup final : public Component {
    YOINK_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;    // false: buttons and toggles below ignore presses
    bool blocksRaycasts = true;  // false: presses pass through the subtree as if it were absent

    void fields(FieldList& f) override;
};

}  // namespace yoink
