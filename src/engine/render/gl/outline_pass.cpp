#include "engine/render/gl/outline_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/shaders.h"

namespace yoink::gl {

namespace {
// The target-pixel rectangle the items cover, grown by `margin`; the whole viewport when any
// part lies behind the camera.
glm::ivec4 screenRect(const std::vector<MeshDraw>& items, const Mat4& viewProj, glm::ivec4 vp, float margin) {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const MeshDraw& d : items) {
        Bounds b = d.mesh->bounds.transformed(d.model);
        for (int i = 0; i < 8; ++i) {
            Vec4 c =
                viewProj * Vec4(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z, 1);
            if (c.w <= 1e-4f) return vp;
            Vec2 px{vp.x + (c.x / c.w * 0.5f + 0.5f) * vp.z, vp.y + (c.y / c.w * 0.5f + 0.5f) * vp.w};
            lo = glm::min(lo, px);
            hi = glm::max(hi, px);
        }
    }
    int x0 = std::max(vp.x, int(std::floor(lo.x - margin))), y0 = std::max(vp.y, int(std::floor(lo.y - margin)));
    int x1 = std::min(vp.x + vp.z, int(std::ceil(hi.x + margin))),
        y1 = std::min(vp.y + vp.w, int(std::ceil(hi.y + margin)));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}
}  // namespace

OutlinePass::OutlinePass(bool gles) : program_("outline", shaders::kFullscreenVertex, shaders::kOutlineFragment, gles) {
    glGenVertexArrays(1, &emptyVao_);
}

bool OutlinePass::finish() {
    if (!program_.link()) return false;
    colorAt_ = program_.uniform("uColor");
    widthAt_ = program_.uniform("uWidth");
    program_.use();
    glUniform1i(program_.uniform("uMask"), 0);
    return true;
}

void OutlinePass::draw(SceneTargets& targets, MeshPass& meshes, const OutlineJob& job, const Mat4& viewProj,
                       glm::ivec4 vp) {
    if (job.items.empty() || job.widthPixels <= 0) return;
    glm::ivec4 rect = screenRect(job.items, viewProj, vp, job.widthPixels + 2);
    if (rect.z <= 0 || rect.w <= 0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);

    glBindFramebuffer(GL_FRAMEBUFFER, targets.maskFbo());
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glClearColor(0, 0, 0, 0);
    glClearDepthf(1);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    if (job.occluders) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        meshes.drawMask(*job.occluders, viewProj);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
    }
    meshes.drawMask(job.items, viewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFbo());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform4f(colorAt_, job.color.r, job.color.g, job.color.b, job.color.a);
    glUniform1f(widthAt_, job.widthPixels);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.maskTexture());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace yoink::gl
