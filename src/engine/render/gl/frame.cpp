// One frame: every camera in depth order into the scene target, then the scale-up to the
// screen, then the screen-space overlays and texts at full resolution.
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/gl/frame.h"
#include "engine/render/light.h"
#include "engine/render/render_scene.h"
#include "engine/render/screen.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/text.h"

namespace yoink {

namespace {
Vec3 rgb(Color c, float k = 1) { return {c.r * k, c.g * k, c.b * k}; }

// A camera's pixel rectangle (in screen pixels) in the scene target's pixels.
glm::ivec4 targetViewport(Vec4 r, Vec2 toTarget) {
    return {int(std::round(r.x * toTarget.x)), int(std::round(r.y * toTarget.y)),
            std::max(1, int(std::round(r.z * toTarget.x))), std::max(1, int(std::round(r.w * toTarget.y)))};
}
}  // namespace

// A world without a main light gets a fixed grey one slanting downwards, so props still show their
// shape. Without a bounce light its colour is black and bounceDir keeps the value Lighting starts
// with.
gl::Lighting RenderSystem::Impl::lighting(World& world) const {
    gl::Lighting l;
    if (Light* main = Light::find(world, LightRole::Main)) {
        l.mainDir = main->direction();
        l.mainColor = rgb(main->color, main->intensity);
    } else {
        l.mainDir = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));
        l.mainColor = {0.55f, 0.55f, 0.55f};
    }
    if (Light* bounce = Light::find(world, LightRole::Bounce)) {
        l.bounceDir = bounce->direction();
        l.bounceColor = rgb(bounce->color, bounce->intensity);
    } else {
        l.bounceColor = {0, 0, 0};
    }
    l.sky = rgb(settings.ambientSky);
    l.ground = rgb(settings.ambientGround);
    return l;
}

int RenderSystem::Impl::samplesFor(int wanted) const { return std::clamp(wanted, 1, std::max(maxSamples, 1)); }

void RenderSystem::Impl::drawFrame(World& world, GLuint presentFbo, glm::ivec2 present, float scale, int samples,
                                   gl::SceneTargets& targets) {
    GlyphAtlas::shared().beginFrame();
    Screen& screen = Screen::of(world);
    glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::round(Vec2(present) * scale)), glm::ivec2(1));
    // Without multisampling at full scale the scene needs no target of its own: it is drawn
    // where it is shown (our colour targets have depth; the window when it was given some).
    // A frame of clears and screen overlays alone (the boot screen) has no edges to smooth.
    const RenderScene& scene = RenderScene::of(world);
    samples = scene.renderers.size() == 0 && scene.drawables.size() == 0 ? 1 : samplesFor(samples);
    if (samples == 1 && sceneSize == present && (presentFbo != 0 || windowDepth))
        targets.ensureInto(presentFbo, sceneSize);
    else targets.ensure(sceneSize, samples);

    glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFbo());
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    const Vec2 toTarget = Vec2(sceneSize) / screen.size();
    const std::vector<Camera*> cameras = Camera::allInOrder(world);
    // When the first camera clears the whole target, a clear of the frame's own would be
    // written over before anything is drawn (a multisampled one costs a millisecond on
    // software GL).
    const bool firstClearsAll =
        !cameras.empty() && cameras.front()->clearFlags == ClearFlags::SolidColor &&
        targetViewport(cameras.front()->drawView().pixelRect, toTarget) == glm::ivec4(0, 0, sceneSize.x, sceneSize.y);
    if (!firstClearsAll) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* camera : cameras) drawCamera(world, *camera, targets, toTarget);

    presentScene(targets, presentFbo, present);
    drawOverlay(world, presentFbo, present);
}

