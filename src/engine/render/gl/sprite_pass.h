#pragma once
// Draws coloured (and glyph-textured) triangles blended: shapes, lines, trails, text, contact
// shadows and the screen overlay. Owns the GPU copy of the glyph atlas. Plain and glyph
// triangles draw with programs of their own, switched between runs of each in the mesh's order.
#include <vector>

#include "engine/render/gl/program.h"
#include "engine/render/gl/stream_buffer.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/shape_mesh.h"

namespace yoink::gl {

class SpritePass {
public:
    explicit SpritePass(bool gles);
    ~SpritePass();
    SpritePass(const SpritePass&) = delete;
    SpritePass& operator=(const SpritePass&) = delete;
    bool ready() const { return plain_.program.ready() && glyphs_.program.ready(); }
    // Checks the shaders and looks their uniforms up; false when they did not build.
    bool finish();

    // Sends the atlas rows that changed since this pass last looked.
    void syncAtlas(GlyphAtlas& atlas);
    // Uploads `mesh` and binds the pipeline; then draw() any vertex ranges of it.
    void begin(const ShapeMesh& mesh, const Mat4& viewProj);
    void draw(std::size_t firstVertex, std::size_t count);
    void end();

private:
    struct Variant {
        Program program;
        GLint viewProjAt = -1;
    };
    // Vertices of begin()'s mesh from `first` on, up to the next run, are all glyphs or all plain.
    struct Run {
        std::size_t first;
        bool glyphs;
    };
    void splitRuns(const ShapeMesh& mesh);

    Variant plain_, glyphs_;
    const Variant* bound_ = nullptr;
    std::vector<Run> runs_;
    std::size_t vertexCount_ = 0;
    StreamBuffer vertices_;
    std::size_t firstVertex_ = 0;  // where begin()'s mesh starts in the stream
    GLuint vao_ = 0, atlas_ = 0;
    std::uint64_t atlasRevision_ = 0;
};

}  // namespace yoink::gl
