/*
 * Turns gathered mesh draws into instanced GL calls. Each draw is packed into a fixed block of
 * floats, the blocks of a run go into one stream buffer shared by all meshes, and the mesh's
 * vertex array is pointed at them just before the call. Meshes are uploaded on first use and
 * cached by address; the upload also decides whether a mesh is lit per vertex or per pixel. The
 * shaded paths choose among four programs and skip the uniforms while program and shading stay the
 * same, whereas the mask path has its own program. finish() must come before drawing, as it
 * fetches the uniform locations.
 */
#include "engine/render/gl/mesh_pass.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <map>

#include "engine/render/gl/shaders.h"

namespace yoink::gl {

namespace {
// 35 floats, or 140 bytes, per instance. The count, the offsets in kInstanceAttrs and the packing
// in drawRun must change together: the last attribute starts at 33 and holds 2, which ends exactly
// at 35.
constexpr int kInstanceFloats = 16 + 9 + 4 + 4 + 2;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// Per-instance attributes: model matrix columns, normal matrix columns, colour, pattern colour,
// pattern kind and cell size (offsets in floats).
struct InstanceAttr {
    GLuint location;
    GLint size;
    int offset;
};
constexpr InstanceAttr kInstanceAttrs[] = {{2, 4, 0},  {3, 4, 4},  {4, 4, 8},  {5, 4, 12},  {6, 3, 16},
                                           {7, 3, 19}, {8, 3, 22}, {9, 4, 25}, {10, 4, 29}, {11, 2, 33}};

// Points the bound VAO's instance attributes at `base` bytes into the bound array buffer.
void pointInstances(std::size_t base) {
    // With `base` 280 (two instances in), the colour at float 25 is read from byte 280 + 100 =
    // 380.
    for (const InstanceAttr& a : kInstanceAttrs)
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<void*>(base + std::size_t(a.offset) * sizeof(float)));
}

void setVec3(GLint at, Vec3 v) { glUniform3f(at, v.x, v.y, v.z); }

bool patterned(const MeshDraw& d) { return d.pattern != Pattern::None; }
// Draws that can share one run, and so one program and one instanced call.
bool sameRun(const MeshDraw& a, const MeshDraw& b) {
    // Pattern kind, cell size and colours may differ within a run because they travel per
    // instance. Smoothness needs no test, as it follows from the mesh.
    return a.mesh == b.mesh && a.shading == b.shading && patterned(a) == patterned(b);
}

// Faceted: each triangle's corners share one normal, so lighting per vertex is the light of
// every pixel.
bool faceted(const MeshData& mesh) {
    // The comparison is exact, so normals that differ only by rounding make the mesh smooth. A
    // mesh without normals counts as faceted.
    for (std::size_t i = 0; i + 2 < mesh.normals.size(); i += 3)
        if (mesh.normals[i] != mesh.normals[i + 1] || mesh.normals[i] != mesh.normals[i + 2]) return false;
    return true;
}
}  // namespace

MeshPass::Shaded MeshPass::shadedProgram(const char* name, const char* defines, bool gles) {
    return Shaded{Program(name, shaders::kMeshVertex, shaders::kMeshFragment, gles,
                          std::string(defines) + shaders::kMeshLighting)};
}

// The nesting is [patterned][smooth], the order useShaded indexes with its two bools. The mask
// needs the lighting prelude too: without SMOOTH the shared vertex shader calls lightFacing.
MeshPass::MeshPass(bool gles)
    : shaded_{{{shadedProgram("mesh", "", gles), shadedProgram("mesh smooth", shaders::kMeshSmooth, gles)},
               {shadedProgram("mesh patterns", shaders::kMeshPatterns, gles),
                shadedProgram("mesh patterns smooth", shaders::kMeshPatternsSmooth, gles)}}},
      mask_("mesh mask", shaders::kMeshVertex, shaders::kMaskFragment, gles, shaders::kMeshLighting) {}

bool MeshPass::finish(Shaded& s) {
    const Program& p = s.program;
    if (!s.program.link()) return false;
    // Filled by position, so the names must stay in the order of the ShadedUniforms fields.
    s.at = {p.uniform("uViewProj"),  p.uniform("uLit"),         p.uniform("uMainDir"), p.uniform("uMainColor"),
            p.uniform("uBounceDir"), p.uniform("uBounceColor"), p.uniform("uSky"),     p.uniform("uGround")};
    return true;
}

bool MeshPass::finish() {
    bool built = true;
    // finish(s) stands before the && so that every variant is linked and logs its own errors even
    // after one has failed.
    for (auto& byPattern : shaded_)
        for (Shaded& s : byPattern) built = finish(s) && built;
    if (mask_.link()) maskViewProjAt_ = mask_.uniform("uViewProj");
    return built && mask_;
}

bool MeshPass::ready() const {
    for (const auto& byPattern : shaded_)
        for (const Shaded& s : byPattern)
            if (!s.program.ready()) return false;
    return mask_.ready();
}

MeshPass::~MeshPass() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
}

