#pragma once
// Draws coloured (and glyph-textured) triangles blended: shapes, lines, trails, text, contact
// shadows and the screen overlay. Owns the GPU copy of the glyph atlas.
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
    bool ready() const { return program_.ready(); }
    // Checks the shaders and looks their uniforms up; false when they did not build.
    bool finish();

    // Sends the atlas rows that changed since this pass last looked.
    void syncAtlas(GlyphAtlas& atlas);
    // Uploads `mesh` and binds the pipeline; then draw() any vertex ranges of it.
    void begin(const ShapeMesh& mesh, const Mat4& viewProj);
    void draw(std::size_t firstVertex, std::size_t count);
    void end();

private:
    Program program_;
    GLint viewProjAt_ = -1;
    StreamBuffer vertices_;
    std::size_t firstVertex_ = 0;  // where begin()'s mesh starts in the stream
    GLuint vao_ = 0, atlas_ = 0;
    std::uint64_t atlasRevision_ = 0;
};

}  // namespace yoink::gl
