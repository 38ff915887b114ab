#pragma once
// Offscreen framebuffers: the scene target (at render-scale size, optionally multisampled),
// its single-sample resolve, the outline mask, and a plain colour target for headless frames
// and screenshots. Internal to engine/render.
#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace yoink::gl {

class ColorTarget {
public:
    ColorTarget() = default;
    ~ColorTarget() { release(); }
    ColorTarget(const ColorTarget&) = delete;
    ColorTarget& operator=(const ColorTarget&) = delete;

    // (Re)creates the target when the size changes. False if the driver refuses it.
    bool ensure(glm::ivec2 size);
    GLuint fbo() const { return fbo_; }
    glm::ivec2 size() const { return size_; }

private:
    void release();
    GLuint fbo_ = 0, color_ = 0;
    glm::ivec2 size_{0, 0};
};

class SceneTargets {
public:
    SceneTargets() = default;
    ~SceneTargets() { release(); }
    SceneTargets(const SceneTargets&) = delete;
    SceneTargets& operator=(const SceneTargets&) = delete;

    bool ensure(glm::ivec2 size, int samples);
    glm::ivec2 size() const { return size_; }
    GLuint drawFbo() const { return sceneFbo_; }
    // Single-sample colour of the frame, valid after resolve().
    GLuint resolvedFbo() const { return samples_ > 1 ? resolveFbo_ : sceneFbo_; }
    void resolve();
    GLuint maskFbo() const { return maskFbo_; }
    GLuint maskTexture() const { return maskTex_; }

private:
    void release();
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    GLuint maskFbo_ = 0, maskTex_ = 0, maskDepth_ = 0;
    glm::ivec2 size_{0, 0};
    int samples_ = 0;
};

}  // namespace yoink::gl
