/*
 * Sizes screen canvases, finds and orders them, and turns their object trees into shapes. The
 * scale mode gives a pixels-per-unit factor, from which rootFrame derives the rectangle that the
 * tree walk starts from. Enabling a canvas registers it with the render scene's overlay list, and
 * allInOrder reads that same list, so disabled canvases are absent from it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render_scene.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"

namespace yoink {

namespace {
constexpr EnumName kScaleModes[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
}

std::span<const EnumName> fieldEnumNames(CanvasScaleMode) { return kScaleModes; }

void Canvas::fields(FieldList& f) {
    f("sortingOrder", sortingOrder);
    f("scaleMode", scaleMode);
    f("scaleFactor", scaleFactor);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
}

float referenceScale(Vec2 screen, Vec2 referenceResolution, float matchWidthOrHeight) {
    // Keeps the divisions below away from a zero or negative reference size.
    const Vec2 ref = glm::max(referenceResolution, Vec2{1, 1});
    // Interpolated on a log scale: a screen twice as wide and half as tall at match 0.5 keeps 1.
    const float w = std::log2(screen.x / ref.x), h = std::log2(screen.y / ref.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 2560x720 screen against 1280x720 gives w = 1 and h = 0, so match 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(w + (h - w) * m);
}

float Canvas::pixelsPerUnit() const {
    // The floor matters because rootFrame divides by this value.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-3f);
    return referenceScale(Screen::of(world()).size(), referenceResolution, matchWidthOrHeight);
}

UiFrame Canvas::rootFrame() const {
    const float k = pixelsPerUnit();
    return UiFrame{{{0, 0}, Screen::of(world()).size() / k}, {k, k}, {0, 0}};
}

std::vector<Canvas*> Canvas::allInOrder(World& world) {
    std::vector<Canvas*> out;
    // Looks the scene up without creating it; a world that has none gives an empty list.
    if (RenderScene* scene = world.subsystem<RenderScene>())
        for (ScreenOverlay* o : scene->screenOverlays)
            if (auto* c = dynamic_cast<Canvas*>(o)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Takes the nearest canvas, starting with the object itself, whether or not it is enabled.
Canvas* Canvas::of(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

void Canvas::tessellateOverlay(ShapeMesh& out, Vec2, float pixelScale) const {
    ui_detail::walkCanvas(*this, true, [&](const SceneObject& o, const ui_detail::NodeState& st) {
        // Skips only this object's own graphics; the walk still goes on to its children.
        if (st.alpha <= 0) return;
        UiPaint p{{st.frame.screenRect().min * pixelScale, st.frame.screenRect().max * pixelScale},
                  st.frame.scale * pixelScale,
                  st.alpha,
                  pixelScale};
        for (const Graphic* g : o.getComponents<Graphic>())
            if (g->enabled()) g->paint(out, p);
    });
}

void Canvas::onEnable() { RenderScene::of(world()).screenOverlays.add(this); }
void Canvas::onDisable() { RenderScene::of(world()).screenOverlays.remove(this); }

void CanvasGroup::fields(FieldList& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
}

}  // namespace yoink
