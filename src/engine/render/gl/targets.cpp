/*
 * Builds the framebuffers a frame is rendered through and copies the result to its destination.
 * SceneTargets has two modes: ensure() makes a scene framebuffer of its own, which present() later
 * blits out, while ensureInto() borrows the caller's and leaves present() nothing to do. Both
 * modes make the outline targets at the scene's size, and keep what they have while the parameters
 * stay the same. Creating a target changes the framebuffer binding, so the one to draw into must
 * be bound afterwards.
 */
#include "engine/render/gl/targets.h"

#include "engine/core/log.h"

namespace yoink::gl {

namespace {
GLuint renderbuffer(GLenum format, glm::ivec2 size, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    return rb;
}

// Tests whichever framebuffer is bound at the moment, so it must follow the attachments and come
// before another framebuffer is bound.
bool complete(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    log::errorf("[RENDER] {} framebuffer incomplete (0x{:x})", what, unsigned(status));
    return false;
}

// Zeroing the name lets release() run again without a second delete, and tells the ensure
// functions that there is nothing to reuse.
void deleteFbo(GLuint& fbo) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    fbo = 0;
}
void deleteRb(GLuint& rb) {
    if (rb) glDeleteRenderbuffers(1, &rb);
    rb = 0;
}
void deleteTexture(GLuint& tex) {
    if (tex) glDeleteTextures(1, &tex);
    tex = 0;
}

// A single-channel texture read texel by texel, and a framebuffer drawing into it.
GLuint texelTarget(glm::ivec2 size, GLuint& fbo) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    return tex;
}
}  // namespace

bool ColorTarget::ensure(glm::ivec2 size) {
    if (fbo_ && size == size_) return true;
    release();
    size_ = size;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    color_ = renderbuffer(GL_RGBA8, size, 1);
    depth_ = renderbuffer(GL_DEPTH24_STENCIL8, size, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    return complete("colour");
}

void ColorTarget::release() {
    deleteFbo(fbo_);
    deleteRb(color_);
    deleteRb(depth_);
}

bool SceneTargets::ensure(glm::ivec2 size, int samples) {
    if (sceneFbo_ && !into_ && size == size_ && samples == samples_) return true;
    release();
    size_ = size;
    samples_ = samples;
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    sceneColor_ = renderbuffer(GL_RGBA8, size, samples);
    sceneDepth_ = renderbuffer(GL_DEPTH24_STENCIL8, size, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool ok = complete("scene");
    // ensureMask() stands first so that the outline targets are made, and their own failures
    // logged, even when the scene framebuffer is incomplete.
    return ensureMask() && ok;
}

bool SceneTargets::ensureInto(GLuint fbo, glm::ivec2 size) {
    if (into_ && fbo == intoFbo_ && size == size_) return true;
    // Must come before the fields below are set, since it clears into_. It frees this object's own
    // framebuffers but not a borrowed one, which stays the caller's to delete.
    release();
    into_ = true;
    intoFbo_ = fbo;
    size_ = size;
    samples_ = 1;
    return ensureMask();
}

bool SceneTargets::ensureMask() {
    rowsTex_ = texelTarget(size_, rowsFbo_);
    // Has to be checked here: the next texelTarget() binds the mask framebuffer, and complete()
    // would then test that one instead.
    const bool rows = complete("outline rows");
    maskTex_ = texelTarget(size_, maskFbo_);
    maskDepth_ = renderbuffer(GL_DEPTH24_STENCIL8, size_, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, maskDepth_);
    return complete("outline mask") && rows;
}

bool SceneTargets::ensureResolve() {
    if (resolveFbo_) return true;
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    resolveColor_ = renderbuffer(GL_RGBA8, size_, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    return complete("resolve");
}

void SceneTargets::present(GLuint fbo, glm::ivec2 to, bool resolveInto) {
    if (into_) return;
    const glm::ivec2 from = size_;
    auto blit = [&](GLuint read, GLuint draw, glm::ivec2 dst) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
        glBlitFramebuffer(0, 0, from.x, from.y, 0, 0, dst.x, dst.y, GL_COLOR_BUFFER_BIT,
                          dst == from ? GL_NEAREST : GL_LINEAR);
    };
    GLuint source = sceneFbo_;
    // With 4 samples at 1280x720, a 1280x720 destination and resolveInto set, one blit resolves
    // straight into `fbo`. For 1920x1080 the frame is first resolved at 1280x720, then stretched
    // with linear filtering. A single-sample scene takes the one blit at any size.
    if (samples_ > 1 && !(resolveInto && to == from)) {
        // A multisampled copy cannot scale: resolve first.
        if (!ensureResolve()) return;
        // The blit binds both its framebuffers itself, so it does not matter that ensureResolve()
        // may have changed the binding.
        blit(sceneFbo_, resolveFbo_, from);
        source = resolveFbo_;
    }
    blit(source, fbo, to);
}

void SceneTargets::release() {
    deleteFbo(sceneFbo_);
    deleteFbo(resolveFbo_);
    deleteFbo(maskFbo_);
    deleteFbo(rowsFbo_);
    deleteRb(sceneColor_);
    deleteRb(sceneDepth_);
    deleteRb(resolveColor_);
    deleteRb(maskDepth_);
    deleteTexture(maskTex_);
    deleteTexture(rowsTex_);
    into_ = false;
}

}  // namespace yoink::gl
