/*
 * Keeps enabled cameras registered with their world's RenderScene and turns their settings into
 * the views that drawing and game code use. Enabling adds a camera to that list, which the tag
 * lookup and the drawing order both read. Pixel rectangles are computed from the current Screen
 * size on each call, and the snapshots and viewport conversions build on them.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/render_scene.h"
#include "engine/render/screen.h"

namespace yoink {

namespace {
constexpr EnumName kClearNames[] = {{"SolidColor", 0}, {"DepthOnly", 1}, {"Nothing", 2}};
constexpr EnumName kProjectionNames[] = {{"Perspective", 0}, {"Orthographic", 1}};
}  // namespace

std::span<const EnumName> fieldEnumNames(ClearFlags) { return kClearNames; }
std::span<const EnumName> fieldEnumNames(Projection) { return kProjectionNames; }

// drawOffset is left out because it is set at run time and is not data.
void Camera::fields(FieldList& f) {
    f("projection", projection);
    f("fieldOfView", fieldOfView);
    f("orthographicSize", orthographicSize);
    f("nearClip", nearClip);
    f("farClip", farClip);
    f("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor);
    f("viewportRect", viewportRect);
    f("depth", depth);
    f("cullingMask", cullingMask);
}

void Camera::onEnable() { RenderScene::of(world()).cameras.add(this); }
void Camera::onDisable() { RenderScene::of(world()).cameras.remove(this); }

Camera* Camera::withTag(World& world, std::string_view tag) {
    for (Camera* c : RenderScene::of(world).cameras)
        if (c->object().compareTag(tag)) return c;
    return nullptr;
}

Camera* Camera::main(World& world) { return withTag(world, tags::kMainCamera); }

std::vector<Camera*> Camera::allInOrder(World& world) {
    auto& list = RenderScene::of(world).cameras.items();
    std::vector<Camera*> out(list.begin(), list.end());
    // The stable sort keeps cameras of equal depth in list order, so their drawing order does not
    // change between calls.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Vec4 Camera::pixelRect() const {
    Vec2 s = Screen::of(world()).size();
    // The rectangle is clipped to the screen, as a viewport cannot leave it.
    float x0 = std::clamp(viewportRect.x, 0.0f, 1.0f), y0 = std::clamp(viewportRect.y, 0.0f, 1.0f);
    float x1 = std::clamp(viewportRect.x + viewportRect.z, 0.0f, 1.0f);
    float y1 = std::clamp(viewportRect.y + viewportRect.w, 0.0f, 1.0f);
    // With x -0.25 and width 0.5 on a 1280-pixel screen, the edges clip to 0 and 0.25, giving 320
    // pixels. The minimum keeps a rectangle wholly off the screen from having zero size, which
    // worldToViewportPoint would divide by.
    return {x0 * s.x, y0 * s.y, std::max(x1 - x0, 1e-4f) * s.x, std::max(y1 - y0, 1e-4f) * s.y};
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.projection = projection;
    v.fieldOfView = fieldOfView;
    v.orthographicSize = orthographicSize;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.pixelRect = pixelRect();
    return v;
}

CameraView Camera::drawView() const {
    CameraView v = view();
    // Rotating the offset turns it from the camera's axes to world axes before it is added.
    v.position += v.rotation * drawOffset;
    return v;
}

Vec3 Camera::viewportToWorldPoint(Vec3 p) const {
    Vec4 r = pixelRect();
    // For a rectangle at x 640, 640 wide, viewport x 0.5 becomes pixel 960; z stays a distance.
    return screenToWorldPoint({r.x + p.x * r.z, r.y + p.y * r.w, p.z});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec4 r = pixelRect();
    Vec3 s = worldToScreenPoint(world);
    return {(s.x - r.x) / r.z, (s.y - r.y) / r.w, s.z};
}

}  // namespace yoink
