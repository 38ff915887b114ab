#pragma once
// Draws gathered meshes: opaque ones instanced by (mesh, shading), blended ones one by one in
// the order given, and plain silhouettes for outline masks. Uploads each mesh on first use
// and keeps it for the renderer's life (meshes are shared and never change).
#include <unordered_map>
#include <vector>

#include "engine/render/gl/program.h"
#include "engine/render/gl/stream_buffer.h"
#include "engine/render/mesh_renderer.h"

namespace yoink::gl {

struct Lighting {
    Vec3 mainDir{0, -1, 0}, mainColor{1, 1, 1};
    Vec3 bounceDir{0, 1, 0}, bounceColor{0, 0, 0};
    Vec3 sky{0.5f, 0.5f, 0.5f}, ground{0.3f, 0.3f, 0.3f};
};

class MeshPass {
public:
    explicit MeshPass(bool gles);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    // True once the driver has compiled the shaders (see Program::ready).
    bool ready() const { return shaded_.ready() && mask_.ready(); }
    // Checks the shaders and looks their uniforms up; false when they did not build.
    bool finish();

    // Sorts `items` in place by mesh and shading, then draws each run in one call.
    void drawBatched(std::vector<MeshDraw>& items, const Mat4& viewProj, const Lighting& light);
    // In the order given (blended meshes, back to front).
    void drawInOrder(const std::vector<MeshDraw>& items, const Mat4& viewProj, const Lighting& light);
    // White silhouettes, for masks and depth prepasses (the caller sets colour and depth state).
    void drawMask(const std::vector<MeshDraw>& items, const Mat4& viewProj);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    // Uniform locations, looked up once.
    struct ShadedUniforms {
        GLint viewProj, lit, mainDir, mainColor, bounceDir, bounceColor, sky, ground;
    };
    const GpuMesh& upload(const MeshData& mesh);
    void useShaded(const Mat4& viewProj, const Lighting& light, bool lit);
    void drawRun(const MeshDraw* first, std::size_t n);

    Program shaded_, mask_;
    ShadedUniforms shadedAt_{};
    GLint maskViewProjAt_ = -1;
    StreamBuffer instances_;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::vector<float> scratch_;
};

}  // namespace yoink::gl
