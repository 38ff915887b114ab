/*
 * Builds what the house ads show out of canvases, shapes and texts, under one root object that
 * survives scene changes. A lasting canvas carries the banner and the native card, while each
 * overlay gets a canvas of its own on top, destroyed when it closes. The service calls showBanner,
 * showNative and openModal to build, then refresh on each update to rescale the canvases and
 * rewrite the count-down and progress. Buttons report back through the close and quit functions
 * given at construction. Handles to the changing parts are kept as Refs and looked up before use,
 * since the objects may be gone.
 */
#include "platform/publisher/house_ads_views.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text_lines.h"
#include "engine/ui/ui_text.h"

namespace yoink::platform {

namespace {

constexpr int kDisplayOrder = 900;  // over the game's screens
constexpr int kModalOrder = 32000;  // over everything
// A 1080 x 1920 screen gets scale 1 and a 720 x 1280 one about 0.67, so a length of 540 covers
// half the short side on both.
constexpr float kShortSide = 1080;  // layout units across the screen's short side
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.13f, 0.13f, 0.2f, 1};
constexpr Color kGold{1, 0.84f, 0.16f, 1};
constexpr Color kShadow{0, 0, 0, 0.35f};
// The overlay's pills are opaque: the game under its dim must not show through them.
constexpr Color kPill{0.3f, 0.32f, 0.4f, 1};
constexpr Color kPillLight{0.36f, 0.38f, 0.46f, 1};
constexpr Color kPillDark{0.05f, 0.06f, 0.1f, 1};

// Alpha is left alone, so a translucent colour keeps its transparency. Factors below 1 darken:
// 0.45 keeps less than half of each channel.
Color darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A child laid out by anchors (fractions of the parent), pivot, position and size.
SceneObject& node(World& w, SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                  Vec2 size) {
    // Where the two anchors differ, `size` is added to the stretch between them, so negative
    // values are insets: a width of -40 across the whole parent leaves the child 40 narrower than
    // it. Where the anchors coincide, `size` is the plain size.
    SceneObject& o = w.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors(anchorMin, anchorMax);
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}
// A child at a point of the parent (anchor = pivot).
SceneObject& at(World& w, SceneObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    // Sharing anchor and pivot makes `pos` a margin from that edge: anchor x 1 with position -22
    // puts the child's right edge 22 inside the parent's right edge.
    return node(w, parent, name, anchor, anchor, anchor, pos, size);
}
// A child spanning a fraction of the parent.
SceneObject& span(World& w, SceneObject& parent, const char* name, Vec2 min, Vec2 max) {
    // From 0.06 to 0.94, for example, leaves 6 percent of the parent's width free on each side,
    // whatever that width turns out to be.
    return node(w, parent, name, min, max, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// Radius is in layout units; the pill shapes pass half their height, such as 33 for a button 66
// high, to get round ends.
Image& paint(SceneObject& o, ImageShape shape, Color color, float radius = 0, float shine = 0) {
    auto& img = o.addComponent<Image>();
    img.shape = shape;
    img.color = color;
    img.cornerRadius = radius;
    img.shine = shine;
    return img;
}

// Shrinking is switched on for each text made here, so a long translation gets smaller inside its
// box. Callers that want full size widen the box with fitWidth() or break the line with
// breakToFit().
UiText& write(SceneObject& o, const std::string& text, float size, Color color,
              TextAlignment align = TextAlignment::Center, bool shadow = false) {
    auto& t = o.addComponent<UiText>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.shrinkToFit = true;
    if (shadow) t.shadowColor = kShadow;
    return t;
}

// Light letters on a creative's own colour read only with a rim of a darker shade of it.
UiText& outlined(UiText& t, Color background) {
    t.outline = {darker(background, 0.45f), 3};
    return t;
}

// Widens `box` so `label`, spanning it with `pad` each side, shows at full size; never
// narrower than `minWidth`. Words differ in length from one language to the next.
void fitWidth(SceneObject& box, const UiText& label, float minWidth, float pad) {
    // Setting sizeDelta.x gives the real width because the boxes passed here have their left and
    // right anchors at the same point. With a minimum of 160 and a pad of 18, a label 120 wide
    // keeps the box at 160 and one 200 wide makes it 236.
    auto& rt = *box.getComponent<RectTransform>();
    rt.sizeDelta.x = std::max(minWidth, label.naturalWidth() + 2 * pad);
}

// A line too long for `room` is broken in two of about the same length, rather than shrunk
// (or in more, should two not fit).
void breakToFit(UiText& t, float room) {
    const float natural = t.naturalWidth();
    if (natural <= room) return;
    // Aims at 60 percent of the full length, not half, since words rarely split evenly: a line of
    // 1000 in a room of 700 is wrapped at 600. If that does not give exactly one break, the text
    // is wrapped again at the full room.
    const std::string two = wrapText(t.text, t.fontSize, std::min(room, natural * 0.6f));
    t.text = std::count(two.begin(), two.end(), '\n') == 1 ? two : wrapText(t.text, t.fontSize, room);
}

Button& pressable(SceneObject& o, std::function<void()> fn) {
    auto& b = o.addComponent<Button>();
    b.onClick.add(std::move(fn));
    return b;
}

// The creative's picture, drawn from shapes inside `box` (a square); `size` is its side.
void drawIcon(World& w, SceneObject& box, Creative::Icon icon, float size) {
    // Positions are fractions of the box with y pointing up, and a radius is a fraction of `size`.
    // The size is passed in because the box is stretched by anchors and has no plain width to
    // read. Parts are listed from back to front.
    auto part = [&](const char* name, Vec2 min, Vec2 max, ImageShape shape, Color c, float radius = 0) -> Image& {
        return paint(span(w, box, name, min, max), shape, c, radius * size);
    };
    switch (icon) {
        case Creative::Icon::Blast:
            // The fuse comes before the body, which covers its lower end: the fuse starts at 0.62
            // and the body reaches up to 0.72.
            part("Fuse", {0.56f, 0.62f}, {0.68f, 0.84f}, ImageShape::Rounded, {0.55f, 0.36f, 0.2f, 1}, 0.05f);
            part("Body", {0.14f, 0.06f}, {0.8f, 0.72f}, ImageShape::Circle, {0.17f, 0.17f, 0.24f, 1});
            part("Shine", {0.26f, 0.44f}, {0.4f, 0.58f}, ImageShape::Circle, {1, 1, 1, 0.4f});
            part("Spark", {0.54f, 0.7f}, {0.94f, 1.0f}, ImageShape::Star, kWhite);
            break;
        case Creative::Icon::Saw:
            // Each part is smaller than the one before and shares its centre, so the star's points
            // stay visible around the blade as teeth.
            part("Teeth", {0.02f, 0.02f}, {0.98f, 0.98f}, ImageShape::Star, kWhite);
            part("Blade", {0.2f, 0.2f}, {0.8f, 0.8f}, ImageShape::Circle, {0.8f, 0.84f, 0.9f, 1});
            part("Ring", {0.3f, 0.3f}, {0.7f, 0.7f}, ImageShape::Circle, {0.62f, 0.67f, 0.75f, 1});
            part("Hub", {0.42f, 0.42f}, {0.58f, 0.58f}, ImageShape::Circle, {0.25f, 0.27f, 0.34f, 1});
            break;
        case Creative::Icon::Glove: {
            const Color glove{1, 0.78f, 0.15f, 1};
            part("Thumb", {0.1f, 0.3f}, {0.34f, 0.46f}, ImageShape::Rounded, glove, 0.08f);
            const float tops[] = {0.8f, 0.9f, 0.86f, 0.74f};
            for (int i = 0; i < 4; ++i) {
                // Fingers start at 0.27, 0.395, 0.52 and 0.645. Each is 0.11 wide, which leaves
                // gaps of 0.015 and ends the last at 0.755, inside the palm's right edge at 0.78.
                float x = 0.27f + 0.125f * float(i);
                part("Finger", {x, 0.45f}, {x + 0.11f, tops[i]}, ImageShape::Rounded, glove, 0.055f);
            }
            // Painted after the fingers and up to 0.58, so it hides their lower ends, which begin
            // at 0.45.
            part("Palm", {0.26f, 0.1f}, {0.78f, 0.58f}, ImageShape::Rounded, glove, 0.12f);
            part("Cuff", {0.28f, 0.04f}, {0.76f, 0.16f}, ImageShape::Rounded, {0.92f, 0.36f, 0.3f, 1}, 0.05f);
            part("Star", {0.38f, 0.22f}, {0.66f, 0.5f}, ImageShape::Star, {1, 1, 1, 1});
            break;
        }
        // Leaves the box empty, so the badge behind it shows plain.
        case Creative::Icon::None: break;
        case Creative::Icon::Coins:
            part("Coin", {0.04f, 0.04f}, {0.58f, 0.58f}, ImageShape::Coin, kWhite);
            part("Coin", {0.42f, 0.1f}, {0.96f, 0.64f}, ImageShape::Coin, kWhite);
            part("Coin", {0.22f, 0.4f}, {0.78f, 0.96f}, ImageShape::Coin, kWhite);
            break;
    }
}

// Rounds up, so the last second reads 1 and not 0. The small subtraction absorbs float error:
// 14.00005 seconds left reads 14, not 15. Time past the end reads 0.
std::string countdown(float seconds) { return std::to_string(std::max(0, int(std::ceil(seconds - 1e-4f)))); }

}  // namespace

HouseAdViews::HouseAdViews(World& world, const Promotions& promotions, const AdTexts& texts,
                           std::function<void()> onClose, std::function<void()> onQuit)
    : world_(world), promotions_(promotions), texts_(texts), onClose_(std::move(onClose)), onQuit_(std::move(onQuit)) {
    // The root has to be stored in root_ before makeCanvas() runs, because that function parents
    // its canvas to root_.
    SceneObject& root = world_.createObject("HouseAds");
    world_.keepAcrossScenes(root);
    root_ = Ref<SceneObject>(root);
    display_ = Ref<SceneObject>(makeCanvas("HouseAdsDisplay", kDisplayOrder));
}

HouseAdViews::~HouseAdViews() {
    // The world may already be gone (then the root is too).
    if (SceneObject* r = root_.get()) world_.destroy(*r);
}

SceneObject& HouseAdViews::makeCanvas(const char* name, int order) {
    SceneObject& o = world_.createObject(name, root_.get());
    auto& c = o.addComponent<Canvas>();
    c.scaleMode = CanvasScaleMode::ConstantPixelSize;
    c.sortingOrder = order;
    Vec2 s = Screen::of(world_).size();
    // Gives a new canvas the right scale from its first frame; refresh() repeats the same sum for
    // canvases that are already up.
    c.scaleFactor = std::min(s.x, s.y) / kShortSide;
    return o;
}

void HouseAdViews::showBanner(bool on) {
    if (!root_) return;
    if (!on) {
        if (SceneObject* b = banner_.get()) world_.destroy(*b);
        banner_.reset();
        return;
    }
    // Asking for a banner that is already up keeps the current strip, so the promotion changes
    // when a banner is closed and opened again, not on repeated requests.
    if (banner_) return;
    const Creative& c = promotions_.at(bannerCount_++);
    // Anchored from the left to the right edge at the bottom: 100 units high and as wide as the
    // screen.
    SceneObject& strip = node(world_, *display_, "Banner", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
    paint(strip, ImageShape::Rect, c.color, 0, 0.35f);
    paint(node(world_, strip, "Edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 5}), ImageShape::Rect, {1, 1, 1, 0.55f});
    SceneObject& badge = at(world_, strip, "Icon", {0, 0.5f}, {18, 0}, {80, 80});
    paint(badge, ImageShape::Circle, {1, 1, 1, 0.95f});
    // The drawing spans 0.72 of the 80-unit badge, about 58 units, which is the side passed on for
    // the corner radii.
    drawIcon(world_, span(world_, badge, "Art", {0.14f, 0.14f}, {0.86f, 0.86f}), c.icon, 58);
    // Starts at 116: the icon's margin of 18, its width of 80 and a gap of 18. Being 360 narrower
    // than the strip, the title ends 244 short of the right edge, which is the button's 200 with
    // 22 on each side.
    outlined(write(node(world_, strip, "Title", {0, 0.5f}, {1, 1}, {0, 0.5f}, {116, -2}, {-360, -8}),
                   promotions_.brand.empty() ? texts_.promoted(c.title)
                                             : promotions_.brand + " · " + texts_.promoted(c.title),
                   36, kWhite, TextAlignment::Left, true),
             c.color);
    SceneObject& subtitle = node(world_, strip, "Subtitle", {0, 0}, {1, 0.5f}, {0, 0.5f}, {116, 7}, {-360, -12});
    outlined(write(subtitle, texts_.promoted(c.subtitle), 34, kWhite, TextAlignment::Left), c.color);
    SceneObject& cta = at(world_, strip, "Play", {1, 0.5f}, {-22, 0}, {200, 66});
    paint(cta, ImageShape::Rounded, kGold, 33, 0.4f);
    write(span(world_, cta, "Label", {0.06f, 0}, {0.94f, 1}), texts_.get("ads_play", "Play"), 34,
          darker(c.color, 0.55f));
    // The ad mark leads the subtitle's line, clear of the icon whatever its word's length.
    SceneObject& tag = node(world_, strip, "AdTag", {0, 0}, {0, 0}, {0, 0.5f}, {116, 26}, {64, 44});
    paint(tag, ImageShape::Rounded, darker(c.color, 0.45f), 8);
    fitWidth(tag,
             write(node(world_, tag, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0}),
                   texts_.get("ads_tag", "Ad"), 34, kWhite),
             64, 10);
    // The tag's width is known only after fitWidth(), so the subtitle is placed first and moved
    // now. Shift and narrowing are equal, which keeps its right edge clear of the button: a tag 64
    // wide moves the start from 116 to 190 and takes 74 off the width.
    const float afterTag = tag.getComponent<RectTransform>()->sizeDelta.x + 10;
    auto& line = *subtitle.getComponent<RectTransform>();
    line.anchoredPosition.x += afterTag;
    line.sizeDelta.x -= afterTag;
    banner_ = Ref<SceneObject>(strip);
}

void HouseAdViews::showNative(bool on, ScreenRect area) {
    if (!root_) return;
    // The old card is destroyed even when a new one follows, so each call that shows an ad builds
    // a fresh card for the given area.
    if (SceneObject* n = native_.get()) world_.destroy(*n);
    native_.reset();
    nativeArea_ = area;
    if (!on) return;
    // The area arrives in screen pixels and the canvas lays out in scaled units: at scale 0.5, an
    // area 600 pixels wide is 1200 units.
    const float k = display_->getComponent<Canvas>()->scaleFactor;
    const float w = area.width / k, h = area.height / k;
    // Incremented before use, unlike the banner's count, so the index moves on before the card is
    // drawn.
    const Creative& c = promotions_.at(++nativeCount_);
    // Every text is at least 0.08 of the card's height: on a phone's small card that is
    // still a readable size, so nothing here may shrink below it.
    SceneObject& card = node(world_, *display_, "NativeAd", {0, 0}, {0, 0}, {0, 0}, {area.x / k, area.y / k}, {w, h});
    paint(card, ImageShape::Rounded, {0.99f, 0.99f, 1, 1}, h * 0.08f);
    SceneObject& head = node(world_, card, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, h * 0.2f});
    paint(head, ImageShape::Rounded, c.color, h * 0.08f, 0.3f);
    SceneObject& heading = node(world_, head, "Label", {0, 0}, {1, 1}, {0, 0.5f}, {h * 0.06f, 0}, {-h * 0.4f, 0});
    outlined(write(heading, texts_.get("ads_featured", "Featured"), h * 0.1f, kWhite, TextAlignment::Left, true),
             c.color);
    // The tag hangs from the header's right edge and grows to the left with its word, which is why
    // the heading's width is corrected once the tag has been fitted.
    SceneObject& tag = at(world_, head, "AdTag", {1, 0.5f}, {-h * 0.05f, 0}, {h * 0.2f, h * 0.14f});
    paint(tag, ImageShape::Rounded, darker(c.color, 0.7f), h * 0.04f);
    fitWidth(tag,
             write(node(world_, tag, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-h * 0.05f, 0}),
                   texts_.get("ads_tag", "Ad"), h * 0.085f, kWhite),
             h * 0.2f, h * 0.025f);
    // The heading ends short of the tag, however long the tag's word.
    heading.getComponent<RectTransform>()->sizeDelta.x = -(h * 0.15f + tag.getComponent<RectTransform>()->sizeDelta.x);
    const float side = h * 0.5f;
    SceneObject& badge = node(world_, card, "Icon", {0, 0}, {0, 0}, {0, 0}, {h * 0.06f, h * 0.24f}, {side, side});
    paint(badge, ImageShape::Circle, {c.color.r, c.color.g, c.color.b, 0.22f});
    drawIcon(world_, span(world_, badge, "Art", {0.12f, 0.12f}, {0.88f, 0.88f}), c.icon, side * 0.76f);
    // The icon with a margin on each side takes 0.62 of the height, and the text column gets the
    // rest. On a card of 900 by 400 the column starts at 248, ends 24 before the right edge and is
    // 628 wide.
    const float left = h * 0.06f + side + h * 0.06f, right = h * 0.06f;
    // `y` is the centre of the row above the card's bottom edge. The title covers 0.615 to 0.765
    // of the height, the subtitle 0.505 to 0.605 and the tagline 0.27 to 0.49. That fits between
    // the button, which ends at 0.24, and the header, which starts at 0.8; a taller row needs its
    // neighbours moved.
    auto line = [&](const char* name, float y, float height) {
        return &node(world_, card, name, {0, 0}, {1, 0}, {0, 0.5f}, {left, y}, {-left - right, height});
    };
    write(*line("Title", h * 0.69f, h * 0.15f), texts_.promoted(c.title), h * 0.13f, kInk, TextAlignment::Left);
    write(*line("Subtitle", h * 0.555f, h * 0.1f), texts_.promoted(c.subtitle), h * 0.085f, darker(c.color, 0.8f),
          TextAlignment::Left);
    UiText& tagline = write(*line("Tagline", h * 0.38f, h * 0.22f), texts_.promoted(c.tagline), h * 0.082f,
                            {0.35f, 0.36f, 0.45f, 1}, TextAlignment::Left);
    // The room passed is the width of the column line() lays out, so a broken tagline fits it
    // without shrinking.
    breakToFit(tagline, w - left - right);
    // A narrow card still gets a button wide enough for its word: at 900 by 400 it is 270 wide, a
    // fraction of the width, and at 600 by 400 it is 240, a fraction of the height.
    SceneObject& cta = node(world_, card, "Get", {1, 0}, {1, 0}, {1, 0}, {-right, h * 0.05f},
                            {std::max(w * 0.3f, h * 0.6f), h * 0.19f});
    paint(cta, ImageShape::Rounded, c.color, h * 0.095f, 0.35f);
    outlined(write(span(world_, cta, "Label", {0.05f, 0}, {0.95f, 1}), texts_.get("ads_get", "Get"), h * 0.09f, kWhite,
                   TextAlignment::Center, true),
             c.color);
    native_ = Ref<SceneObject>(card);
}

SceneObject& HouseAdViews::topBar(SceneObject& canvas, bool timer) {
    SceneObject& bar = span(world_, canvas, "TopBar", {0, 1}, {1, 1});
    auto& rt = *bar.getComponent<RectTransform>();
    // span() leaves a bar of no height along the top edge. With the pivot at its top, the height
    // set next extends downwards into the screen.
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, 150};
    SceneObject& tag = at(world_, bar, "AdTag", {0, 1}, {30, -34}, {160, 64});
    paint(tag, ImageShape::Rounded, kPill, 32);
    fitWidth(tag,
             write(node(world_, tag, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-32, 0}),
                   texts_.get("ads_tag", "Ad"), 34, kWhite),
             160, 18);
    // Both the close button and the timer pill have their centres 68 below the top, so a change to
    // the height or offset of one needs the other adjusted.
    SceneObject& close = at(world_, bar, "Close", {1, 1}, {-30, -20}, {96, 96});
    paint(close, ImageShape::Circle, kPillLight);
    paint(span(world_, close, "Cross", {0.28f, 0.28f}, {0.72f, 0.72f}), ImageShape::Cross, kWhite);
    pressable(close, onClose_);
    if (timer) {
        // The offset of 146 is the close button's margin of 30, its width of 96 and a gap of 20.
        // The pill is pinned at its right end, so a longer text makes it grow away from the
        // button.
        SceneObject& pill = at(world_, bar, "Timer", {1, 1}, {-146, -28}, {250, 80});
        paint(pill, ImageShape::Rounded, kPillDark, 40);
        UiText& label =
            write(node(world_, pill, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0}), "", 36, kGold);
        // As wide as the longest count-down it will show.
        for (const std::string& t :
             {texts_.format("ads_reward_in", "Reward in {0}s", "99"),
              texts_.format("ads_closes_in", "Closes in {0}s", "99"), texts_.get("ads_done", "Done")}) {
            // The label is filled with each candidate in turn just to be measured. Passing the
            // width reached so far as the minimum means a later, shorter text cannot narrow the
            // pill again, so it keeps one size while the seconds run down.
            label.text = t;
            fitWidth(pill, label, std::max(250.0f, pill.getComponent<RectTransform>()->sizeDelta.x), 20);
        }
        // Blank until the first refresh() writes the real count-down.
        label.text.clear();
        timerText_ = Ref<UiText>(label);
    }
    return bar;
}

