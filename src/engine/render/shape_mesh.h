#pragma once
// Coloured triangles in world space: what vector shapes, line and trail renderers and text
// turn into each frame before the renderer draws them blended, back to front.
#include <vector>

#include "engine/core/math.h"

namespace yoink {

struct ShapeVertex {
    Vec3 position;
    Vec2 uv;     // glyph atlas coordinates; negative for plain colour
    Vec4 color;  // straight (not premultiplied) alpha
};

struct ShapeMesh {
    std::vector<ShapeVertex> vertices;  // three per triangle

    void triangle(Vec3 a, Vec3 b, Vec3 c, Color ca, Color cb, Color cc);
    void triangle(Vec3 a, Vec3 b, Vec3 c, Color color) { triangle(a, b, c, color, color, color); }
    // a-b-c-d around the edge.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca, Color cb, Color cc, Color cd);
    // A textured quad (glyphs).
    void texturedQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uv0, Vec2 uv1, Color color);
    std::size_t triangleCount() const { return vertices.size() / 3; }
};

inline Vec4 toVec4(Color c) { return {c.r, c.g, c.b, c.a}; }
inline Color toColor(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
Color operator*(Color a, Color b);
Color lerpColor(Color a, Color b, float t);

}  // namespace yoink
