#pragma once
// The renderer's internals: GL objects and the frame, camera by camera.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/gl/context.h"
#include "engine/render/gl/mesh_pass.h"
#include "engine/render/gl/outline_pass.h"
#include "engine/render/gl/sprite_pass.h"
#include "engine/render/gl/targets.h"
#include "engine/render/render_system.h"

namespace yoink {

struct RenderSystem::Impl {
    explicit Impl(std::unique_ptr<gl::Context> ctx, bool offscreenFrames);
    ~Impl();
    // Checks the shaders and asks the driver what frames need, once; false when nothing can be
    // drawn. Waits for the compiler if it is not done.
    bool finish();

    // One frame into `presentFbo` (`present` pixels), the scene at `scale` of that with
    // `samples` per pixel (as many as the driver offers).
    void drawFrame(World& world, GLuint presentFbo, glm::ivec2 present, float scale, int samples,
                   gl::SceneTargets& targets);
    // The scene target's frame into the presented framebuffer, in one pass where it can.
    void presentScene(gl::SceneTargets& targets, GLuint fbo, glm::ivec2 size);
    int samplesFor(int wanted) const;
    void drawCamera(World& world, Camera& camera, gl::SceneTargets& targets, Vec2 toTarget);
    void drawShadows(World& world, Camera& camera, const Mat4& viewProj);
    void drawDrawables(World& world, Camera& camera, const CameraView& view, const Mat4& viewProj);
    void drawOutlines(World& world, Camera& camera, gl::SceneTargets& targets, const Mat4& viewProj, glm::ivec4 vp);
    void drawOverlay(World& world, GLuint presentFbo, glm::ivec2 present);
    gl::Lighting lighting(World& world) const;
    RgbaImage read(GLuint fbo, glm::ivec2 size) const;

    std::unique_ptr<gl::Context> context;
    bool offscreen;
    bool finished = false, valid = false;
    RenderSettings settings;
    float renderScale = 1;
    int msaaLimit = 64;  // frames' samples at most (captures draw with settings.msaaSamples)
    int maxSamples = 1;  // the driver's GL_MAX_SAMPLES
    enum class StraightResolve { Untried, Yes, No };
    StraightResolve windowResolve = StraightResolve::Untried;
    bool windowDepth = false;  // the window's framebuffer has a depth buffer
    bool everyFrame = true;    // false: draw only for captures
    glm::ivec2 lastSceneSize{0, 0};
    glm::ivec2 lastPresentSize{0, 0};
    std::optional<gl::MeshPass> meshes;
    std::optional<gl::SpritePass> sprites;
    std::optional<gl::OutlinePass> outlines;
    gl::SceneTargets sceneTargets, captureTargets;
    gl::ColorTarget presentTarget, captureTarget;
    struct Request {
        std::string path;
        int multiplier;
    };
    std::vector<Request> requests;

    // Per-camera scratch, kept to spare allocations.
    std::vector<MeshDraw> opaque, blended, gathered;
    // Refilled by each user, which must clear the vertices first.
    ShapeMesh shapeMesh;
};

}  // namespace yoink
