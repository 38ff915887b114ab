/*
 * Paints a ring round a group of meshes in three steps: silhouettes into the mask, the distance to
 * the nearest mask pixel along each row into the rows target, then the ring blended over the
 * scene. Each step's scissor rectangle covers what the next one reads. The last two steps draw a
 * single triangle over the viewport, with positions made in the shader. finish() must have
 * succeeded before draw().
 */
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
            // Dividing by a zero or negative w would throw the corner to infinity or mirror it to
            // the wrong side.
            if (c.w <= 1e-4f) return vp;
            // In a viewport 800 wide starting at 0, x / w = 0.5 lands on pixel 0.75 * 800 = 600.
            Vec2 px{vp.x + (c.x / c.w * 0.5f + 0.5f) * vp.z, vp.y + (c.y / c.w * 0.5f + 0.5f) * vp.w};
            lo = glm::min(lo, px);
            hi = glm::max(hi, px);
        }
    }
    int x0 = std::max(vp.x, int(std::floor(lo.x - margin))), y0 = std::max(vp.y, int(std::floor(lo.y - margin)));
    int x1 = std::min(vp.x + vp.z, int(std::ceil(hi.x + margin))),
        y1 = std::min(vp.y + vp.w, int(std::ceil(hi.y + margin)));
    // A group outside the viewport gives x1 < x0; the size is then held at zero, on which draw()
    // returns early.
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}
}  // namespace

OutlinePass::OutlinePass(bool gles)
    : rows_("outline rows", shaders::kFullscreenVertex, shaders::kOutlineRowsFragment, gles),
      ring_("outline", shaders::kFullscreenVertex, shaders::kOutlineFragment, gles) {
    // A core profile refuses to draw without a vertex array, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &emptyVao_);
}

bool OutlinePass::finish() {
    // Both are linked before either is tested, so both can log their errors.
    const bool rows = rows_.link(), ring = ring_.link();
    if (!rows || !ring) return false;
    rowsWidthAt_ = rows_.uniform("uWidth");
    // Sampler units are stored in the program in use, so setting them once here lasts.
    rows_.use();
    glUniform1i(rows_.uniform("uMask"), 0);
    colorAt_ = ring_.uniform("uColor");
    widthAt_ = ring_.uniform("uWidth");
    ring_.use();
    glUniform1i(ring_.uniform("uMask"), 0);
    glUniform1i(ring_.uniform("uRows"), 1);
    return true;
}

void OutlinePass::draw(SceneTargets& targets, MeshPass& meshes, const OutlineJob& job, const Mat4& viewProj,
                       glm::ivec4 vp) {
    // The rows target holds distances up to 254 pixels.
    const float width = std::min(job.widthPixels, 250.0f);
    if (job.items.empty() || width <= 0) return;
    glm::ivec4 rect = screenRect(job.items, viewProj, vp, width + 2);
    if (rect.z <= 0 || rect.w <= 0) return;
    // The rows are worked out one pixel round the rectangle (a multisampled target's scissor
    // lets samples of the pixels just outside it through), and `reach` rows above and below
    // that; their searches read the mask `reach` pixels further. All of it is cleared, or an
    // earlier object's silhouette (or whatever a new target held) would ring.
    const int reach = int(std::ceil(width));
    const glm::ivec2 size = targets.size();
    const glm::ivec2 rowsLo = glm::max(glm::ivec2(rect.x, rect.y) - 1, glm::ivec2(0));
    const glm::ivec2 rowsHi = glm::min(glm::ivec2(rect.x + rect.z, rect.y + rect.w) + 1, size);
    // With width 2.5 `reach` is 3: a rectangle from x 100 to 150 has its rows worked out from 99
    // to 151 and its mask cleared from 96 to 154.
    const glm::ivec2 lo = glm::max(rowsLo - reach, glm::ivec2(0));
    const glm::ivec2 hi = glm::min(rowsHi + reach, size);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.maskFbo());
    glScissor(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(rect.x, rect.y, rect.z, rect.w);

    glViewport(vp.x, vp.y, vp.z, vp.w);
    glClearDepthf(1);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    if (job.occluders) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // An item may also be among the occluders. Both are drawn by the same program and come out
        // at equal depth, which GL_LESS would reject.
        glDepthFunc(GL_LEQUAL);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        meshes.drawMask(*job.occluders, viewProj);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    meshes.drawMask(job.items, viewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, targets.rowsFbo());
    glViewport(0, 0, size.x, size.y);
    // Only the height grows by `reach`: the ring pass searches up and down its own column, so it
    // needs no further columns.
    glScissor(rowsLo.x, lo.y, rowsHi.x - rowsLo.x, hi.y - lo.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    rows_.use();
    glUniform1f(rowsWidthAt_, width);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.maskTexture());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFbo());
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ring_.use();
    glUniform4f(colorAt_, job.color.r, job.color.g, job.color.b, job.color.a);
    // Must equal the width given to the rows pass, which stores ceil(width) + 1 for a miss; this
    // pass ignores distances above ceil(width).
    glUniform1f(widthAt_, width);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets.rowsTexture());
    // The mask is still bound to unit 0 from the rows pass.
    glActiveTexture(GL_TEXTURE0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace yoink::gl
