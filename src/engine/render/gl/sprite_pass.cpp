#include "engine/render/gl/sprite_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/shaders.h"

namespace yoink::gl {

SpritePass::SpritePass(bool gles) : program_("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, gles) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool SpritePass::finish() {
    if (!program_.link()) return false;
    viewProjAt_ = program_.uniform("uViewProj");
    program_.use();
    glUniform1i(program_.uniform("uAtlas"), 0);
    return true;
}

SpritePass::~SpritePass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &atlas_);
}

void SpritePass::syncAtlas(GlyphAtlas& atlas) {
    if (atlas.revision() == atlasRevision_) return;
    // Rows others uploaded are unknown to this texture: take everything. So does a pass that
    // has uploaded nothing yet, though it may sit where the last uploader was freed.
    const bool known = atlas.lastUploader() == this && atlasRevision_ != 0;
    int top = known ? atlas.dirtyTop() : 0;
    int bottom = known ? atlas.dirtyBottom() : GlyphAtlas::kSize;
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
    program_.use();
    glUniformMatrix4fv(viewProjAt_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    // Aligned to whole vertices, the write's offset is a first vertex for the draws.
    const std::size_t bytes = mesh.vertices.size() * sizeof(ShapeVertex);
    firstVertex_ = vertices_.write(mesh.vertices.data(), bytes, sizeof(ShapeVertex)) / sizeof(ShapeVertex);
}

void SpritePass::draw(std::size_t first, std::size_t count) {
    if (count) glDrawArrays(GL_TRIANGLES, GLint(firstVertex_ + first), GLsizei(count));
}

void SpritePass::end() { glBindVertexArray(0); }

}  // namespace yoink::gl