void HouseAdViews::buildCard(SceneObject& parent, const Creative& c) {
    // Raised 40 above the centre, the card ends 370 below it, which leaves room underneath for the
    // progress bar and the hint placed by the callers. Its width matches the progress bar's.
    SceneObject& card = at(world_, parent, "Card", {0.5f, 0.5f}, {0, 40}, {760, 820});
    paint(card, ImageShape::Rounded, c.color, 56, 0.35f);
    SceneObject& ribbon = at(world_, card, "Ribbon", {0.5f, 1}, {0, -36}, {440, 70});
    paint(ribbon, ImageShape::Rounded, {1, 1, 1, 0.95f}, 35);
    // The ribbon names the brand when the promotions carry one, and falls back to a general
    // heading.
    write(span(world_, ribbon, "Label", {0.05f, 0}, {0.95f, 1}),
          promotions_.brand.empty() ? texts_.get("ads_featured", "Featured")
                                    : texts_.format("ads_picks", "{0} picks", promotions_.brand),
          34, darker(c.color, 0.7f));
    paint(at(world_, card, "Halo", {0.5f, 0.5f}, {0, 150}, {330, 330}), ImageShape::Circle, {1, 1, 1, 0.25f})
        .raycastTarget = false;  // a glow that pulses past the ribbon, not a panel
    // Shares its centre with the halo, which is 60 larger and so shows as a ring 30 wide.
    SceneObject& badge = at(world_, card, "Icon", {0.5f, 0.5f}, {0, 150}, {270, 270});
    paint(badge, ImageShape::Circle, {1, 1, 1, 0.96f});
    // 195 is about 0.72 of the badge's 270, the fraction the art box spans.
    drawIcon(world_, span(world_, badge, "Art", {0.14f, 0.14f}, {0.86f, 0.86f}), c.icon, 195);
    outlined(write(at(world_, card, "Title", {0.5f, 0.5f}, {0, -65}, {700, 90}), texts_.promoted(c.title), 80, kWhite,
                   TextAlignment::Center, true),
             c.color);
    outlined(write(at(world_, card, "Subtitle", {0.5f, 0.5f}, {0, -140}, {700, 50}), texts_.promoted(c.subtitle), 38,
                   kWhite),
             c.color);
    outlined(
        write(at(world_, card, "Tagline", {0.5f, 0.5f}, {0, -215}, {700, 90}), texts_.promoted(c.tagline), 34, kWhite),
        c.color);
    SceneObject& cta = at(world_, card, "Cta", {0.5f, 0}, {0, 36}, {520, 100});
    paint(cta, ImageShape::Rounded, kGold, 50, 0.45f);
    write(span(world_, cta, "Label", {0.05f, 0}, {0.95f, 1}), texts_.get("ads_play_now", "Play now"), 42,
          darker(c.color, 0.5f));
}

