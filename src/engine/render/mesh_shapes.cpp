// The built-in mesh generators. Round shapes are a profile turned about the y axis, which
// keeps them faceted in the low-poly look unless `smooth` is asked for.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/mesh.h"

namespace yoink {

namespace {
constexpr float kPi = 3.14159265358979f;

using Profile = std::vector<Vec2>;  // (distance from the axis, height), top to bottom

// The cross product's length is twice the triangle's area, so this catches slivers as well as
// triangles with two equal corners.
bool degenerate(Vec3 a, Vec3 b, Vec3 c) { return glm::length(glm::cross(b - a, c - a)) < 1e-9f; }

// Splits the quad along a-c. Where a and b coincide, as at the tip of a cone, a-b-c is dropped and
// a-c-d alone fills the gap.
void quadOrTriangles(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    if (!degenerate(a, b, c)) mesh_build::triangle(m, a, b, c);
    if (!degenerate(a, c, d)) mesh_build::triangle(m, a, c, d);
}

MeshData lathe(const Profile& profile, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    auto at = [&](Vec2 p, int i) {
        // The modulo gives step `segments` the angle of step 0, so the seam closes on identical
        // coordinates rather than on a rounded full turn.
        float t = 2 * kPi * float(i % segments) / float(segments);
        return Vec3(p.x * std::cos(t), p.y, p.x * std::sin(t));
    };
    for (std::size_t k = 0; k + 1 < profile.size(); ++k)
        for (int i = 0; i < segments; ++i)
            quadOrTriangles(m, at(profile[k], i), at(profile[k], i + 1), at(profile[k + 1], i + 1),
                            at(profile[k + 1], i));
    mesh_build::orientOutward(m, {0, 0, 0});
    return m;
}

// A quarter or half circle of `rings` steps from angle a0 to a1 (0 = top), centred at height y.
void arc(Profile& p, float radius, float y, float a0, float a1, int rings) {
    // Pushes rings + 1 points, both ends included. `rings` is a divisor, so callers keep it at 1
    // or more.
    for (int j = 0; j <= rings; ++j) {
        float a = a0 + (a1 - a0) * float(j) / float(rings);
        p.push_back({radius * std::sin(a), y + radius * std::cos(a)});
    }
}

MeshData box(const MeshShape& s) {
    MeshData m;
    Vec3 h = s.size * 0.5f;
    const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // `up` must not be parallel to n, or the cross product below would be zero, so the top and
        // bottom faces take z. For n = (1, 0, 0), u is (0, 0, 1); with size (2, 4, 6), corner(1,
        // 1) is (1, 1, 1) * (1, 2, 3).
        Vec3 up = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        Vec3 u = glm::cross(up, -n), v = up;
        auto corner = [&](float a, float b) { return (n + u * a + v * b) * h; };
        quadOrTriangles(m, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
    mesh_build::orientOutward(m, {0, 0, 0});
    return m;
}

MeshData sphere(const MeshShape& s) {
    Profile p;
    // At least two steps: a single one would put both points on the axis and enclose nothing.
    arc(p, s.radius, 0, 0, kPi, std::max(s.segments / 2, 2));
    return lathe(p, s.segments);
}

MeshData capsule(const MeshShape& s) {
    // Half the straight side, as `height` includes the caps: height 2 and radius 0.5 give 0.5.
    // Below two radii it is 0, the quads joining the arcs collapse and are dropped, and a sphere
    // taller than `height` remains.
    float half = std::max(s.height * 0.5f - s.radius, 0.0f);
    int rings = std::max(s.segments / 4, 1);
    Profile p;
    arc(p, s.radius, half, 0, kPi / 2, rings);
    arc(p, s.radius, -half, kPi / 2, kPi, rings);
    return lathe(p, s.segments);
}

MeshData cylinder(const MeshShape& s) {
    float h = s.height * 0.5f;
    // The points on the axis at both ends are what closes the caps.
    return lathe({{0, h}, {s.radius, h}, {s.radius, -h}, {0, -h}}, s.segments);
}

MeshData cone(const MeshShape& s) {
    float h = s.height * 0.5f;
    return lathe({{0, h}, {s.radius, -h}, {0, -h}}, s.segments);
}

// Flat shapes face the side away from `behind`.
MeshData flat(std::vector<Vec3> rim, Vec3 center, Vec3 behind) {
    MeshData m;
    for (std::size_t i = 0; i < rim.size(); ++i) mesh_build::triangle(m, center, rim[i], rim[(i + 1) % rim.size()]);
    mesh_build::orientOutward(m, behind);
    return m;
}

MeshData disc(const MeshShape& s) {
    std::vector<Vec3> rim;
    int n = std::max(s.segments, 3);
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * float(i) / float(n);
        rim.push_back({s.radius * std::cos(t), 0, s.radius * std::sin(t)});
    }
    return flat(rim, {0, 0, 0}, {0, -1, 0});
}

MeshData quad(const MeshShape& s) {
    float x = s.size.x * 0.5f, y = s.size.y * 0.5f;
    MeshData m;
    quadOrTriangles(m, {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0});
    // The point behind is on +z, so the quad faces -z.
    mesh_build::orientOutward(m, {0, 0, 1});
    return m;
}

MeshData plane(const MeshShape& s) {
    float x = s.size.x * 0.5f, z = s.size.z * 0.5f;
    MeshData m;
    quadOrTriangles(m, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z});
    mesh_build::orientOutward(m, {0, -1, 0});
    return m;
}
}  // namespace

void addBuiltinMeshShapes(std::map<std::string, MeshGenerator>& g) {
    // Assigning through [] replaces a generator already stored under the same name.
    g["box"] = box;
    g["sphere"] = sphere;
    g["capsule"] = capsule;
    g["cylinder"] = cylinder;
    g["cone"] = cone;
    g["disc"] = disc;
    g["quad"] = quad;
    g["plane"] = plane;
}

}  // namespace yoink
