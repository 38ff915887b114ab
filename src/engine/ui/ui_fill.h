#pragma once
// Partial fills: the part of a graphic that a fill amount keeps, as convex regions of the
// screen, and the clipping of triangles to them. Progress bars fill horizontally or
// vertically from one edge; cooldown and count-down rings fill radially around the centre.
#include <span>
#include <vector>

#include "engine/render/shape_mesh.h"
#include "engine/ui/ui_geometry.h"

namespace yoink {

enum class FillMethod { None, Horizontal, Vertical, Radial };
std::span<const EnumName> fieldEnumNames(FillMethod);

// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial: 0 bottom, 1 right, 2 top, 3 left (and it sweeps clockwise or counter-clockwise).
struct FillSpec {
    FillMethod method = FillMethod::None;
    int origin = 0;
    bool clockwise = true;
    float amount = 1;  // 0..1
};

struct HalfPlane {
    Vec2 n;
    float d;  // keeps points with dot(n, p) >= d
};
using ConvexRegion = std::vector<HalfPlane>;

// The regions of `rect` a fill keeps; empty means all of it. Callers skip drawing when the
// amount is 0 or less.
std::vector<ConvexRegion> fillRegions(UiRect rect, const FillSpec& fill);

// Appends the triangles to `out` at z 0, clipped to the union of `regions` (all of them when
// `regions` is empty; the regions must not overlap).
void emitClipped(const std::vector<UiVertex>& triangles, const std::vector<ConvexRegion>& regions, ShapeMesh& out);

}  // namespace yoink