void HouseAdViews::buildVideo(SceneObject& canvas) {
    topBar(canvas, true);
    // modalCount_ goes up after the overlay is built, so the index stays the same throughout the
    // building.
    buildCard(canvas, promotions_.at(modalCount_));
    // Centred 405 below the middle and 22 high, so it starts 24 under the card.
    SceneObject& track = at(world_, canvas, "Progress", {0.5f, 0.5f}, {0, -405}, {760, 22});
    paint(track, ImageShape::Rounded, kPill, 11);
    // The fill covers the whole track and is revealed from empty to full through fillAmount, so
    // refresh() has a single number to set and no layout to change.
    Image& fill = paint(span(world_, track, "Fill", {0, 0}, {1, 1}), ImageShape::Rounded, kGold, 11);
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    progressFill_ = Ref<Image>(fill);
    // Kept in hintText_ because refresh() rewrites it once the video has been watched.
    hintText_ =
        Ref<UiText>(write(at(world_, canvas, "Hint", {0.5f, 0.5f}, {0, -455}, {960, 50}),
                          texts_.get("ads_watch_hint", "Watch to the end for your reward"), 34, {1, 1, 1, 0.85f}));
}

void HouseAdViews::buildInterstitial(SceneObject& canvas) {
    topBar(canvas, true);
    buildCard(canvas, promotions_.at(modalCount_));
    // This hint is not kept in hintText_: its words hold for as long as the interstitial is up.
    write(at(world_, canvas, "Hint", {0.5f, 0.5f}, {0, -420}, {960, 50}),
          texts_.get("ads_close_hint", "Close the ad to keep playing"), 34, {1, 1, 1, 0.85f});
}

