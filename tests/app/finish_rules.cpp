/*
 * Measures the texts on screen as they are really painted and reports those that look wrong.
 * seenTexts turns widgets into records holding the letters' bounds, the button or panel they sit
 * on, nearby icons, size and colour, with bounds in screen pixels. The placement, size and
 * contrast checks judge those records, while showThroughFaults gathers its own list from the world
 * in draw order. The contrast check also needs two pictures of the same frame, with and without
 * texts, and HiddenTexts switches the texts off for as long as it lives. Each check returns one
 * message per fault, so an empty list means that it found none.
 */
#include "finish_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/shapes.h"
#include "engine/render/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_text.h"
#include "game/ui_camera.h"
#include "ui/simple_button.h"

namespace yoink::test {
namespace {

constexpr float kSlack = 1;  // pixels: filtered glyph edges spill a little

// Starts inside out, so the first grow() sets both corners: growing by (3, 4) gives min and max
// (3, 4).
UiRect emptyRect() {
    constexpr float big = std::numeric_limits<float>::max();
    return {{big, big}, {-big, -big}};
}
// Testing x is enough, as grow() moves both axes together. A rectangle grown by a single point has
// no area but is not empty.
bool isEmpty(const UiRect& r) { return r.min.x > r.max.x; }
void grow(UiRect& r, Vec2 p) {
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
}
// For meshes already painted in screen pixels, such as those of UiText; world meshes go through
// projected(). Vertices before from are left out.
UiRect inkOf(const ShapeMesh& mesh, std::size_t from = 0) {
    UiRect r = emptyRect();
    for (std::size_t i = from; i < mesh.vertices.size(); ++i) grow(r, Vec2(mesh.vertices[i].position));
    return r;
}
UiRect projected(const ShapeMesh& mesh, const Camera& cam) {
    UiRect r = emptyRect();
    for (const ShapeVertex& v : mesh.vertices) grow(r, Vec2(cam.worldToScreenPoint(v.position)));
    return r;
}

// All four corners are projected because a turned collider is not bounded by two opposite ones.
// The result is the upright box around them.
UiRect colliderBox(const BoxCollider2D& c, const Camera& cam) {
    UiRect r = emptyRect();
    const Transform& t = c.transform();
    for (Vec2 corner : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}, Vec2{0.5f, -0.5f}}) {
        const Vec2 local = c.offset + corner * c.size;
        grow(r, Vec2(cam.worldToScreenPoint(t.transformPoint({local.x, local.y, 0}))));
    }
    return r;
}

bool opaqueQuad(const Quad& q) {
    // One faded corner is enough to disqualify the quad, so a gradient running out to clear is not
    // taken for a panel.
    for (Color c : {q.colorBottomLeft, q.colorTopLeft, q.colorTopRight, q.colorBottomRight})
        if (c.a * q.groupTint().a < 0.99f) return false;
    return q.enabled();
}

// An object counts as holding itself.
bool holds(const SceneObject& ancestor, const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// The icons drawn on a button beside its text (an arrow, a coin): the text and they are
// centred together. Backgrounds and highlights (half the button or more) are no icons.
template <class Visit>
void eachIcon(const SceneObject& button, const SceneObject& text, float buttonArea, Visit&& visit) {
    // The lambda takes itself as an argument in order to recurse. An inactive object ends its
    // whole branch. The button, the text and the objects between them are not visited, but their
    // other children are. Judging the size against the button's area is left to visit.
    auto walk = [&](auto& self, const SceneObject& o) -> void {
        if (!o.activeSelf()) return;
        if (&o != &button && !holds(o, text)) visit(o, buttonArea);
        for (const auto& child : o.children()) self(self, *child);
    };
    walk(walk, button);
}

// The button a world-space text sits on (its collider), or else the nearest opaque quad above it.
void worldBox(const SceneObject& o, const Camera& cam, SeenText& t) {
    // The search begins at the text's own object and the nearest match wins. A button without a
    // BoxCollider2D does not count as one, though its quads still may. If nothing is found,
    // boxPath stays empty and placementFaults skips the text.
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (const SimpleButton* b = p->getComponent<SimpleButton>(); b && b->enabled()) {
            if (const auto* c = p->getComponent<BoxCollider2D>()) {
                t.box = colliderBox(*c, cam);
                t.boxPath = widgetPath(*p);
                t.boxObject = p;
                // Provisional: seenTexts takes it back if the text is not centre-aligned or shares
                // the button with another text.
                t.centred = true;
                return;
            }
        }
        if (p == &o) continue;  // a text's own quad is its backing, not a panel
        for (const Quad* q : p->getComponents<Quad>())
            if (opaqueQuad(*q)) {
                ShapeMesh mesh;
                q->tessellate(mesh, cam.view());
                t.box = projected(mesh, cam);
                t.boxPath = widgetPath(*p);
                return;
            }
    }
}

