#pragma once
// Draws gathered meshes: opaque ones instanced by (mesh, shading, patterned or not), blended
// ones one by one in the order given, and plain silhouettes for outline masks. Each draw takes
// the cheapest program that draws it exactly: pattern code only for patterned meshes, lighting
// per pixel only for meshes with soft normals (faceted ones are lit per vertex). Uploads each mesh on first use
// and keeps it for the renderer's life (meshes are shared and never change).
#include <array>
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
    bool ready() const;
    // Checks the shaders and looks their uniforms up; false when they did not build.
    bool finish();

    // Sorts `items` in place by shading, mesh and pattern, then draws each run in one call.
    void drawBatched(std::vector<MeshDraw>& items, const Mat4& viewProj, const Lighting& light);
    // In the order given (blended meshes, back to front).
    void drawInOrder(const std::vector<MeshDraw>& items, const Mat4& viewProj, const Lighting& light);
    // White silhouettes, for masks and depth prepasses (the caller sets colour and depth state).
    void drawMask(const std::vector<MeshDraw>& items, const Mat4& viewProj);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        bool smooth = false;  // some triangle's corners differ in normal
    };
    // Uniform locations, looked up once.
    struct ShadedUniforms {
        GLint viewProj, lit, mainDir, mainColor, bounceDir, bounceColor, sky, ground;
    };
    struct Shaded {
        Program program;
        ShadedUniforms at{};
    };
    static Shaded shadedProgram(const char* name, const char* defines, bool gles);
    static bool finish(Shaded& s);
    const GpuMesh& upload(const MeshData& mesh);
    // Binds the program for `first` with the frame's uniforms, unless it is bound already.
    void useShaded(const MeshDraw& first, const Mat4& viewProj, const Lighting& light);
    void drawRun(const MeshDraw* first, std::size_t n);

    std::array<std::array<Shaded, 2>, 2> shaded_;  // [patterned][smooth]
    struct Bound {
        const Shaded* program = nullptr;
        Shading shading = Shading::Lit;
    } bound_;
    Program mask_;
    GLint maskViewProjAt_ = -1;
    StreamBuffer instances_;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::vector<float> scratch_;
};

}  // namespace yoink::gl