void HouseAdViews::buildPage(SceneObject& canvas, const PageText& page) {
    const Vec2 screen = Screen::of(world_).size();
    const float k = canvas.getComponent<Canvas>()->scaleFactor;
    // The screen is converted to layout units and keeps 30 free on each side. At 1920 by 1080 the
    // scale is 1 and the panel is 980 by 1000; a smaller window shrinks the panel, and the sums
    // below follow from w and h.
    const float w = std::min(980.0f, screen.x / k - 60), h = std::min(1000.0f, screen.y / k - 60);
    const Color blue{0.2f, 0.48f, 0.95f, 1};
    SceneObject& panel = at(world_, canvas, "Page", {0.5f, 0.5f}, {0, 0}, {w, h});
    paint(panel, ImageShape::Rounded, {1, 1, 1, 1}, 40);
    SceneObject& head = node(world_, panel, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110});
    paint(head, ImageShape::Rounded, blue, 40, 0.3f);
    write(node(world_, head, "Title", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, 0}), page.title, 46, kWhite,
          TextAlignment::Center, true);
    SceneObject& close = at(world_, head, "Close", {1, 0.5f}, {-20, 0}, {76, 76});
    paint(close, ImageShape::Circle, kPillLight);
    paint(span(world_, close, "Cross", {0.28f, 0.28f}, {0.72f, 0.72f}), ImageShape::Cross, kWhite);
    pressable(close, onClose_);
    // The body keeps its size: long lines wrap, and a text taller than the panel turns pages.
    constexpr float kBodySize = 36, kBodyTop = 130, kBodyBottom = 170, kPagerRow = 60;
    const float bodyW = w - 80;
    const std::string wrapped = wrapText(page.body, kBodySize, bodyW - 8);  // slack for rounding
    // Lines are the breaks plus one, so an empty body counts as one line and still makes one page.
    const float lines = float(1 + std::count(wrapped.begin(), wrapped.end(), '\n'));
    // Tested against the space without a pager. On a panel 1000 high that is 700; once paging is
    // needed, the pager's row takes 60 more and each page has 640 to fill.
    const bool paged = lines * lineHeight(kBodySize) > h - kBodyTop - kBodyBottom;
    const float bottom = kBodyBottom + (paged ? kPagerRow : 0);
    // The cast drops any part of a line, so a page holds whole lines and none is cut at the
    // bottom.
    pages_ = paged ? splitIntoRuns(wrapped, int((h - kBodyTop - bottom) / lineHeight(kBodySize)))
                   : std::vector<std::string>{wrapped};
    // Pinned at its lower end, the body starts `bottom` above the panel's edge and ends 130 below
    // the top, which clears the 110-high header.
    UiText& body = write(node(world_, panel, "Body", {0, 0}, {1, 1}, {0.5f, 0}, {0, bottom}, {-80, -kBodyTop - bottom}),
                         "", kBodySize, kInk, TextAlignment::Left);
    body.verticalAlignment = TextVerticalAlignment::Top;
    pageBody_ = Ref<UiText>(body);
    if (paged) {
        SceneObject& pager = at(world_, panel, "Pager", {0.5f, 0}, {0, 150}, {420, 76});
        pageCount_ = Ref<UiText>(write(span(world_, pager, "Count", {0.25f, 0}, {0.75f, 1}), "", 34, kInk));
        // One pass builds the left arrow and one the right; the sign of `step` picks name, side
        // and shape, and is also what a press adds to the page index.
        for (int step : {-1, 1}) {
            SceneObject& turn =
                at(world_, pager, step < 0 ? "Previous" : "Next", {step < 0 ? 0.0f : 1.0f, 0.5f}, {0, 0}, {76, 76});
            paint(turn, ImageShape::Circle, blue);
            paint(span(world_, turn, "Arrow", {0.25f, 0.25f}, {0.75f, 0.75f}),
                  step < 0 ? ImageShape::ArrowLeft : ImageShape::ArrowRight, kWhite);
            // Reads pageIndex_ at the moment of the press, so one handler serves all pages;
            // showPageRun() clamps the result at both ends.
            pressable(turn, [this, step] { showPageRun(pageIndex_ + step); });
        }
    }
    // Comes after the body and the pager exist, since it writes to both through the Refs stored
    // above.
    showPageRun(0);
    SceneObject& ok = at(world_, panel, "Ok", {0.5f, 0}, {0, 36}, {420, 96});
    paint(ok, ImageShape::Rounded, blue, 48, 0.35f);
    write(span(world_, ok, "Label", {0.05f, 0}, {0.95f, 1}), texts_.get("ads_ok", "Got it"), 40, kWhite,
          TextAlignment::Center, true);
    pressable(ok, onClose_);
}