void RenderSystem::Impl::presentScene(gl::SceneTargets& targets, GLuint fbo, glm::ivec2 size) {
    // Our own targets have the scene's format and take a straight resolve. The window's may
    // not: its first one is checked, and when refused the window gets two passes from then on.
    const bool straightTry = targets.samples() > 1 && targets.size() == size;
    if (fbo != 0 || windowResolve == StraightResolve::Yes || !straightTry) {
        targets.present(fbo, size, fbo != 0 || windowResolve == StraightResolve::Yes);
        return;
    }
    if (windowResolve == StraightResolve::No) {
        targets.present(fbo, size, false);
        return;
    }
    gl::clearErrors();
    targets.present(fbo, size, true);
    if (glGetError() == GL_NO_ERROR) {
        windowResolve = StraightResolve::Yes;
        return;
    }
    windowResolve = StraightResolve::No;
    log::info("[RENDER] the window refuses a straight multisample resolve; resolving in two passes");
    targets.present(fbo, size, false);
}

void RenderSystem::Impl::drawCamera(World& world, Camera& camera, gl::SceneTargets& targets, Vec2 toTarget) {
    const CameraView view = camera.drawView();
    const glm::ivec4 vp = targetViewport(view.pixelRect, toTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFbo());
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == ClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == ClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    const Mat4 viewProj = view.viewProjection();
    const gl::Lighting light = lighting(world);
    opaque.clear();
    blended.clear();
    for (Renderer* renderer : RenderScene::of(world).renderers) {
        if (!camera.sees(renderer->object().layer())) continue;
        gathered.clear();
        renderer->gather(gathered);
        for (const MeshDraw& d : gathered) (d.blended() ? blended : opaque).push_back(d);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    meshes->drawBatched(opaque, viewProj, light);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawShadows(world, camera, viewProj);
    if (!blended.empty()) {
        const Vec3 eye = view.position;
        auto distance = [&](const MeshDraw& d) { return glm::length(Vec3(d.model[3]) - eye); };
        std::sort(blended.begin(), blended.end(),
                  [&](const MeshDraw& a, const MeshDraw& b) { return distance(a) > distance(b); });
        glEnable(GL_CULL_FACE);
        meshes->drawInOrder(blended, viewProj, light);
    }
    drawOutlines(world, camera, targets, viewProj, vp);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFbo());
    glViewport(vp.x, vp.y, vp.z, vp.w);
    drawDrawables(world, camera, view, viewProj);
    glDepthMask(GL_TRUE);
}

void RenderSystem::Impl::drawOverlay(World& world, GLuint presentFbo, glm::ivec2 present) {
    RenderScene& scene = RenderScene::of(world);
    if (scene.screenTexts.size() == 0 && scene.screenOverlays.size() == 0) return;
    // Overlays before texts at equal orders; the stable sort keeps each list's own order.
    struct Layer {
        int order;
        const ScreenOverlay* overlay;
        const ScreenText* text;
    };
    std::vector<Layer> layers;
    for (ScreenOverlay* o : scene.screenOverlays) layers.push_back({o->overlayOrder(), o, nullptr});
    for (ScreenText* t : scene.screenTexts) layers.push_back({t->sortingOrder, nullptr, t});
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    const Vec2 screen = Screen::of(world).size();
    // Present pixels per screen unit, taken from the width: 2560 over 1280 gives 2.
    const float pixelScale = float(present.x) / screen.x;
    shapeMesh.vertices.clear();
    // All layers go into one mesh in sorted order, so a single draw call still paints later layers
    // over earlier ones.
    for (const Layer& l : layers)
        if (l.overlay) l.overlay->tessellateOverlay(shapeMesh, screen, pixelScale);
        else l.text->tessellate(shapeMesh, screen, pixelScale);
    if (shapeMesh.vertices.empty()) return;
    // Must follow the tessellation, so that glyphs added to the atlas while the texts were laid
    // out are there for the draw.
    sprites->syncAtlas(GlyphAtlas::shared());
    glBindFramebuffer(GL_FRAMEBUFFER, presentFbo);
    glViewport(0, 0, present.x, present.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one present pixel with the origin at the bottom left: (0, 0) maps to (-1, -1)
    // and the present size to (1, 1).
    sprites->begin(shapeMesh, glm::orthoLH_NO(0.0f, float(present.x), 0.0f, float(present.y), -1.0f, 1.0f));
    sprites->draw(0, shapeMesh.vertices.size());
    sprites->end();
}

}  // namespace yoink
