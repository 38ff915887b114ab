#pragma once
// A world with a headless renderer (skipped when headless GL is unavailable), a camera at
// the origin looking down +z, and helpers to place things and read pixels.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "world_fixture.h"

namespace yoink::test {

inline constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};

inline ::testing::AssertionResult colorNear(Color actual, Color expected, float tolerance = 0.02f) {
    float d =
        std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ")";
}

inline float brightness(Color c) { return (c.r + c.g + c.b) / 3; }

class RenderTest : public WorldTest {
protected:
    static constexpr int kWidth = 160, kHeight = 120;
    RenderSystem* renderer = nullptr;
    Camera* cam = nullptr;

    void SetUp() override {
        std::string error;
        renderer = addHeadlessRenderer(world, kWidth, kHeight, &error);
        if (!renderer) GTEST_SKIP() << "no headless GL: " << error;
        ASSERT_TRUE(renderer->ok());
        renderer->settings().msaaSamples = 1;  // exact edges for pixel checks
        SceneObject& o = world.createObject("MainCamera");
        o.setTag("MainCamera");
        cam = &o.addComponent<Camera>();
        cam->backgroundColor = kBackground;
    }

    MeshRenderer& mesh(const char* kind, Vec3 at, Color color, Shading shading = Shading::Unlit,
                       Vec3 size = {1, 1, 1}) {
        SceneObject& o = world.createObject(kind);
        o.transform().setPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh.shape = kind;
        r.mesh.size = size;
        r.setColor(color);
        r.materialInstance().shading = shading;
        return r;
    }

    // Runs one frame and returns what it drew.
    RgbaImage draw() {
        frame();
        return renderer->readPixels();
    }
    // The pixel under a world point, as the main camera sees it.
    static Color at(const RgbaImage& img, const Camera& c, Vec3 world) {
        Vec3 s = c.worldToScreenPoint(world);
        return img.pixel(int(s.x), int(s.y));
    }
};

}  // namespace yoink::test