void canvasBox(const SceneObject& o, SeenText& t) {
    // Begins at the parent and stops below the canvas, so an image on the canvas object itself is
    // never taken as the box.
    for (const SceneObject* p = o.parent(); p && !p->getComponent<Canvas>(); p = p->parent()) {
        const auto* rt = p->getComponent<RectTransform>();
        if (!rt) continue;
        // Tested before the image because a button often carries both, and only the button branch
        // asks for centring.
        if (const Selectable* s = p->getComponent<Selectable>(); s && s->enabled()) {
            t.box = rt->screenRect();
            t.boxPath = widgetPath(*p);
            t.boxObject = p;
            t.centred = true;
            return;
        }
        if (const Image* i = p->getComponent<Image>(); i && i->enabled() && i->color.a > 0) {
            t.box = rt->screenRect();
            t.boxPath = widgetPath(*p);
            return;
        }
    }
}

struct CanvasNode {
    UiFrame frame;
    float alpha = 1;
};

// Frames and alphas come from the walk because both build up from the parents. A text absent from
// the map was not reached by the walk, and seenTexts leaves it out.
std::map<const SceneObject*, CanvasNode> canvasNodes(World& world) {
    std::map<const SceneObject*, CanvasNode> out;
    for (const Canvas* c : Canvas::allInOrder(world))
        ui_detail::walkCanvas(*c, true, [&](const SceneObject& o, const ui_detail::NodeState& st) {
            out[&o] = {st.frame, st.alpha};
        });
    return out;
}

// The letters are painted last, after their drop shadow and their outline's eight copies.
std::size_t letterVertices(const ShapeMesh& mesh, bool shadow, const TextOutline& outline) {
    // The copies have equal vertex counts, so a division finds one of them. With a shadow and an
    // outline there are 2 + 8 = 10 copies, and a mesh of 400 vertices has 40 for its letters.
    return mesh.vertices.size() / ((shadow ? 2 : 1) + (outline.on() ? 8 : 0));
}

std::string px(float v) { return fmt::format("{:.0f}", v); }

