#pragma once
// The camera component. Cameras draw in ascending `depth` order, each into its normalised
// viewport rectangle, showing only the layers of its culling mask. The screen-point maths
// need no GL context: they read the world's Screen (engine/render/screen.h).
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/render/camera_math.h"

namespace yoink {

enum class ClearFlags { SolidColor, DepthOnly, Nothing };
std::span<const EnumName> fieldEnumNames(ClearFlags);
std::span<const EnumName> fieldEnumNames(Projection);

class Camera : public Component {
    YOINK_COMPONENT(Camera)
public:
    Projection projection = Projection::Perspective;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view height, world units
    float nearClip = 0.3f;
    float farClip = 1000;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.53f, 0.81f, 0.98f, 1};
    Vec4 viewportRect{0, 0, 1, 1};  // x, y, width, height as fractions of the screen
    float depth = 0;
    int cullingMask = -1;  // bit per layer; -1 shows every layer
    // Moves only what the camera draws, along its own axes (a screen shake): rays, screen
    // points and everything else the game reads keep to the transform, so a shake never
    // changes play. Not data: set at run time.
    Vec3 drawOffset{0, 0, 0};

    void fields(FieldList& f) override;

    // The enabled camera on the active object tagged "MainCamera", or null.
    static Camera* main(World& world);
    // The enabled camera on the active object with `tag`, or null.
    static Camera* withTag(World& world, std::string_view tag);
    // Enabled cameras in drawing order (ascending depth).
    static std::vector<Camera*> allInOrder(World& world);

    bool sees(int layer) const { return (static_cast<std::uint32_t>(cullingMask) & layers::mask(layer)) != 0; }
    // The viewport in screen pixels (x, y, width, height).
    Vec4 pixelRect() const;
    float aspect() const { return view().aspect(); }
    // A snapshot of pose, lens and pixel rectangle for the current screen.
    CameraView view() const;
    // The view as drawn: view() moved by drawOffset.
    CameraView drawView() const;

    Ray screenPointToRay(Vec3 screen) const { return yoink::screenPointToRay(view(), screen); }
    Vec3 screenToWorldPoint(Vec3 screen) const { return yoink::screenToWorldPoint(view(), screen); }
    Vec3 worldToScreenPoint(Vec3 world) const { return yoink::worldToScreenPoint(view(), world); }
    // Viewport points run 0..1 across the camera's rectangle.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToViewportPoint(Vec3 world) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace yoink
