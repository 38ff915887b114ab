/*
 * Turns shape parameters into shared triangle lists. meshFor looks the shape up in a process-wide
 * cache; on a miss it runs the generator registered under the shape's name, smooths the normals if
 * asked, measures the bounds and stores the result. The mesh_build helpers work on unindexed
 * triangles: corners i, i + 1 and i + 2 belong together, and neighbouring triangles repeat the
 * points they share. The cache and the generator table have no lock, so calls must come from one
 * thread at a time.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/log.h"

namespace yoink {

// mesh_shapes.cpp
void addBuiltinMeshShapes(std::map<std::string, MeshGenerator>& generators);

void Bounds::encapsulate(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::encapsulate(const Bounds& b) {
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
}

Bounds Bounds::transformed(const Mat4& m) const {
    Bounds out;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose max over min for x, y and z: i = 5 gives (max.x, min.y,
        // max.z).
        Vec3 corner{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
        Vec3 p = Vec3(m * Vec4(corner, 1));
        // A default Bounds is a point at the origin, so the first corner replaces it; growing from
        // it would pull the origin into the box.
        if (i == 0) out.min = out.max = p;
        else out.encapsulate(p);
    }
    return out;
}

void MeshShape::fields(FieldList& f) {
    f("shape", shape);
    f("size", size);
    f("radius", radius);
    f("height", height);
    f("segments", segments);
    f("smooth", smooth);
    f("fitCollider", fitCollider);
}

namespace {
// A float's bits (the web's libc++ has no std::bit_cast yet).
std::uint32_t floatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// What a made mesh depends on, its floats by their bits: printing them into a text key cost
// thousands of instructions a lookup, and each part of a spawned enemy looks one up.
struct ShapeKey {
    std::string shape;
    std::array<std::uint32_t, 5> floats;
    int segments;
    bool smooth;
    // Comparing bits makes 0.0 and -0.0 two different keys, while a NaN still matches itself.
    // fitCollider is left out, so shapes that differ only in it share one mesh.
    explicit ShapeKey(const MeshShape& m)
        : shape(m.shape), floats{floatBits(m.size.x), floatBits(m.size.y), floatBits(m.size.z), floatBits(m.radius),
                                 floatBits(m.height)},
          segments(m.segments), smooth(m.smooth) {}
    bool operator==(const ShapeKey&) const = default;
};
struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const {
        std::size_t h = std::hash<std::string>()(k.shape);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
        for (std::uint32_t f : k.floats) mix(f);
        mix(static_cast<std::size_t>(k.segments));
        mix(k.smooth);
        return h;
    }
};

struct Library {
    std::map<std::string, MeshGenerator> generators;
    std::unordered_map<ShapeKey, std::shared_ptr<const MeshData>, ShapeKeyHash> cache;
    std::set<std::string> reported;
};

Library& library() {
    // Built on the first call, so shapes can be defined from any static initialiser without
    // depending on initialisation order.
    static Library lib = [] {
        Library l;
        addBuiltinMeshShapes(l.generators);
        return l;
    }();
    return lib;
}
}  // namespace

void defineMeshShape(const std::string& name, MeshGenerator generator) {
    library().generators[name] = std::move(generator);
}

bool hasMeshShape(const std::string& name) { return library().generators.contains(name); }

std::shared_ptr<const MeshData> meshFor(const MeshShape& shape) {
    Library& lib = library();
    ShapeKey key(shape);
    if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;
    auto gen = lib.generators.find(shape.shape);
    if (gen == lib.generators.end()) {
        // insert() reports whether the name is new, which limits the log to one line per name. The
        // failure is not cached, so the shape works as soon as a generator is defined for it.
        if (lib.reported.insert(shape.shape).second) log::errorf("[RENDER] unknown mesh shape '{}'", shape.shape);
        return nullptr;
    }
    MeshData data = gen->second(shape);
    if (shape.smooth) mesh_build::smoothNormals(data, 60);
    // Measured here for every mesh, so a generator need not fill in the bounds.
    mesh_build::computeBounds(data);
    auto mesh = std::make_shared<const MeshData>(std::move(data));
    lib.cache.emplace(std::move(key), mesh);
    return mesh;
}

namespace mesh_build {

namespace {
// Face normal of a counter-clockwise triangle in left-handed coordinates.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(c - a, b - a);
    float len = glm::length(n);
    // A triangle with no area has no direction; it gets straight up instead of a division by zero.
    return len > 1e-12f ? n / len : Vec3(0, 1, 0);
}
}  // namespace

void triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = faceNormal(a, b, c);
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {n, n, n});
}

void orientOutward(MeshData& m, Vec3 center) {
    for (std::size_t i = 0; i + 2 < m.positions.size(); i += 3) {
        Vec3 centroid = (m.positions[i] + m.positions[i + 1] + m.positions[i + 2]) / 3.0f;
        if (glm::dot(m.normals[i], centroid - center) >= 0) continue;
        // Swapping two corners reverses the winding, which keeps it in step with the negated
        // normals. The test reads only the first corner's normal, so this expects flat normals,
        // before any smoothing.
        std::swap(m.positions[i + 1], m.positions[i + 2]);
        for (int k = 0; k < 3; ++k) m.normals[i + k] = -m.normals[i + k];
    }
}

void smoothNormals(MeshData& m, float creaseDegrees) {
    auto keyOf = [](Vec3 p) {
        return std::tuple{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::tuple<long, long, long>, std::vector<std::size_t>> corners;
    for (std::size_t i = 0; i < m.positions.size(); ++i) corners[keyOf(m.positions[i])].push_back(i);
    // Unit normals meet within the angle when their dot product reaches its cosine: 60 degrees
    // gives 0.5, so the faces of a cube (dot 0) keep their hard edges.
    const float limit = std::cos(creaseDegrees * kDegToRad);
    std::vector<Vec3> out(m.normals.size());
    for (auto& [key, list] : corners)
        for (std::size_t i : list) {
            Vec3 sum{0, 0, 0};
            for (std::size_t j : list)
                if (glm::dot(m.normals[i], m.normals[j]) >= limit) sum += m.normals[j];
            // Results go to a separate list so that later corners still compare against the
            // original face normals.
            out[i] = glm::normalize(sum);
        }
    m.normals = std::move(out);
}

void computeBounds(MeshData& m) {
    m.bounds = {};
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        if (i == 0) m.bounds.min = m.bounds.max = m.positions[0];
        else m.bounds.encapsulate(m.positions[i]);
    }
}

}  // namespace mesh_build
}  // namespace yoink
