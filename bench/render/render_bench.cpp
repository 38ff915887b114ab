// Cost of a headless frame of 500 lit objects (EGL surfaceless, Mesa llvmpipe).
//   bench_render --benchmark_filter=Frame
// CPU time is the main thread's: gathering, sorting, instancing and GL submission. With
// llvmpipe the rasterising runs on its own threads; the synced figures wait for it (real time).
// The patterned frame gives every object a stripe, check or dot pattern (per-pixel work).
#include <benchmark/benchmark.h>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace yoink {
namespace {

struct Scene {
    World world;
    RenderSystem* renderer = nullptr;

    Scene(int objects, int msaa, bool patterned = false) {
        renderer = addHeadlessRenderer(world, 1280, 720);
        if (!renderer) return;
        renderer->settings().msaaSamples = msaa;
        SceneObject& cam = world.createObject("MainCamera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 12, -22});
        cam.transform().lookAt({0, 0, 10});
        cam.addComponent<Camera>();
        world.createObject("Sun").addComponent<Light>();
        const char* kinds[] = {"box", "sphere", "capsule", "cylinder", "cone"};
        for (int i = 0; i < objects; ++i) {
            SceneObject& o = world.createObject("Prop");
            o.transform().setPosition({float(i % 25) * 1.6f - 20, 0.5f, float(i / 25) * 1.6f});
            o.transform().setEulerAngles({0, float(i * 37 % 360), 0});
            auto& r = o.addComponent<MeshRenderer>();
            r.mesh.shape = kinds[i % 5];
            r.contactShadow = i % 2 == 0;
            r.setColor({0.3f + 0.7f * float(i % 7) / 7, 0.5f, 0.9f - 0.6f * float(i % 5) / 5, 1});
            if (patterned) {
                Material& m = r.materialInstance();
                m.pattern = Pattern(1 + i % 3);
                m.patternColor = {1, 1, 1, 1};
                m.patternScale = 0.2f;
            }
        }
    }
};

void frame(benchmark::State& state, bool synced, bool patterned = false) {
    Scene scene(500, int(state.range(0)), patterned);
    if (!scene.renderer) {
        state.SkipWithError("no headless GL");
        return;
    }
    scene.world.frame(0.016f);
    for (auto _ : state) {
        scene.renderer->render(scene.world);
        if (synced) benchmark::DoNotOptimize(scene.renderer->readPixels());
    }
}

void BM_Frame500Lit(benchmark::State& state) { frame(state, false); }
void BM_Frame500LitSynced(benchmark::State& state) { frame(state, true); }
void BM_Frame500PatternedSynced(benchmark::State& state) { frame(state, true, true); }
BENCHMARK(BM_Frame500Lit)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame500LitSynced)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame500PatternedSynced)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace yoink