// Turns an sRGB channel from 0 to 1 into linear light, which the luminance weights below need.
float channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(Color c) { return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b); }
// Sum of the channel differences, from 0 for equal colours to 3 for black against white. Alpha
// plays no part.
float distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: {1, 2,
// 3, 4} gives 3.
float median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

std::vector<SeenText> seenTexts(World& world, const std::vector<ScreenWidget>& widgets) {
    std::vector<SeenText> out;
    const Camera* cam = uiCamera(world);
    std::map<const SceneObject*, CanvasNode> nodes;
    bool walked = false;
    for (const ScreenWidget& w : widgets) {
        const SceneObject& o = *w.object;
        SeenText t;
        t.path = w.path, t.object = &o, t.ink = t.group = t.box = emptyRect();
        if (const auto* text = o.getComponent<WorldText>(); text && cam && text->enabled() && !text->text.empty()) {
            ShapeMesh mesh;
            text->tessellate(mesh, cam->view());
            // Shadow and outline copies come first in the mesh, so only the tail is kept. The
            // indices no longer fit afterwards, which does no harm here because projected() reads
            // vertices alone.
            mesh.vertices.erase(mesh.vertices.begin(),
                                mesh.vertices.end() - std::ptrdiff_t(letterVertices(mesh, false, text->outline)));
            t.ink = projected(mesh, *cam);
            const Vec3 origin = cam->worldToScreenPoint(o.transform().position());
            // Projecting a point one text size above the origin brings the object's scale and the
            // camera's zoom into the pixel height.
            const Vec3 top = cam->worldToScreenPoint(o.transform().transformPoint({0, text->drawnSize(), 0}));
            t.emPixels = glm::length(Vec2(top - origin));
            t.color = text->color;
            worldBox(o, *cam, t);
            t.centred = t.centred && text->alignment == TextAlignment::Center;
            if (t.boxObject)
                eachIcon(*t.boxObject, o, t.box.size().x * t.box.size().y, [&](const SceneObject& icon, float area) {
                    for (const Drawable* d : icon.getComponents<Drawable>()) {
                        if (!d->enabled() || dynamic_cast<const WorldText*>(d)) continue;
                        ShapeMesh shape;
                        d->tessellate(shape, cam->view());
                        float alpha = 0;  // a glow or a shade is no icon: only what hides what is under it
                        for (const ShapeVertex& v : shape.vertices) alpha = std::max(alpha, v.color.w);
                        const UiRect r = projected(shape, *cam);
                        // Less than half the button's area: on a 200 by 50 button an icon must
                        // stay under 5000 square pixels, or it counts as background.
                        if (alpha >= 0.99f && !isEmpty(r) && r.size().x * r.size().y < area * 0.5f)
                            t.icons.push_back({widgetPath(icon), r, d->sortingOrder > text->sortingOrder});
                    }
                });
        } else if (const auto* ui = o.getComponent<UiText>(); ui && ui->enabled() && !ui->text.empty()) {
            // The canvases are walked once, at the first UiText that needs them, and the result
            // serves the remaining widgets.
            if (!walked) nodes = canvasNodes(world), walked = true;
            const auto node = nodes.find(&o);
            if (node == nodes.end()) continue;
            const UiRect rect = node->second.frame.screenRect();
            ShapeMesh mesh;
            ui->paint(mesh, {rect, node->second.frame.scale, node->second.alpha, 1});
            t.ink = inkOf(mesh, mesh.vertices.size() - letterVertices(mesh, ui->shadowColor.a > 0, ui->outline));
            float em = ui->fontSize * node->second.frame.scale.y;
            const float natural = ui->naturalWidth() * node->second.frame.scale.x, room = rect.size().x - 2;
            // Follows the shrinking of the letters: at 40 px with a natural width of 300 and a
            // room of 200, the em becomes 40 * 200 / 300, about 26.7 px.
            if (ui->shrinkToFit && room > 0 && natural > room) em *= room / natural;
            t.emPixels = em;
            t.color = ui->paintColor(node->second.alpha);
            canvasBox(o, t);
            t.centred = t.centred && ui->alignment == TextAlignment::Center &&
                        ui->verticalAlignment == TextVerticalAlignment::Middle;
            if (t.boxObject)
                eachIcon(*t.boxObject, o, t.box.size().x * t.box.size().y, [&](const SceneObject& icon, float area) {
                    const Image* i = icon.getComponent<Image>();
                    const auto* rt = icon.getComponent<RectTransform>();
                    if (!i || !i->enabled() || i->color.a <= 0 || !rt) return;
                    const UiRect r = rt->screenRect();
                    // drawnOver is false here, so a canvas icon shifts the centre of the group but
                    // never raises an overlap fault.
                    if (r.size().x * r.size().y < area * 0.5f) t.icons.push_back({widgetPath(icon), r, false});
                });
        } else {
            continue;
        }
        if (isEmpty(t.ink)) continue;
        t.group = t.ink;
        // The group is the letters and their icons together, and its centre is the one compared
        // with the button's.
        for (const SeenText::Icon& icon : t.icons) grow(t.group, icon.rect.min), grow(t.group, icon.rect.max);
        out.push_back(t);
    }
    // A button holding two texts (a word and a price) places them on purpose, off centre.
    for (SeenText& t : out)
        if (t.centred)
            for (const SeenText& other : out)
                if (&other != &t && other.boxPath == t.boxPath) t.centred = false;
    return out;
}

std::vector<std::string> placementFaults(const std::vector<SeenText>& texts) {
    std::vector<std::string> faults;
    for (const SeenText& t : texts) {
        // No button or panel was found behind this text, so there is nothing to place it against.
        if (t.boxPath.empty()) continue;
        const UiRect &ink = t.ink, &box = t.box;
        // Letters pressed against an edge read as spilling out: keep a twentieth of the box
        // clear, or six pixels on big panels.
        const float inset = std::min(std::min(box.size().x, box.size().y) * 0.05f, 6.0f) - kSlack;
        // A 200 by 60 box keeps 60 * 0.05 - 1 = 2 px clear on each side; a 400 by 300 one hits the
        // cap and keeps 6 - 1 = 5. A text that fails here skips the checks below, so one misplaced
        // label gives one message.
        if (ink.min.x < box.min.x + inset || ink.min.y < box.min.y + inset || ink.max.x > box.max.x - inset ||
            ink.max.y > box.max.y - inset) {
            faults.push_back(fmt::format("{}'s letters leave {} (ink {},{}..{},{} in {},{}..{},{})", t.path, t.boxPath,
                                         px(ink.min.x), px(ink.min.y), px(ink.max.x), px(ink.max.y), px(box.min.x),
                                         px(box.min.y), px(box.max.x), px(box.max.y)));
            continue;
        }
        for (const SeenText::Icon& icon : t.icons) {
            // lo and hi bound the shared area, and a difference of zero or less on an axis means
            // that the two do not meet. Only an icon drawn later than the text can cover its
            // letters.
            const Vec2 lo = glm::max(ink.min, icon.rect.min), hi = glm::min(ink.max, icon.rect.max);
            if (icon.drawnOver && hi.x - lo.x > kSlack && hi.y - lo.y > kSlack)
                faults.push_back(t.path + " is overlapped by " + icon.path);
        }
        if (!t.centred) continue;
        const Vec2 off = t.group.center() - box.center();
        // A tenth of the box on each axis, but at least 2 px: a 200 by 50 button allows 20 px
        // sideways and 5 px up or down.
        const Vec2 tolerance = glm::max(box.size() * 0.1f, Vec2{2, 2});
        if (std::abs(off.x) > tolerance.x || std::abs(off.y) > tolerance.y)
            faults.push_back(
                fmt::format("{} sits off the centre of {} by {},{} px", t.path, t.boxPath, px(off.x), px(off.y)));
    }
    return faults;
}

std::vector<std::string> sizeFaults(const std::vector<SeenText>& texts, float minPixels) {
    std::vector<std::string> faults;
    // The small allowance absorbs float rounding: with a minimum of 24, a text of 23.97 px passes.
    for (const SeenText& t : texts)
        if (t.emPixels < minPixels - 0.05f) faults.push_back(fmt::format("{} is {:.1f} px tall", t.path, t.emPixels));
    return faults;
}

std::vector<std::string> showThroughFaults(World& world) {
    struct Node {
        const SceneObject* object;
        UiRect rect;
        float alpha;  // of its panel's paint; 0: no panel
        bool widget;
    };
    // The order of this list is the basis of the check: an entry can only be covered by entries
    // after it.
    std::vector<Node> drawn;  // in draw order: the UI camera's world, then every canvas
    if (const Camera* cam = uiCamera(world); cam && cam->isActiveAndEnabled())
        for (const WorldText* t : world.findObjectsOfType<WorldText>()) {
            if (!t->enabled() || t->text.empty() || t->color.a <= 0 || !t->object().activeInHierarchy() ||
                !cam->sees(t->object().layer()))
                continue;
            ShapeMesh mesh;
            t->tessellate(mesh, cam->view());
            // World texts enter with alpha 0, so they can be covered but never count as a covering
            // panel.
            if (const UiRect ink = projected(mesh, *cam); !isEmpty(ink)) drawn.push_back({&t->object(), ink, 0, true});
        }
    for (const Canvas* c : Canvas::allInOrder(world))
        ui_detail::walkCanvas(*c, true, [&](const SceneObject& o, const ui_detail::NodeState& st) {
            Node n{&o, st.frame.screenRect(), 0, false};
            if (const Image* i = o.getComponent<Image>(); i && i->enabled()) n.alpha = i->paintColor(st.alpha).a;
            if (const UiText* t = o.getComponent<UiText>(); t && t->enabled() && !t->text.empty()) {
                ShapeMesh mesh;  // its letters, not its rectangle: a long word may reach under a tag
                t->paint(mesh, {n.rect, st.frame.scale, st.alpha, 1});
                // Takes the whole mesh, shadow and outline included, unlike the ink in seenTexts,
                // since those can show through a panel as well.
                n.rect = inkOf(mesh);
                n.widget = t->paintColor(st.alpha).a > 0 && !isEmpty(n.rect);
            }
            drawn.push_back(n);
        });
    const Vec2 screen = Screen::of(world).size();
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Node& w = drawn[i];
        if (!w.widget) continue;
        std::vector<UiRect> opaque;  // parts of it hidden by opaque panels drawn since
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const Node& p = drawn[j];
            if (p.alpha <= 0 || related(p.object, w.object)) continue;
            const Vec2 lo = glm::max(w.rect.min, p.rect.min), hi = glm::min(w.rect.max, p.rect.max);
            // An overlap of a pixel or less on either axis is only edges touching.
            if (hi.x - lo.x <= kSlack || hi.y - lo.y <= kSlack) continue;
            if (p.alpha >= 0.99f) {
                if (lo == w.rect.min && hi == w.rect.max) break;  // hidden whole: nothing shows
                opaque.push_back({lo, hi});
                continue;
            }
            // A see-through panel as large as the screen, to within a pixel, shades all that lies
            // under it, so texts showing through it are expected.
            if (p.rect.size().x >= screen.x - 1 && p.rect.size().y >= screen.y - 1) continue;  // a dim
            // The overlap must lie inside a single opaque part; two parts that cover it only
            // between them do not count. If an opaque panel hides x from 0 to 50 over the text's
            // full height, a later see-through one over 10 to 40 is fine, while one over 40 to 60
            // is a fault.
            const bool hiddenThere = std::any_of(opaque.begin(), opaque.end(), [&](const UiRect& r) {
                return r.min.x <= lo.x && r.min.y <= lo.y && r.max.x >= hi.x && r.max.y >= hi.y;
            });
            if (hiddenThere) continue;
            faults.push_back(widgetPath(*w.object) + " shows through " + widgetPath(*p.object));
            // One message per text is enough, so the first see-through panel ends the search.
            break;
        }
    }
    return faults;
}

