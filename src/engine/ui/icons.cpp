/*
 * Turns an ImageShape into triangles by driving a UiShapeBuilder, whose current colour applies to
 * what is added after it is set. Panels and the circle use the rectangle directly and return
 * early. The icons are written as constants in a unit square, which IconSpace maps to output
 * pixels. Icons with several layers add them from the back to the front, so the order of calls
 * within a case matters.
 */
#include "engine/ui/icons.h"

#include <algorithm>
#include <cmath>

namespace yoink {

namespace {
constexpr float kPi = 3.14159265f;
// The numbers follow the order of the enumerators in ImageShape, so a shape added or moved there
// needs the same change here.
constexpr EnumName kShapes[] = {{"Rect", 0},    {"Rounded", 1},   {"Circle", 2},    {"Coin", 3},
                                {"Star", 4},    {"Lock", 5},      {"ArrowLeft", 6}, {"ArrowRight", 7},
                                {"ArrowUp", 8}, {"ArrowDown", 9}, {"Check", 10},    {"Cross", 11}};

constexpr Color kGoldRim{0.86f, 0.52f, 0.06f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.18f, 1};
constexpr Color kGoldDeep{0.95f, 0.64f, 0.10f, 1};
constexpr Color kShine{1, 1, 1, 0.55f};
constexpr Color kShade{0, 0, 0, 0.3f};

// Icon space: a unit square centred on the origin, y up, mapped onto the rectangle's
// largest centred square.
struct IconSpace {
    Vec2 centre;
    float size;
    // In a 200 by 100 rectangle `size` is 100, so (0.5, 0) lands 50 pixels right of the centre and
    // the icon leaves 50 pixels free on either side.
    Vec2 operator()(float x, float y) const { return centre + Vec2{x, y} * size; }
    float len(float v) const { return v * size; }
};

// Ten points, 36 degrees apart, alternate between the outer and inner radius, starting with a tip
// straight up. The outline is concave, but `at` sees all of it, which the fan in polygon() needs.
void star(UiShapeBuilder& b, const IconSpace& s, float outer, float inner, Vec2 at) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = kPi / 2 + kPi * float(i) / 5;
        float r = (i % 2 ? inner : outer);
        pts.push_back(s(at.x + r * std::cos(a), at.y + r * std::sin(a)));
    }
    b.polygon(std::move(pts), s(at.x, at.y));
}

// An arrow pointing along +x, turned by `angle` radians.
void arrow(UiShapeBuilder& b, const IconSpace& s, float angle) {
    const Vec2 pts[] = {{-0.40f, -0.11f}, {0.04f, -0.11f}, {0.04f, -0.34f}, {0.44f, 0},
                        {0.04f, 0.34f},   {0.04f, 0.11f},  {-0.40f, 0.11f}};
    const float c = std::cos(angle), sn = std::sin(angle);
    std::vector<Vec2> out;
    for (Vec2 p : pts) out.push_back(s(p.x * c - p.y * sn, p.x * sn + p.y * c));
    // The fan centre is where the shaft meets the head, turned along with the outline. Further
    // left, it could no longer see the head's back corners and the triangles would spill outside
    // the arrow.
    b.polygon(std::move(out), s(0.04f * c, 0.04f * sn));
}
}  // namespace

std::span<const EnumName> fieldEnumNames(ImageShape) { return kShapes; }

void buildImageShape(UiShapeBuilder& b, ImageShape shape, UiRect rect, float cornerRadius, const UiPaintColor& color) {
    b.setColor(color);
    switch (shape) {
        case ImageShape::Rect: return b.rect(rect);
        case ImageShape::Rounded: return b.roundedRect(rect, cornerRadius);
        case ImageShape::Circle: {
            Vec2 size = rect.size();
            return b.disc(rect.center(), std::min(size.x, size.y) * 0.5f);
        }
        default: break;
    }
    const IconSpace s{rect.center(), std::min(rect.size().x, rect.size().y)};
    switch (shape) {
        case ImageShape::Coin:
            b.setColor(color.times(kGoldRim));
            b.disc(s(0, 0), s.len(0.5f));
            b.setColor(color.times(kGold));
            // The face sits 0.015 above the rim's centre, so the rim shows 0.095 wide at the
            // bottom and 0.065 at the top.
            b.disc(s(0, 0.015f), s.len(0.42f));
            b.setColor(color.times(kGoldDeep));
            b.arcBand(s(0, 0.015f), s.len(0.29f), s.len(0.33f), 0, 2 * kPi);
            star(b, s, 0.17f, 0.075f, {0, 0.005f});
            b.setColor(color.times(kShine));
            // Runs from 99 to 162 degrees, which puts the highlight at the upper left.
            b.arcBand(s(0, 0.015f), s.len(0.35f), s.len(0.39f), kPi * 0.55f, kPi * 0.9f);
            break;
        case ImageShape::Star:
            b.setColor(color.times(kGoldRim));
            star(b, s, 0.5f, 0.22f, {0, -0.02f});
            b.setColor(color.times(kGold));
            star(b, s, 0.40f, 0.18f, {0, -0.02f});
            break;
        case ImageShape::Lock:
            // The half ring ends at y = 0.1, where two legs as wide as the ring carry it down to
            // 0. The body reaches up to 0.06 and overlaps the legs, so no gap shows between them.
            b.arcBand(s(0, 0.1f), s.len(0.15f), s.len(0.25f), 0, kPi);
            b.rect({s(-0.25f, 0.0f), s(-0.15f, 0.1f)});
            b.rect({s(0.15f, 0.0f), s(0.25f, 0.1f)});
            b.roundedRect({s(-0.36f, -0.46f), s(0.36f, 0.06f)}, s.len(0.09f));
            b.setColor(color.times(kShade));
            b.disc(s(0, -0.15f), s.len(0.07f));
            b.roundedRect({s(-0.03f, -0.32f), s(0.03f, -0.17f)}, s.len(0.03f));
            break;
        case ImageShape::ArrowRight: arrow(b, s, 0); break;
        case ImageShape::ArrowUp: arrow(b, s, kPi / 2); break;
        case ImageShape::ArrowLeft: arrow(b, s, kPi); break;
        case ImageShape::ArrowDown: arrow(b, s, -kPi / 2); break;
        case ImageShape::Check:
            // Both strokes use the point (-0.10, -0.22), where their round ends join into one
            // corner.
            b.stroke(s(-0.32f, 0.02f), s(-0.10f, -0.22f), s.len(0.14f));
            b.stroke(s(-0.10f, -0.22f), s(0.34f, 0.26f), s.len(0.14f));
            break;
        case ImageShape::Cross:
            b.stroke(s(-0.28f, -0.28f), s(0.28f, 0.28f), s.len(0.14f));
            b.stroke(s(-0.28f, 0.28f), s(0.28f, -0.28f), s.len(0.14f));
            break;
        default: break;
    }
}

}  // namespace yoink
