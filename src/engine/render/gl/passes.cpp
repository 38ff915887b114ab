// The blended passes of one camera: contact shadows, outlines, shapes and world text.
#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/drawable.h"
#include "engine/render/gl/frame.h"
#include "engine/render/outline.h"
#include "engine/render/render_scene.h"
#include "engine/render/screen.h"

namespace yoink {

namespace {
constexpr float kTwoPi = 6.2831853f;

// A soft blob: dark centre fading to nothing at the rim, lying flat at height y.
void blob(ShapeMesh& out, Vec3 c, float radius, float alpha) {
    const int steps = 12;
    // Radii and alphas pair up by index: alpha 0.4 gives 0.4 at the centre, 0.28 halfway and 0 at
    // the rim. Each of the 12 wedges is two quads, and the inner one collapses to a triangle
    // because its ring radius is 0.
    const float rings[] = {0, 0.5f, 1};
    const float alphas[] = {alpha, alpha * 0.7f, 0};
    for (int i = 0; i < steps; ++i) {
        float a0 = kTwoPi * float(i) / steps, a1 = kTwoPi * float(i + 1) / steps;
        for (int k = 0; k < 2; ++k) {
            auto at = [&](float r, float a) { return c + Vec3(std::cos(a), 0, std::sin(a)) * (r * radius); };
            Color in{0, 0, 0, alphas[k]}, outer{0, 0, 0, alphas[k + 1]};
            out.quad(at(rings[k], a0), at(rings[k + 1], a0), at(rings[k + 1], a1), at(rings[k], a1), in, outer, outer,
                     in);
        }
    }
}
}  // namespace

// Collects one blob per shadowed renderer into shapeMesh, then draws them all from a single
// upload. shapeMesh is scratch space shared with drawDrawables, so each clears it first. Blending
// and the depth mask are not set here; whatever the caller left applies.
void RenderSystem::Impl::drawShadows(World& world, Camera& camera, const Mat4& viewProj) {
    shapeMesh.vertices.clear();
    const float plane = settings.shadowPlaneY;
    for (Renderer* r : RenderScene::of(world).renderers) {
        if (!r->contactShadow || !camera.sees(r->object().layer())) continue;
        Bounds b = r->bounds();
        float height = b.min.y - plane;
        // Objects wholly under the plane or above the fade height cast nothing. One that straddles
        // the plane has a negative height, which the clamp below turns into full strength.
        if (b.max.y < plane || height > settings.shadowFadeHeight) continue;
        // With a fade height of 2 and an object 0.5 above the plane, fade is 0.75 and the radius
        // factor 1.15 + 0.25 * 0.25 = 1.2125: higher objects get wider, fainter blobs. The max()
        // avoids dividing by a zero fade height.
        float fade = 1 - std::clamp(height / std::max(settings.shadowFadeHeight, 1e-3f), 0.0f, 1.0f);
        float radius = std::max(b.extents().x, b.extents().z) * (1.15f + 0.25f * (1 - fade));
        // Raised by 0.01 so the blob does not fight in depth with a floor lying on the plane.
        blob(shapeMesh, {b.center().x, plane + 0.01f, b.center().z}, radius, settings.shadowStrength * fade);
    }
    if (shapeMesh.vertices.empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    sprites->begin(shapeMesh, viewProj);
    sprites->draw(0, shapeMesh.vertices.size());
    sprites->end();
}

void RenderSystem::Impl::drawOutlines(World& world, Camera& camera, gl::SceneTargets& targets, const Mat4& viewProj,
                                      glm::ivec4 vp) {
    auto& list = RenderScene::of(world).outlines.items();
    if (list.empty()) return;
    // Widths are screen pixels at full scale; the scene target may be smaller or larger.
    const float toTarget = float(targets.size().y) / Screen::of(world).size().y;
    for (Outline* o : list) {
        if (!camera.sees(o->object().layer())) continue;
        gl::OutlineJob job;
        // All these renderers go into one job, so they share a single silhouette and no line is
        // drawn where parts overlap.
        for (Renderer* r : o->object().getComponentsInChildren<Renderer>())
            if (r->isActiveAndEnabled() && camera.sees(r->object().layer())) r->gather(job.items);
        if (job.items.empty()) continue;
        // Only a pointer is stored, so `opaque` must stay unchanged until draw() returns. In other
        // modes it stays null and hidden parts are outlined too.
        if (o->mode == OutlineMode::OutlineVisible) job.occluders = &opaque;
        job.color = o->displayColor();
        // A 540-pixel-high target on a 1080-pixel-high screen makes toTarget 0.5, so a width of 4
        // becomes 2.
        job.widthPixels = o->outlineWidth * toTarget;
        outlines->draw(targets, *meshes, job, viewProj, vp);
    }
}

void RenderSystem::Impl::drawDrawables(World& world, Camera& camera, const CameraView& view, const Mat4& viewProj) {
    struct Item {
        Drawable* d;
        float distance;
    };
    std::vector<Item> items;
    for (Drawable* d : RenderScene::of(world).drawables)
        if (camera.sees(d->object().layer())) items.push_back({d, glm::length(d->sortPoint() - view.position)});
    if (items.empty()) return;
    // Lower sortingOrder first, then farthest first, as blending needs. Order 0 at distances 3 and
    // 8 plus order 1 at 20 draws as 8, 3, 20. Stability keeps full ties in list order, so they do
    // not swap between frames.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.d->sortingOrder != b.d->sortingOrder ? a.d->sortingOrder < b.d->sortingOrder : a.distance > b.distance;
    });
    // One upload; runs split where the depth test switches.
    struct Run {
        std::size_t first, count;
        bool zTest;
    };
    std::vector<Run> runs;
    shapeMesh.vertices.clear();
    for (const Item& it : items) {
        std::size_t before = shapeMesh.vertices.size();
        it.d->tessellate(shapeMesh, view);
        std::size_t added = shapeMesh.vertices.size() - before;
        if (!added) continue;
        // Neighbours with the same depth test merge, which keeps the sorted order. Vertex counts 6
        // and 12 with the test, then 6 without, give runs {0, 18} and {18, 6}.
        if (!runs.empty() && runs.back().zTest == it.d->zTest) runs.back().count += added;
        else runs.push_back({before, added, it.d->zTest});
    }
    if (runs.empty()) return;
    // Comes after tessellation, so glyph rows changed while building the mesh reach the texture
    // before it is drawn.
    sprites->syncAtlas(GlyphAtlas::shared());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so that coverage accumulates: 0.5 over 0.5 gives 0.75, where GL_SRC_ALPHA
    // would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    sprites->begin(shapeMesh, viewProj);
    for (const Run& r : runs) {
        if (r.zTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        sprites->draw(r.first, r.count);
    }
    sprites->end();
}

}  // namespace yoink
