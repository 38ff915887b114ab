#pragma once
// Screen-space geometry from outside the renderer (the UI's canvases). An overlay adds itself
// to RenderScene::screenOverlays while it should be drawn and removes itself before it dies.
// Each frame, after the 3D scene has been scaled up to the screen, the renderer asks every
// overlay and every ScreenText for its triangles and draws them at full resolution, blended,
// by ascending order; at equal orders overlays come first, in the order they were added,
// then the texts.
//
// Called on the main thread inside Phase::Render (and by capture()); the world must not be
// changed from tessellateOverlay.
#include "engine/core/math.h"
#include "engine/render/shape_mesh.h"

namespace yoink {

class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    // Higher orders draw later, over lower ones (the same scale as ScreenText::sortingOrder).
    virtual int overlayOrder() const = 0;
    // Appends triangles in screen pixels times `pixelScale` (screenshots draw at a multiple),
    // origin bottom-left; plain colour (uv negative) or glyphs of GlyphAtlas::shared().
    virtual void tessellateOverlay(ShapeMesh& out, Vec2 screen, float pixelScale) const = 0;
};

}  // namespace yoink