float contrastRatio(Color a, Color b) {
    // The contrast formula of the WCAG guidelines, the same whichever colour comes first. Black
    // and white give 1.05 / 0.05 = 21, equal colours give 1.
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<std::string> contrastFaults(const std::vector<SeenText>& texts, const RgbaImage& with,
                                        const RgbaImage& without, float minRatio) {
    std::vector<std::string> faults;
    // Both pictures must have the same size and show the same moment: the bounds are tested
    // against the first only, and anything else that changed between them would be taken for part
    // of the text.
    for (const SeenText& t : texts) {
        // The letters' own pixels (near the text's colour) and the outline's or shadow's (changed
        // by the text, far from its colour), within the ink box and a few pixels around it.
        std::vector<float> behind, halo;
        std::vector<Color> letters;
        const int pad = 4;
        for (int y = int(t.ink.min.y) - pad; y <= int(t.ink.max.y) + pad; ++y)
            for (int x = int(t.ink.min.x) - pad; x <= int(t.ink.max.x) + pad; ++x) {
                if (x < 0 || y < 0 || x >= with.width || y >= with.height) continue;
                const Color a = with.pixel(x, y), b = without.pixel(x, y);
                // Hardly any difference between the pictures means that the text did not paint
                // here.
                if (distance(a, b) < 0.15f) continue;
                if (distance(a, t.color) < 0.2f) {
                    letters.push_back(a);
                    // Read from the picture without texts, at the very pixels the letters cover,
                    // so a patterned background counts only where it matters.
                    behind.push_back(luminance(b));
                } else if (distance(b, t.color) > 0.2f) {
                    // Pixels whose background is already close to the text's colour are left out
                    // of the halo.
                    halo.push_back(luminance(a));
                }
            }
        if (letters.size() < 4) continue;  // hidden under something, or too faint to find
        const float text = luminance(t.color);
        auto ratio = [&](float l) { return (std::max(text, l) + 0.05f) / (std::min(text, l) + 0.05f); };
        // Medians keep a few stray pixels from deciding. The halo counts once it has half as many
        // pixels as the letters, and it can only raise the result: white text over a luminance of
        // 0.5 has 1.05 / 0.55 = 1.9, and a black outline lifts that to 21.
        float best = ratio(median(behind));
        // An outline or shadow standing out as much as the letters do is what they are read against.
        if (halo.size() * 2 >= letters.size()) best = std::max(best, ratio(median(halo)));
        if (best < minRatio)
            faults.push_back(fmt::format("{} contrasts {:.2f}:1 with what is behind it", t.path, best));
    }
    return faults;
}

// Only texts that were enabled are switched off and remembered, so the destructor does not turn on
// one that was off before.
HiddenTexts::HiddenTexts(World& world) {
    for (WorldText* t : world.findObjectsOfType<WorldText>())
        if (t->enabled()) t->setEnabled(false), hidden_.push_back(t);
    for (UiText* t : world.findObjectsOfType<UiText>())
        if (t->enabled()) t->setEnabled(false), hidden_.push_back(t);
}

HiddenTexts::~HiddenTexts() {
    // The list holds plain pointers, so the texts must outlive this object; destroying them or
    // their scene first would leave the pointers dangling.
    for (Component* c : hidden_) c->setEnabled(true);
}

}  // namespace yoink::test
