/*
 * Draws a mesh's triangles in their given order while switching between two shader programs, one
 * for plain colour and one that samples the glyph atlas. finish() must succeed before anything is
 * drawn; after that syncAtlas() brings the texture up to date, begin() uploads the mesh and cuts
 * it into runs of one kind, draw() renders ranges of it and end() unbinds. draw() relies on what
 * begin() left behind: the runs, the mesh's place in the vertex stream and the program in use.
 */
#include "engine/render/gl/sprite_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "engine/render/gl/shaders.h"

namespace yoink::gl {

SpritePass::SpritePass(bool gles)
    : plain_{Program("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, gles)},
      glyphs_{
          Program("sprite glyphs", shaders::kSpriteVertex, shaders::kSpriteFragment, gles, shaders::kSpriteGlyphs)} {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Each attribute pointer below records the buffer bound here. The stream buffer keeps its id
    // even when it replaces its storage, so this setup lasts for the life of the pass.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    const GLsizei stride = sizeof(ShapeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool SpritePass::finish() {
    bool built = true;
    for (Variant* v : {&plain_, &glyphs_}) {
        if (v->program.link()) v->viewProjAt = v->program.uniform("uViewProj");
        else built = false;
    }
    if (!built) return false;
    glyphs_.program.use();
    glUniform1i(glyphs_.program.uniform("uAtlas"), 0);
    return true;
}

SpritePass::~SpritePass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &atlas_);
}

void SpritePass::syncAtlas(GlyphAtlas& atlas) {
    // atlasRevision_ starts at 0 and the atlas at 1, so a new pass gets past this line.
    if (atlas.revision() == atlasRevision_) return;
    // Rows others uploaded are unknown to this texture: take everything. So does a pass that
    // has uploaded nothing yet, though it may sit where the last uploader was freed.
    const bool known = atlas.lastUploader() == this && atlasRevision_ != 0;
    int top = known ? atlas.dirtyTop() : 0;
    int bottom = known ? atlas.dirtyBottom() : GlyphAtlas::kSize;
    // Just after an upload the range is empty (top 2048, bottom 0). Dirty rows 100 to 140 send 40
    // rows, starting at byte 204800.
    if (bottom > top) {
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, GlyphAtlas::kSize, bottom - top, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels().data() + std::size_t(top) * GlyphAtlas::kSize);
    }
    atlas.markUploaded(this);
    atlasRevision_ = atlas.revision();
}

void SpritePass::begin(const ShapeMesh& mesh, const Mat4& viewProj) {
    for (const Variant* v : {&plain_, &glyphs_}) {
        v->program.use();
        glUniformMatrix4fv(v->viewProjAt, 1, GL_FALSE, glm::value_ptr(viewProj));
    }
    // The loop above ends with the glyph program in use; if its order and this line disagreed,
    // draw() would skip a switch it needs.
    bound_ = &glyphs_;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    // Aligned to whole vertices, the write's offset is a first vertex for the draws.
    const std::size_t bytes = mesh.vertices.size() * sizeof(ShapeVertex);
    firstVertex_ = vertices_.write(mesh.vertices.data(), bytes, sizeof(ShapeVertex)) / sizeof(ShapeVertex);
    splitRuns(mesh);
}

void SpritePass::splitRuns(const ShapeMesh& mesh) {
    runs_.clear();
    vertexCount_ = mesh.vertices.size();
    // A triangle's corners are all glyph corners (atlas coordinates) or all plain ones.
    for (std::size_t i = 0; i < vertexCount_; i += 3) {
        // A negative u marks a plain triangle. Six plain vertices and then six glyph ones give the
        // runs {0, false} and {6, true}; draw()'s search needs this ascending order.
        const bool glyphs = mesh.vertices[i].uv.x >= 0;
        if (runs_.empty() || runs_.back().glyphs != glyphs) runs_.push_back({i, glyphs});
    }
}

void SpritePass::draw(std::size_t first, std::size_t count) {
    const std::size_t last = std::min(first + count, vertexCount_);
    // Finds the run holding `first`: the next run that starts after it, then one step back. With
    // runs at 0, 6 and 12 in 18 vertices, draw(3, 12) draws 3 to 6, 6 to 12 and 12 to 15.
    auto run =
        std::upper_bound(runs_.begin(), runs_.end(), first, [](std::size_t v, const Run& r) { return v < r.first; });
    if (run != runs_.begin()) --run;
    for (; run != runs_.end() && run->first < last; ++run) {
        const std::size_t from = std::max(first, run->first);
        const std::size_t to = std::min(last, run + 1 == runs_.end() ? vertexCount_ : (run + 1)->first);
        // Reached with a zero count, or with `first` at or past the mesh's end.
        if (from >= to) continue;
        const Variant& v = run->glyphs ? glyphs_ : plain_;
        if (bound_ != &v) {
            v.program.use();
            bound_ = &v;
        }
        glDrawArrays(GL_TRIANGLES, GLint(firstVertex_ + from), GLsizei(to - from));
    }
}

void SpritePass::end() { glBindVertexArray(0); }

}  // namespace yoink::gl
