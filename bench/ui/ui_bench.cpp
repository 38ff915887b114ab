// Cost of the UI on the CPU, no GL: tessellating a busy screen (what the renderer asks each
// canvas for every frame) and the event system's ray cast (the game asks it on every press).
//   bench_ui
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_text.h"

namespace yoink {
namespace {

// `cards` rounded cards, each with an icon, a label and a filled bar: four widgets a card.
struct BusyScreen {
    World world;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    explicit BusyScreen(int cards) {
        events = &world.createObject("EventSystem").addComponent<EventSystem>();
        canvas = &world.createObject("Canvas").addComponent<Canvas>();
        const ImageShape icons[] = {ImageShape::Coin, ImageShape::Star, ImageShape::Lock, ImageShape::Check};
        for (int i = 0; i < cards; ++i) {
            SceneObject& card = world.createObject("Card", &canvas->object());
            auto& rt = card.addComponent<RectTransform>();
            rt.anchoredPosition = {float(i % 10) * 120 - 540, float(i / 10) * 90 - 300};
            rt.sizeDelta = {110, 80};
            auto& bg = card.addComponent<Image>();
            bg.shape = ImageShape::Rounded;
            bg.shine = 0.3f;
            auto child = [&](Vec2 at, Vec2 size) -> SceneObject& {
                SceneObject& o = world.createObject("Part", &card);
                auto& r = o.addComponent<RectTransform>();
                r.anchoredPosition = at;
                r.sizeDelta = size;
                return o;
            };
            child({-30, 10}, {40, 40}).addComponent<Image>().shape = icons[i % 4];
            child({20, 10}, {60, 40}).addComponent<UiText>().text = std::to_string(i * 25);
            auto& bar = child({0, -25}, {90, 12}).addComponent<Image>();
            bar.fillMethod = i % 2 ? FillMethod::Horizontal : FillMethod::Radial;
            bar.fillAmount = 0.6f;
        }
    }
};

void Tessellate(benchmark::State& state) {
    BusyScreen s(int(state.range(0)));
    ShapeMesh mesh;
    for (auto _ : state) {
        mesh.vertices.clear();
        s.canvas->tessellateOverlay(mesh, {1280, 720}, 1);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["triangles"] = double(mesh.triangleCount());
    state.counters["widgets"] = double(state.range(0) * 4);
}
BENCHMARK(Tessellate)->Arg(10)->Arg(60);

void Raycast(benchmark::State& state) {
    BusyScreen s(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        Vec2 p{float(i * 37 % 1280), float(i * 53 % 720)};
        benchmark::DoNotOptimize(s.events->raycast(p));
        ++i;
    }
    state.counters["widgets"] = double(state.range(0) * 4);
}
BENCHMARK(Raycast)->Arg(10)->Arg(60);

}  // namespace
}  // namespace yoink
