/*
 * Lists by hand the render types the component registry is told about; a type without a line here
 * is not registered by this function.
 */
#include "engine/render/register.h"

#include "engine/data/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/shapes.h"
#include "engine/render/text.h"

namespace yoink {

void registerRenderComponents(ComponentRegistry& r) {
    r.add<Camera>();
    r.add<Light>();
    // The base class Renderer has pure virtual methods, so only its concrete subclasses are added.
    r.add<MeshRenderer>();
    r.add<SkinnedMeshRenderer>();
    r.add<Outline>();
    r.add<ShapeGroup>();
    r.add<Line>();
    r.add<Disc>();
    r.add<RegularPolygon>();
    r.add<Quad>();
    r.add<LineRenderer>();
    r.add<TrailRenderer>();
    r.add<WorldText>();
    r.add<ScreenText>();
    r.addAsset<Material>();
}

}  // namespace yoink
