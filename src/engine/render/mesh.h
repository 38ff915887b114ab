#pragma once
// Procedural meshes: every mesh is made by a named generator from a few parameters (box,
// sphere, capsule, cylinder, cone, disc, quad, plane; the game adds its own with
// defineMeshShape). Meshes are CPU triangle lists, built once per distinct parameter set and
// shared; the renderer uploads them to the GPU on first draw.
//
// Orientation: box, sphere, capsule, cylinder and cone are centred on the origin and stand
// along y; disc and plane lie in the xz plane facing +y; quad lies in the xy plane facing -z
// (towards a default camera).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_list.h"
#include "engine/core/math.h"

namespace yoink {

// An axis-aligned box.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }
    void encapsulate(Vec3 p);
    void encapsulate(const Bounds& b);
    // The box around this one after `m` (eight corners transformed).
    Bounds transformed(const Mat4& m) const;
};

struct MeshData {
    std::vector<Vec3> positions;  // three per triangle, counter-clockwise seen from the front
    std::vector<Vec3> normals;    // one per position
    Bounds bounds;
    std::size_t triangleCount() const { return positions.size() / 3; }
};

// Which mesh to make, as a data record ({"shape": "capsule", "radius": 0.3, "height": 1.8}).
struct MeshShape {
    std::string shape = "box";
    Vec3 size{1, 1, 1};   // box, quad (x, y), plane (x, z)
    float radius = 0.5f;  // sphere, capsule, cylinder, cone, disc
    float height = 1;     // capsule (end to end), cylinder, cone
    int segments = 12;    // around the axis; the sphere gets half as many rings
    bool smooth = false;  // soft normals across edges under 60 degrees; faceted by default
    // A box, sphere or capsule that takes its size from the object's collider of the same
    // shape (BoxCollider size; SphereCollider radius; CapsuleCollider radius and height), so
    // the data states it once. Read when the mesh is drawn: it follows size changes.
    bool fitCollider = false;

    void fields(FieldList& f);
    friend bool operator==(const MeshShape&, const MeshShape&) = default;
};

using MeshGenerator = std::function<MeshData(const MeshShape&)>;

// Adds or replaces a generator. Meshes already made by the old one stay as they are.
void defineMeshShape(const std::string& name, MeshGenerator generator);
bool hasMeshShape(const std::string& name);
// The shared mesh for `shape`, or null (after one error line per name) for an unknown shape.
std::shared_ptr<const MeshData> meshFor(const MeshShape& shape);

// Helpers for generators.
namespace mesh_build {
// Appends a triangle with its face normal.
void triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c);
// Flips every triangle whose face points towards `center` (convex shapes).
void orientOutward(MeshData& m, Vec3 center);
// Averages normals of coincident corners whose faces meet at less than `creaseDegrees`.
void smoothNormals(MeshData& m, float creaseDegrees);
void computeBounds(MeshData& m);
}  // namespace mesh_build

}  // namespace yoink