void HouseAdViews::showPageRun(int index) {
    if (pages_.empty()) return;
    // Out-of-range requests stop at the first or last page. The check for an empty list above
    // matters here, because clamp needs an upper bound that is not below the lower one.
    pageIndex_ = std::clamp(index, 0, int(pages_.size()) - 1);
    if (UiText* body = pageBody_.get()) body->text = pages_[size_t(pageIndex_)];
    UiText* count = pageCount_.get();
    // A text that fits on one page has no pager, and the work ends with the body.
    if (!count) return;
    count->text = fmt::format("{} / {}", pageIndex_ + 1, pages_.size());
    // The pager is reached as the parent of the count, and its arrows by the names buildPage()
    // gave them. Renaming either there breaks this lookup, whose result is used unchecked.
    SceneObject& pager = *count->object().parent();
    // With three pages, the first reads "1 / 3" without a Previous arrow, the second has both
    // arrows and the third has no Next.
    pager.findChild("Previous")->setActive(pageIndex_ > 0);
    pager.findChild("Next")->setActive(pageIndex_ + 1 < int(pages_.size()));
}

void HouseAdViews::buildExit(SceneObject& canvas) {
    SceneObject& panel = at(world_, canvas, "ExitDialog", {0.5f, 0.5f}, {0, 0}, {760, 460});
    paint(panel, ImageShape::Rounded, {1, 1, 1, 1}, 48);
    write(at(world_, panel, "Title", {0.5f, 1}, {0, -110}, {680, 90}), texts_.get("ads_exit_title", "Quit the game?"),
          60, kInk);
    write(at(world_, panel, "Note", {0.5f, 1}, {0, -200}, {680, 50}),
          texts_.get("ads_exit_note", "Your progress is saved"), 32, {0.4f, 0.4f, 0.5f, 1});
    // The buttons are 310 wide and centred 175 to either side, which leaves 40 between them and 50
    // to the panel's edges.
    SceneObject& quit = at(world_, panel, "Quit", {0.5f, 0}, {-175, 50}, {310, 100});
    paint(quit, ImageShape::Rounded, {0.93f, 0.3f, 0.3f, 1}, 50, 0.35f);
    write(span(world_, quit, "Label", {0.05f, 0}, {0.95f, 1}), texts_.get("ads_exit_quit", "Quit"), 40, kWhite,
          TextAlignment::Center, true);
    // Quit runs the quit function and leaves the dialog up; Stay runs the same close function as
    // the other overlays' close buttons.
    pressable(quit, onQuit_);
    SceneObject& stay = at(world_, panel, "Stay", {0.5f, 0}, {175, 50}, {310, 100});
    paint(stay, ImageShape::Rounded, {0.18f, 0.7f, 0.32f, 1}, 50, 0.35f);
    write(span(world_, stay, "Label", {0.05f, 0}, {0.95f, 1}), texts_.get("ads_exit_stay", "Play on"), 40, kWhite,
          TextAlignment::Center, true);
    pressable(stay, onClose_);
}

