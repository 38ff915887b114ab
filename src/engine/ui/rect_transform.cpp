/*
 * Works out UI rectangles by climbing the parents to a canvas or the topmost object, then deriving
 * one frame per object on the way back. A frame keeps its rectangle free of scale and carries the
 * scale in a separate map to the screen, so scaling an object does not change how its children are
 * laid out. No result is stored, so each query repeats the climb.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace yoink {

namespace {
// The rectangle of `rt` inside `parent` (Unity-style anchored layout).
UiRect place(const RectTransform& rt, const UiRect& parent) {
    Vec2 ps = parent.size();
    Vec2 lo = parent.min + ps * rt.anchorMin, hi = parent.min + ps * rt.anchorMax;
    // Per axis, with a parent spanning 0 to 400, both anchors and the pivot at 0.5, a position of
    // 10 and a sizeDelta of 100: the pivot lands at 210 and the result spans 160 to 260. With
    // anchors 0 and 1, a sizeDelta of -20 gives a width of 380.
    Vec2 size = hi - lo + rt.sizeDelta;
    Vec2 pivotAt = lo + (hi - lo) * rt.pivot + rt.anchoredPosition;
    Vec2 min = pivotAt - size * rt.pivot;
    return {min, min + size};
}

// What an object with no canvas above it lives in: the screen, in pixels.
UiFrame screenFrame(const SceneObject& object) {
    // An object outside a world has no screen to ask, so the default size stands in.
    Vec2 screen = object.world() ? Screen::of(*object.world()).size()
                                 : Vec2{float(Screen::kDefaultWidth), float(Screen::kDefaultHeight)};
    return UiFrame{{{0, 0}, screen}};
}
}  // namespace

void RectTransform::fields(FieldList& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

// The pivot is left alone: with no extra size or offset, it cancels out of the result.
void RectTransform::stretch() {
    setAnchors({0, 0}, {1, 1});
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

UiRect RectTransform::layoutRect() const {
    const SceneObject* parent = object().parent();
    return place(*this, parent ? uiFrameOf(*parent).rect : screenFrame(object()).rect);
}

UiRect RectTransform::screenRect() const { return uiFrameOf(object()).screenRect(); }

std::array<Vec2, 4> RectTransform::screenCorners() const {
    UiRect r = screenRect();
    return {r.min, Vec2{r.min.x, r.max.y}, r.max, Vec2{r.max.x, r.min.y}};
}

UiFrame uiChildFrame(const UiFrame& parent, const SceneObject& child, bool visual) {
    UiFrame f = parent;
    const RectTransform* rt = child.getComponent<RectTransform>();
    if (!rt) return f;  // fills the parent
    f.rect = place(*rt, parent.rect);
    Vec2 s{child.transform().localScale()};
    if (s != Vec2{1, 1}) {
        // Scale about the pivot: q -> pivot + s (q - pivot), then the parent's map.
        Vec2 pivotAt = f.rect.min + f.rect.size() * rt->pivot;
        // With an identity parent, a pivot at 100 and a scale of 0.5, the offset is 50: 100 stays
        // at 100 and 200 maps to 150.
        f.offset = parent.toScreen(pivotAt - s * pivotAt);
        f.scale = parent.scale * s;
    }
    float press = 1;
    if (visual)
        for (const Selectable* sel : child.getComponents<Selectable>()) press *= sel->visualScale();
    if (press != 1) {
        // The pressed squash stays centred whatever the pivot.
        Vec2 c = f.rect.center();
        // The offset must be set before the scale changes, because toScreen() here has to use the
        // scale without the squash.
        f.offset = f.toScreen(c - press * c);
        f.scale *= press;
    }
    return f;
}

UiFrame uiFrameOf(const SceneObject& object, bool visual) {
    // A canvas ends the climb, so nothing above it affects the layout.
    if (const Canvas* c = object.getComponent<Canvas>()) return c->rootFrame();
    if (const SceneObject* parent = object.parent()) return uiChildFrame(uiFrameOf(*parent, visual), object, visual);
    return uiChildFrame(screenFrame(object), object, visual);
}

}  // namespace yoink