// The address is the key, so a mesh must stay alive and in place while the pass uses it. The
// reference returned survives later uploads, since unordered_map does not move its elements when
// it grows.
const MeshPass::GpuMesh& MeshPass::upload(const MeshData& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) return it->second;
    GpuMesh gpu;
    gpu.count = GLsizei(mesh.positions.size());
    gpu.smooth = !faceted(mesh);
    // Corners shared by faces of one facet (same position and normal) are shaded once.
    std::vector<float> interleaved;
    std::vector<GLuint> indices;
    std::map<std::array<float, 6>, GLuint> seen;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i], n = mesh.normals[i];
        std::array<float, 6> v{p.x, p.y, p.z, n.x, n.y, n.z};
        // A new corner takes the next free index, a repeated one the index it got first: corners
        // A, B, C, A give indices 0, 1, 2, 0 and three stored vertices. There is still one index
        // per original corner, which is why `count` is the number of positions.
        auto [slot, added] = seen.emplace(v, GLuint(seen.size()));
        if (added) interleaved.insert(interleaved.end(), v.begin(), v.end());
        indices.push_back(slot->second);
    }
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.ibo);
    // The vertex array records this binding, so it must be bound already; drawRun then needs to
    // bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // The instance attributes read the stream buffer; each run points them at its own data.
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    for (const InstanceAttr& a : kInstanceAttrs) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribDivisor(a.location, 1);
    }
    pointInstances(0);
    glBindVertexArray(0);
    return meshes_.emplace(&mesh, gpu).first->second;
}

void MeshPass::useShaded(const MeshDraw& first, const Mat4& viewProj, const Lighting& l) {
    const Shaded& s = shaded_[patterned(first)][upload(*first.mesh).smooth];
    // The test leaves out the matrix and the light, so it holds only while both stay the same; the
    // callers clear `bound_` before each list.
    if (bound_.program == &s && bound_.shading == first.shading) return;
    bound_ = {&s, first.shading};
    s.program.use();
    const ShadedUniforms& at = s.at;
    glUniformMatrix4fv(at.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(at.lit, first.shading == Shading::Lit ? 1 : 0);
    setVec3(at.mainDir, l.mainDir);
    setVec3(at.mainColor, l.mainColor);
    setVec3(at.bounceDir, l.bounceDir);
    setVec3(at.bounceColor, l.bounceColor);
    setVec3(at.sky, l.sky);
    setVec3(at.ground, l.ground);
}

void MeshPass::drawRun(const MeshDraw* first, std::size_t n) {
    scratch_.resize(n * kInstanceFloats);
    float* out = scratch_.data();
    for (std::size_t i = 0; i < n; ++i, out += kInstanceFloats) {
        const MeshDraw& d = first[i];
        std::copy_n(glm::value_ptr(d.model), 16, out);
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // scales the normal's x by 0.5. The result is not unit length, so the shaders normalise
        // it.
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(d.model));
        std::copy_n(glm::value_ptr(normal), 9, out + 16);
        out[25] = d.color.r, out[26] = d.color.g, out[27] = d.color.b, out[28] = d.color.a;
        const Color& p = d.patternColor;
        out[29] = p.r, out[30] = p.g, out[31] = p.b, out[32] = p.a;
        out[33] = float(d.pattern), out[34] = d.patternScale;
    }
    const GpuMesh& gpu = upload(*first->mesh);
    const std::size_t base = instances_.write(scratch_.data(), scratch_.size() * sizeof(float), sizeof(float));
    glBindVertexArray(gpu.vao);
    // Attribute pointers capture the array buffer bound at this moment, so that must be the stream
    // buffer; binding a vertex array does not change it.
    pointInstances(base);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr, GLsizei(n));
}

void MeshPass::drawBatched(std::vector<MeshDraw>& items, const Mat4& viewProj, const Lighting& light) {
    // Runs are found by comparing neighbours, so all that sameRun tests has to be sorted together.
    // Three draws of one mesh and shading, plain, patterned, plain, become a run of two and a run
    // of one.
    std::sort(items.begin(), items.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.shading != b.shading) return a.shading < b.shading;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return patterned(b) && !patterned(a);
    });
    bound_ = {};
    for (std::size_t i = 0; i < items.size();) {
        // An item always matches itself, so `j` ends at least one past `i` and the loop moves on.
        std::size_t j = i;
        while (j < items.size() && sameRun(items[j], items[i])) ++j;
        useShaded(items[i], viewProj, light);
        drawRun(&items[i], j - i);
        i = j;
    }
    glBindVertexArray(0);
}

void MeshPass::drawInOrder(const std::vector<MeshDraw>& items, const Mat4& viewProj, const Lighting& light) {
    // Neighbours are not merged into runs here, but draws in a row with the same program and
    // shading still share one uniform upload.
    bound_ = {};
    for (std::size_t i = 0; i < items.size(); ++i) {
        useShaded(items[i], viewProj, light);
        drawRun(&items[i], 1);
    }
    glBindVertexArray(0);
}

void MeshPass::drawMask(const std::vector<MeshDraw>& items, const Mat4& viewProj) {
    // This changes the program without updating `bound_`, which holds up because both shaded paths
    // clear it before they draw.
    mask_.use();
    glUniformMatrix4fv(maskViewProjAt_, 1, GL_FALSE, glm::value_ptr(viewProj));
    for (const MeshDraw& d : items) drawRun(&d, 1);
    glBindVertexArray(0);
}

}  // namespace yoink::gl
