/*
 * Draws the world's frames and captures through one shared GL state, Impl. The constructor starts
 * the shader work and finish() collects the outcome once, before anything is drawn. Frames and
 * captures both go through drawFrame but into separate targets, so a capture leaves the last
 * frame's image and sizes as they were. Requested screenshots wait in a queue that run() empties
 * after the frame.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/gl/frame.h"
#include "engine/render/render_scene.h"
#include "engine/render/screen.h"

namespace yoink {

RenderSystem::Impl::Impl(std::unique_ptr<gl::Context> ctx, bool offscreenFrames)
    : context(std::move(ctx)), offscreen(offscreenFrames) {
    // The pipelines created below need a current context. Their results are not checked here, so
    // that the driver can go on compiling while the program loads.
    context->makeCurrent();
    const bool gles = context->gles();
    meshes.emplace(gles);
    sprites.emplace(gles);
    outlines.emplace(gles);
}

bool RenderSystem::Impl::finish() {
    if (finished) return valid;
    // Set before the checks, so a failed build is also remembered: later calls return false at
    // once and the error is logged a single time.
    finished = true;
    // Every query here waits for the driver: they come after all the shaders were handed over.
    const bool built[] = {meshes->finish(), sprites->finish(), outlines->finish()};
    // The three calls ran as array elements rather than as operands of &&, which would have
    // skipped the later ones after a first failure.
    valid = built[0] && built[1] && built[2];
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (!offscreen) {
        GLint bits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        gl::clearErrors();  // no depth attachment: the query is an error
        // If the query failed, bits is still 0 and the window counts as having no usable depth
        // buffer.
        windowDepth = bits >= 16;
    }
    if (!valid) log::error("[RENDER] shaders failed to build; nothing will be drawn");
    return valid;
}

RenderSystem::Impl::~Impl() {
    // GL objects go while their context is still current.
    context->makeCurrent();
    meshes.reset();
    sprites.reset();
    outlines.reset();
}

RgbaImage RenderSystem::Impl::read(GLuint fbo, glm::ivec2 size) const {
    RgbaImage img;
    if (size.x <= 0 || size.y <= 0) return img;
    img.width = size.x;
    img.height = size.y;
    // GL returns the bottom row first while the image starts at the top, so rows are copied in
    // reverse: at height 720, output row 0 comes from row 719.
    std::vector<std::uint8_t> bottomUp(std::size_t(size.x) * std::size_t(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgba.resize(bottomUp.size());
    const std::size_t row = std::size_t(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(bottomUp.data() + std::size_t(size.y - 1 - y) * row, row, img.rgba.data() + std::size_t(y) * row);
    // The frame is opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

RenderSystem::RenderSystem(std::unique_ptr<gl::Context> context, bool offscreen)
    : impl_(std::make_unique<Impl>(std::move(context), offscreen)) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::ready() const {
    const Impl& m = *impl_;
    // Never waits, unlike ok(). Once finish() has run this is true even if the build failed, so
    // readiness does not mean that the shaders work.
    return m.finished || (m.meshes->ready() && m.sprites->ready() && m.outlines->ready());
}
bool RenderSystem::ok() const { return impl_->finish(); }
RenderSettings& RenderSystem::settings() { return impl_->settings; }
void RenderSystem::setRenderScale(float s) { impl_->renderScale = std::clamp(s, 0.25f, 1.0f); }
float RenderSystem::renderScale() const { return impl_->renderScale; }
void RenderSystem::setMsaa(int samples) { impl_->msaaLimit = std::max(samples, 1); }
int RenderSystem::msaa() const {
    impl_->finish();  // the driver's limit is asked there
    // The lower of the two settings wins: a limit of 8 with msaaSamples at 4 asks for 4.
    return impl_->samplesFor(std::min(impl_->msaaLimit, impl_->settings.msaaSamples));
}
Vec2 RenderSystem::sceneTargetSize() const { return {float(impl_->lastSceneSize.x), float(impl_->lastSceneSize.y)}; }

void RenderSystem::setDrawEveryFrame(bool on) { impl_->everyFrame = on; }
bool RenderSystem::drawsEveryFrame() const { return impl_->everyFrame; }

void RenderSystem::run(Phase phase, World& world) {
    if (phase != Phase::Render) return;
    if (impl_->everyFrame) render(world);
    // The queue is taken out before drawing, so a request added while these are saved stays for
    // the next Render phase. The clear() is needed because a moved-from container has no promised
    // contents.
    auto requests = std::move(impl_->requests);
    impl_->requests.clear();
    for (auto& r : requests) saveScreenshot(world, r.path, r.multiplier);
}

void RenderSystem::render(World& world) {
    Impl& m = *impl_;
    // Both lists exist before any drawing: adding a subsystem while the world runs its
    // subsystems would pull the list from under it.
    if (!m.finish() || !world.subsystem<RenderScene>() || !world.subsystem<Screen>() || !m.context->makeCurrent())
        return;
    Screen& screen = Screen::of(world);
    glm::ivec2 size{screen.width(), screen.height()};
    GLuint fbo = 0;
    if (m.offscreen) {
        m.presentTarget.ensure(size);
        fbo = m.presentTarget.fbo();
    }
    m.drawFrame(world, fbo, size, m.renderScale, msaa(), m.sceneTargets);
    // Recorded only for frames that were drawn; after an early return both sizes still describe
    // the previous frame, which readPixels() relies on.
    m.lastSceneSize = m.sceneTargets.size();
    m.lastPresentSize = size;
}

RgbaImage RenderSystem::readPixels() const {
    if (!impl_->context->makeCurrent()) return {};
    return impl_->read(impl_->offscreen ? impl_->presentTarget.fbo() : 0, impl_->lastPresentSize);
}

RgbaImage RenderSystem::capture(World& world, int multiplier) {
    Impl& m = *impl_;
    if (!m.finish() || !world.subsystem<RenderScene>() || !world.subsystem<Screen>() || !m.context->makeCurrent())
        return {};
    Screen& screen = Screen::of(world);
    // A multiplier below 1 counts as 1; a 1280 by 720 screen at 2 gives 2560 by 1440.
    glm::ivec2 size = glm::ivec2(screen.width(), screen.height()) * std::max(multiplier, 1);
    if (!m.captureTarget.ensure(size)) return {};
    // Passes full scale and the configured sample count, so neither setRenderScale() nor setMsaa()
    // lowers the quality of a capture.
    m.drawFrame(world, m.captureTarget.fbo(), size, 1.0f, m.settings.msaaSamples, m.captureTargets);
    return m.read(m.captureTarget.fbo(), size);
}

bool RenderSystem::saveScreenshot(World& world, const std::string& path, int multiplier) {
    RgbaImage img = capture(world, multiplier);
    std::string error = img.empty() ? "nothing was rendered" : "";
    if (!img.empty() && writePng(img, path, error)) return true;
    log::errorf("[RENDER] screenshot '{}' failed: {}", path, error);
    return false;
}

void RenderSystem::requestScreenshot(std::string path, int multiplier) {
    impl_->requests.push_back({std::move(path), multiplier});
}

bool requestScreenshot(World& world, const std::string& path, int multiplier) {
    RenderSystem* r = RenderSystem::of(world);
    if (!r) {
        log::warnf("[RENDER] no renderer; screenshot '{}' not taken", path);
        return false;
    }
    r->requestScreenshot(path, multiplier);
    // True means queued, not saved: a later failure to draw or write shows up only in the log.
    return true;
}

RenderSystem* addHeadlessRenderer(World& world, int width, int height, std::string* error) {
    std::string why;
    auto context = gl::createHeadlessContext(why);
    // Tested before the world is touched, so a failure leaves it without a new Screen or
    // RenderScene.
    if (!context) {
        if (error) *error = why;
        return nullptr;
    }
    Screen::of(world).setSize(width, height);
    // Created up front because render() and capture() only look these subsystems up and draw
    // nothing when one is absent.
    RenderScene::of(world);
    return &world.addSubsystem<RenderSystem>(std::move(context), true);
}

}  // namespace yoink
