#pragma once
// Offscreen framebuffers: the scene target (at render-scale size, optionally multisampled),
// its single-sample resolve (made when first needed), the outline mask and its rows (each
// pixel's nearest mask pixel along its row), and a colour target
// with depth for headless frames and screenshots. Internal to engine/render.
#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace yoink::gl {

// Forgets the errors raised so far, so that the next glGetError speaks of the next call (a few
// at most: a lost context would answer forever).
inline void clearErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

class ColorTarget {
public:
    ColorTarget() = default;
    ~ColorTarget() { release(); }
    ColorTarget(const ColorTarget&) = delete;
    ColorTarget& operator=(const ColorTarget&) = delete;

    // (Re)creates the target when the size changes. False if the driver refuses it. It has a
    // depth buffer, so a scene can be drawn straight into it.
    bool ensure(glm::ivec2 size);
    GLuint fbo() const { return fbo_; }
    glm::ivec2 size() const { return size_; }

private:
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
};

class SceneTargets {
public:
    SceneTargets() = default;
    ~SceneTargets() { release(); }
    SceneTargets(const SceneTargets&) = delete;
    SceneTargets& operator=(const SceneTargets&) = delete;

    // A scene target of its own.
    bool ensure(glm::ivec2 size, int samples);
    // The scene drawn straight into `fbo` (single-sample, with depth, of `size`): no copy
    // to the screen at all; only the outline mask is this object's.
    bool ensureInto(GLuint fbo, glm::ivec2 size);
    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }
    GLuint drawFbo() const { return into_ ? intoFbo_ : sceneFbo_; }
    // Copies the frame into `fbo` (`size` pixels), scaled when the sizes differ. A multisampled
    // frame of the same size is resolved straight into it when `resolveInto` (one pass; the
    // formats must agree, which the driver judges with GL_INVALID_OPERATION), else first into
    // the resolve target and then copied. Nothing to do for a scene drawn into `fbo`.
    void present(GLuint fbo, glm::ivec2 size, bool resolveInto);
    GLuint maskFbo() const { return maskFbo_; }
    GLuint maskTexture() const { return maskTex_; }
    GLuint rowsFbo() const { return rowsFbo_; }
    GLuint rowsTexture() const { return rowsTex_; }

private:
    void release();
    bool ensureMask();
    bool ensureResolve();
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    GLuint maskFbo_ = 0, maskTex_ = 0, maskDepth_ = 0;
    GLuint rowsFbo_ = 0, rowsTex_ = 0;
    bool into_ = false;
    GLuint intoFbo_ = 0;
    glm::ivec2 size_{0, 0};
    int samples_ = 0;
};

}  // namespace yoink::gl
