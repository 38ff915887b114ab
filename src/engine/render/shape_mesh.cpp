/*
 * Appends coloured and textured triangles to a plain vertex list without indices, and mixes
 * colours.
 */
#include "engine/render/shape_mesh.h"

namespace yoink {

namespace {
constexpr Vec2 kNoTexture{-1, -1};
}

void ShapeMesh::triangle(Vec3 a, Vec3 b, Vec3 c, Color ca, Color cb, Color cc) {
    vertices.push_back({a, kNoTexture, toVec4(ca)});
    vertices.push_back({b, kNoTexture, toVec4(cb)});
    vertices.push_back({c, kNoTexture, toVec4(cc)});
}

// Both triangles share the a-c diagonal, so cb and cd each tint only one half.
void ShapeMesh::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca, Color cb, Color cc, Color cd) {
    triangle(a, b, c, ca, cb, cc);
    triangle(a, c, d, ca, cc, cd);
}

void ShapeMesh::texturedQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uv0, Vec2 uv1, Color color) {
    // a bottom-left, b bottom-right, c top-right, d top-left; uv0 is a's corner, uv1 c's.
    Vec4 col = toVec4(color);
    ShapeVertex va{a, {uv0.x, uv0.y}, col}, vb{b, {uv1.x, uv0.y}, col}, vc{c, {uv1.x, uv1.y}, col},
        vd{d, {uv0.x, uv1.y}, col};
    // Six vertices, split along a-c as in quad(); corners a and c are stored twice.
    vertices.insert(vertices.end(), {va, vb, vc, va, vc, vd});
}

Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// t is not clamped: from 0 to 1, t = 1.5 gives 1.5.
Color lerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace yoink