void HouseAdViews::openModal(HouseAds::Modal kind, const PageText* page) {
    if (!root_) return;
    // Clears the previous overlay and its Refs first, because the build functions below store new
    // ones in the same fields.
    closeModal();
    // Nobody could press the close button without an event system.
    if (!EventSystem::current(world_)) world_.createObject("HouseAdsEvents", root_.get()).addComponent<EventSystem>();
    // The order puts this canvas above the banner's and the native card's, so they stay in place
    // beneath an overlay.
    SceneObject& canvas = makeCanvas("HouseAdsOverlay", kModalOrder);
    // The backdrop takes every press meant for the game beneath.
    paint(span(world_, canvas, "Backdrop", {0, 0}, {1, 1}), ImageShape::Rect,
          kind == HouseAds::Modal::Page || kind == HouseAds::Modal::ExitDialog ? Color{0.02f, 0.03f, 0.08f, 0.7f}
                                                                               : Color{0.03f, 0.04f, 0.1f, 0.93f});
    switch (kind) {
        case HouseAds::Modal::Video: buildVideo(canvas); break;
        case HouseAds::Modal::Interstitial: buildInterstitial(canvas); break;
        // A missing page is shown as an empty one, which still has its close buttons.
        case HouseAds::Modal::Page: buildPage(canvas, page ? *page : PageText{}); break;
        case HouseAds::Modal::ExitDialog: buildExit(canvas); break;
        case HouseAds::Modal::None: break;
    }
    // Counts pages and the exit dialog too, so the next ad's promotion index moves on after those
    // as well.
    ++modalCount_;
    modal_ = Ref<SceneObject>(canvas);
}

