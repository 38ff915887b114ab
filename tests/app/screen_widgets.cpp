/*
 * Works out which texts and pressable objects show on screen in the current frame, then names the
 * faults of their placing. visibleWidgets gathers two lists, the candidates and the surfaces that
 * may hide them, first from the world the UI camera sees and then from the canvases in draw order.
 * It filters the candidates once both lists are complete, because a cover may be gathered after
 * the widget it hides. World shapes are projected to pixels on the way, so both sources can be
 * compared as plain rectangles. layoutFaults then needs just the resulting list and the screen
 * size.
 */
#include "screen_widgets.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/shapes.h"
#include "engine/render/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_text.h"
#include "game/ui_camera.h"
#include "ui/simple_button.h"
#include "ui/text_shadow.h"

namespace yoink::test {
namespace {

constexpr float kSlack = 1;  // pixels: anti-aliased edges may touch

// Starts inside out, with min above max, so the first point added sets both corners. Each add
// touches both axes, which is why empty() can test x alone.
struct Box {
    UiRect rect{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    float depth = std::numeric_limits<float>::max();  // nearest point's distance from the camera
    bool empty() const { return rect.min.x > rect.max.x; }
    void add(Vec3 s) {
        rect.min = {std::min(rect.min.x, s.x), std::min(rect.min.y, s.y)};
        rect.max = {std::max(rect.max.x, s.x), std::max(rect.max.y, s.y)};
        depth = std::min(depth, s.z);
    }
    void add(const Box& b) {
        // An empty box's corners are the float limits; adding them would stretch this box over the
        // whole number range.
        if (b.empty()) return;
        add(Vec3{b.rect.min.x, b.rect.min.y, b.depth});
        add(Vec3{b.rect.max.x, b.rect.max.y, b.depth});
    }
};

// A widget with what may hide it.
struct Seen {
    ScreenWidget widget;
    int order = 0;             // canvas draw order; -1 for the world, drawn under every canvas
    float depth = 0;           // world: distance from the UI camera
    bool depthTested = false;  // world: every part can be hidden by nearer opaque shapes
};

struct Cover {
    UiRect rect;
    const SceneObject* object;
    int order;    // canvas draw order, or -1 for a world quad
    float depth;  // world quads only
    // The order is compared strictly, so an object's own image, which shares its order, is not
    // over it. World widgets have -1 and canvas orders start at 1, so every canvas cover is over
    // them.
    bool drawnOver(const Seen& s) const { return order >= 0 && order > s.order; }
};

// The slack widens outer on each side: on a 720 pixel wide screen, a rectangle from -1 to 721
// still counts as inside.
bool inside(const UiRect& inner, const UiRect& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

Box boxOf(const Drawable& d, const Camera& cam) {
    ShapeMesh mesh;
    d.tessellate(mesh, cam.view());
    Box b;
    for (const ShapeVertex& v : mesh.vertices) b.add(cam.worldToScreenPoint(v.position));
    return b;
}

Box boxOf(const BoxCollider2D& c, const Camera& cam) {
    Box b;
    const Transform& t = c.transform();
    // All four corners are projected, since a turned transform can make any of them the extreme
    // one. With offset (1, 0) and size (2, 4), the local corners span x 0 to 2 and y -2 to 2.
    for (Vec2 corner : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}}) {
        Vec2 local = c.offset + corner * c.size;
        b.add(cam.worldToScreenPoint(t.transformPoint({local.x, local.y, 0})));
    }
    return b;
}

// One see-through corner is enough to fail: a corner alpha of 1 under a group tint of 0.98 gives
// 0.98, below the limit.
bool opaque(const Quad& q) {
    const float a = q.groupTint().a;
    for (Color c : {q.colorBottomLeft, q.colorTopLeft, q.colorTopRight, q.colorBottomRight})
        if (c.a * a < 0.99f) return false;
    return true;
}

void gatherWorld(const SceneObject& o, const Camera& cam, std::vector<Seen>& seen, std::vector<Cover>& covers) {
    // An inactive object ends the walk for its whole subtree, whereas a layer the camera does not
    // see skips just the object itself and still visits its children.
    if (!o.activeSelf()) return;
    if (cam.sees(o.layer())) {
        Box all;
        bool depthTested = true, widget = false;
        for (const Drawable* d : o.getComponents<Drawable>()) {
            if (!d->enabled()) continue;
            const Box b = boxOf(*d, cam);
            if (b.empty()) continue;
            const auto* text = dynamic_cast<const WorldText*>(d);
            // A text with a TextShadow does not make its object a widget, though its box still
            // widens the object's rectangle below.
            if (text && !text->text.empty() && text->color.a > 0 && !o.getComponent<TextShadow>()) widget = true;
            if (const auto* q = dynamic_cast<const Quad*>(d); q && q->zTest && opaque(*q))
                covers.push_back({b.rect, &o, -1, b.depth});
            all.add(b);
            // One drawable that ignores depth is enough to clear this, as that part would still
            // show through a nearer quad.
            depthTested = depthTested && d->zTest;
        }
        if (const SimpleButton* button = o.getComponent<SimpleButton>(); button && button->enabled()) {
            widget = true;
            // The collider joins the drawn shapes in the rectangle, so a press area larger than
            // the picture is checked for overlaps too.
            if (const auto* c = o.getComponent<BoxCollider2D>(); c && c->enabled()) all.add(boxOf(*c, cam));
        }
        if (widget && !all.empty()) seen.push_back({{widgetPath(o), all.rect, &o}, -1, all.depth, depthTested});
    }
    for (const auto& child : o.children()) gatherWorld(*child, cam, seen, covers);
}

void gatherCanvas(const Canvas& canvas, int& order, std::vector<Seen>& seen, std::vector<Cover>& covers) {
    ui_detail::walkCanvas(canvas, false, [&](const SceneObject& o, const ui_detail::NodeState& st) {
        // Passed by reference and raised for every node visited, so the numbering runs on from one
        // canvas to the next and a later node ranks above an earlier one.
        ++order;
        const UiRect rect = st.frame.screenRect();
        bool widget = false;
        if (const Selectable* s = o.getComponent<Selectable>(); s && s->enabled() && st.alpha > 0) widget = true;
        if (const UiText* t = o.getComponent<UiText>();
            t && t->enabled() && !t->text.empty() && t->paintColor(st.alpha).a > 0)
            widget = true;
        if (widget) seen.push_back({{widgetPath(o), rect, &o}, order, 0, false});
        // An image that lets presses through covers nothing here, while a half-transparent one
        // that catches them does.
        if (const Image* i = o.getComponent<Image>();
            i && i->enabled() && i->raycastTarget && st.blocksRaycasts && i->paintColor(st.alpha).a > 0)
            covers.push_back({rect, &o, order, 0});
    });
}

// Disjoint rectangles give a negative width or height. Spans 0 to 100 and 99 to 200 share exactly
// 1 pixel, which does not count as overlap.
bool overlap(const UiRect& a, const UiRect& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > kSlack && h > kSlack;
}

// Under a whole-screen canvas layer (a dim, an ad overlay) or behind a nearer opaque quad.
bool hidden(const Seen& s, const std::vector<Cover>& covers, const UiRect& screen) {
    for (const Cover& c : covers) {
        // Relatives are skipped so that a button's background does not hide its own label. One
        // cover must contain the whole widget; covers are not added together.
        if (related(c.object, s.widget.object) || !inside(s.widget.rect, c.rect)) continue;
        if (c.drawnOver(s) && inside(screen, c.rect)) return true;
        // The margin keeps surfaces at nearly the same depth from hiding each other: a quad at
        // 5.00 hides a text at 5.02 but not one at 5.005.
        if (s.order < 0 && c.order < 0 && s.depthTested && c.depth < s.depth - 0.01f) return true;
    }
    return false;
}

// A smaller canvas panel drawn over part of a widget (a card or an ad over a label).
const Cover* coveredBy(const Seen& s, const std::vector<Cover>& covers, const UiRect& screen) {
    for (const Cover& c : covers)
        if (c.drawnOver(s) && !inside(screen, c.rect) && !related(c.object, s.widget.object) &&
            overlap(s.widget.rect, c.rect))
            return &c;
    return nullptr;
}

}  // namespace

std::string widgetPath(const SceneObject& o) {
    return o.parent() ? widgetPath(*o.parent()) + "/" + o.name() : o.name();
}

// Climbs from each side in turn, so the argument order does not matter. An object is related to
// itself; siblings are not related.
bool related(const SceneObject* a, const SceneObject* b) {
    for (const SceneObject* p = a; p; p = p->parent())
        if (p == b) return true;
    for (const SceneObject* p = b; p; p = p->parent())
        if (p == a) return true;
    return false;
}

std::vector<ScreenWidget> visibleWidgets(World& world) {
    std::vector<Seen> seen;
    std::vector<Cover> covers;
    // Without an active UI camera the world adds neither widgets nor covers, but the canvases are
    // still gathered.
    if (const Camera* cam = uiCamera(world); cam && cam->isActiveAndEnabled())
        for (SceneObject* root : world.roots()) gatherWorld(*root, *cam, seen, covers);
    int order = 0;
    for (const Canvas* c : Canvas::allInOrder(world)) gatherCanvas(*c, order, seen, covers);

    const UiRect screen{{0, 0}, Screen::of(world).size()};
    std::vector<ScreenWidget> out;
    for (const Seen& s : seen) {
        if (hidden(s, covers, screen)) continue;
        out.push_back(s.widget);
        if (const Cover* c = coveredBy(s, covers, screen)) out.back().coveredBy = widgetPath(*c->object);
    }
    return out;
}

// Follows the widgets' object pointers up the scene tree, so call it while those objects still
// exist.
std::vector<std::string> layoutFaults(const std::vector<ScreenWidget>& widgets, Vec2 screen) {
    std::vector<std::string> faults;
    const UiRect whole{{0, 0}, screen};
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const ScreenWidget& a = widgets[i];
        if (!inside(a.rect, whole)) faults.push_back(a.path + " is (partly) off screen");
        if (!a.coveredBy.empty()) faults.push_back(a.path + " is under " + a.coveredBy);
        // Starting after i reports each pair once, under the earlier widget's name. Two labels of
        // the same button are siblings, so they are compared.
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            const ScreenWidget& b = widgets[j];
            if (related(a.object, b.object)) continue;
            if (overlap(a.rect, b.rect)) faults.push_back(a.path + " overlaps " + b.path);
        }
    }
    return faults;
}

}  // namespace yoink::test
