/*
 * Swaps authored layout values for portrait overrides and back as the screen's shape changes.
 * PortraitSwitch::follow notices a change and calls turn, which PortraitRect applies to a
 * RectTransform and PortraitPlacement to a transform, its ScreenAnchor and its Quad. In portrait,
 * PortraitPlacement also blends scale and top anchor towards separate values for tall screens.
 */
#include "ui/portrait_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/render/shapes.h"
#include "engine/ui/rect_transform.h"
#include "ui/screen_anchor.h"

namespace yoink {

bool portrait::isPortrait(World& world) {
    const Screen& s = Screen::of(world);
    // A square screen counts as landscape.
    return s.width() < s.height();
}

namespace {

// Entering portrait: remember the authored value and put the override in. Leaving: the
// authored value back, only where an override had replaced it.
void swapIn(float& live, float over, float& authored, bool toPortrait) {
    // NaN means no override: the live value is left alone in both directions.
    if (std::isnan(over)) return;
    if (toPortrait) authored = live, live = over;
    else live = authored;
}
template <class V>
void swapIn(V& live, const V& over, V& authored, bool toPortrait) {
    // Each component is swapped on its own, so an override can set x and leave y as authored.
    for (int i = 0; i < V::length(); ++i) swapIn(live[i], over[i], authored[i], toPortrait);
}

}  // namespace

void PortraitRect::fields(FieldList& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

void PortraitSwitch::follow() {
    const bool now = portrait::isPortrait(world());
    // turn must run only on a change: a second turn to portrait would store the override as the
    // authored value, and landscape could not get the original back.
    if (now == portrait_) return;
    turn(now);
    portrait_ = now;
}

void PortraitRect::turn(bool now) {
    RectTransform* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    swapIn(rt->anchorMin, anchorMin, authored_[0], now);
    swapIn(rt->anchorMax, anchorMax, authored_[1], now);
    swapIn(rt->pivot, pivot, authored_[2], now);
    swapIn(rt->anchoredPosition, anchoredPosition, authored_[3], now);
    swapIn(rt->sizeDelta, sizeDelta, authored_[4], now);
}

void PortraitPlacement::fields(FieldList& f) {
    f("position", position);
    f("scale", scale);
    f("top", top);
    f("bottom", bottom);
    f("left", left);
    f("right", right);
    f("verticalCenter", verticalCenter);
    f("quadSize", quadSize);
    f("tallScale", tallScale);
    f("tallTop", tallTop);
}

void PortraitPlacement::turn(bool now) {
    Transform& t = transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    swapIn(p, position, authoredPosition_, now);
    swapIn(s, scale, authoredScale_, now);
    t.setLocalPosition(p);
    t.setLocalScale(s);
    if (ScreenAnchor* a = object().getComponent<ScreenAnchor>()) {
        swapIn(a->top, top, authoredAnchor_[0], now);
        swapIn(a->bottom, bottom, authoredAnchor_[1], now);
        swapIn(a->left, left, authoredAnchor_[2], now);
        swapIn(a->right, right, authoredAnchor_[3], now);
        swapIn(a->verticalCenter, verticalCenter, authoredAnchor_[4], now);
    }
    if (Quad* q = object().getComponent<Quad>()) swapIn(q->size, quadSize, authoredQuadSize_, now);
    // The swap has put the plain portrait scale and top back, so the remembered aspect is dropped
    // to make fitTallness blend again even on an unchanged screen.
    fittedAspect_ = 0;
    if (now) fitTallness();
}

void PortraitPlacement::onFrame() {
    PortraitSwitch::onFrame();
    if (portrait::isPortrait(world())) fitTallness();  // a resize within portrait
}

// Places the screen between 4:3, which gives 0, and 19.5:9, which gives 1. At 1080 x 1920 the
// aspect is 1.778, so the result is 0.444 / 0.833, about 0.53. Shapes outside the range are
// clamped.
float PortraitPlacement::tallness() const {
    const Screen& s = Screen::of(world());
    constexpr float kSquarest = 4.0f / 3, kTallest = 19.5f / 9;
    const float aspect = static_cast<float>(s.height()) / static_cast<float>(s.width());
    return std::clamp((aspect - kSquarest) / (kTallest - kSquarest), 0.0f, 1.0f);
}

void PortraitPlacement::fitTallness() {
    const Screen& s = Screen::of(world());
    const float aspect = static_cast<float>(s.height()) / static_cast<float>(s.width());
    // Runs each portrait frame, so an unchanged aspect ends here.
    if (aspect == fittedAspect_) return;
    fittedAspect_ = aspect;
    const float k = tallness();
    // Needs the plain override as well as the tall one: it is the blend's starting point, and
    // without it swapIn would not restore the authored value in landscape. From 1 to 2 at 0.53,
    // the scale is 1.53.
    if (!std::isnan(tallScale.x) && !std::isnan(scale.x)) transform().setLocalScale(scale * (1 - k) + tallScale * k);
    if (!std::isnan(tallTop) && !std::isnan(top))
        if (ScreenAnchor* a = object().getComponent<ScreenAnchor>()) a->top = top * (1 - k) + tallTop * k;
}

}  // namespace yoink