// Does no harm when nothing is open. Each Ref into the overlay is dropped with it, so refresh()
// finds no timer, hint or bar to write to afterwards.
void HouseAdViews::closeModal() {
    if (SceneObject* m = modal_.get()) world_.destroy(*m);
    modal_.reset();
    timerText_.reset();
    hintText_.reset();
    pageBody_.reset();
    pageCount_.reset();
    pages_.clear();
    progressFill_.reset();
}

void HouseAdViews::refresh(const HouseAds& ads) {
    if (!root_) return;
    const Vec2 s = Screen::of(world_).size();
    // Worked out anew on each call, so the overlays follow a window that is resized while they are
    // up.
    const float k = std::min(s.x, s.y) / kShortSide;
    for (SceneObject* c : {display_.get(), modal_.get()})
        if (c) c->getComponent<Canvas>()->scaleFactor = k;
    if (SceneObject* n = native_.get()) {
        auto& rt = *n->getComponent<RectTransform>();
        // The native area is fixed in pixels, so its layout position and size have to be derived
        // again whenever the scale may have changed.
        rt.anchoredPosition = {nativeArea_.x / k, nativeArea_.y / k};
        rt.sizeDelta = {nativeArea_.width / k, nativeArea_.height / k};
    }
    // Goes below zero while a finished video waits to be closed; the timer then reads "Done" and
    // does not use it.
    const float left = ads.modalDuration() - ads.modalElapsed();
    if (UiText* t = timerText_.get()) {
        if (ads.modal() == HouseAds::Modal::Video)
            t->text = ads.videoWatched() ? texts_.get("ads_done", "Done")
                                         : texts_.format("ads_reward_in", "Reward in {0}s", countdown(left));
        else t->text = texts_.format("ads_closes_in", "Closes in {0}s", countdown(left));
    }
    // A duration of 0 shows a full bar instead of dividing by zero, in line with such a video
    // counting as watched at once.
    if (Image* f = progressFill_.get())
        f->fillAmount = ads.modalDuration() > 0 ? std::clamp(ads.modalElapsed() / ads.modalDuration(), 0.0f, 1.0f) : 1;
    // The text changes with the same test that decides the reward, so the hint promises it from
    // the moment closing would grant it.
    if (UiText* h = hintText_.get(); h && ads.videoWatched())
        h->text = texts_.get("ads_reward_earned", "Reward earned: close to collect");
}

}  // namespace yoink::platform
