/*
 * Creates each render component by its registered name and checks that it reports that name and
 * exposes fields.
 */
#include <gtest/gtest.h>

#include "engine/core/field_copy.h"
#include "engine/data/component_registry.h"
#include "engine/render/register.h"

namespace yoink {
namespace {

TEST(RenderRegistry, EveryComponentCanBeMadeByNameWithItsFields) {
    ComponentRegistry registry;
    registerRenderComponents(registry);
    const char* names[] = {"Camera",       "Light",         "MeshRenderer", "SkinnedMeshRenderer", "Outline",
                           "ShapeGroup",   "Line",          "Disc",         "RegularPolygon",      "Quad",
                           "LineRenderer", "TrailRenderer", "WorldText",    "ScreenText"};
    // With the loop below, an equal count rules out extra registrations: a newly registered
    // component fails here until its name joins the list.
    EXPECT_EQ(registry.names().size(), std::size(names));
    for (const char* name : names) {
        auto c = registry.create(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->typeName(), name);
        EXPECT_FALSE(collectFields(*c).empty()) << name;
    }
}

}  // namespace
}  // namespace yoink
