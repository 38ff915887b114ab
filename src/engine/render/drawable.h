#pragma once
// Base of everything drawn blended over the opaque scene: vector shapes, line and trail
// renderers, world-space text. Each frame and camera the renderer asks every enabled drawable
// for its triangles, then draws them by `sortingOrder`, far to near within an order.
#include "engine/core/component.h"
#include "engine/render/camera_math.h"
#include "engine/render/shape_mesh.h"

namespace yoink {

class Drawable : public Component {
public:
    int sortingOrder = 0;  // higher orders draw later, over lower ones
    bool zTest = true;     // hidden behind nearer opaque objects; off: always on top

    void fields(FieldList& f) override {
        f("sortingOrder", sortingOrder);
        f("zTest", zTest);
    }
    // World-space triangles as `camera` should see them (billboards face it).
    virtual void tessellate(ShapeMesh& out, const CameraView& camera) const = 0;
    // The point whose distance from the camera orders drawables of one sorting order.
    virtual Vec3 sortPoint() const;

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace yoink
