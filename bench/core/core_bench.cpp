// Cost of the frame loop and of instantiation.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {
using namespace yoink;

class Empty : public Component {
    YOINK_COMPONENT(Empty)
public:
    float value = 0;
    void fields(FieldList& f) override { f("value", value); }

protected:
    void onStep() override {}
    void onFrame() override {}
    void onLateFrame() override {}
};

class Linked : public Component {
    YOINK_COMPONENT(Linked)
public:
    Ref<SceneObject> target;
    Ref<Transform> point;
    float speed = 1;
    void fields(FieldList& f) override {
        f("target", target);
        f("point", point);
        f("speed", speed);
    }
};

// One frame (one physics step) of 1,000 objects with three components of empty hooks each.
void BM_Frame1000Objects3Components(benchmark::State& state) {
    World world;
    // The loop builds 1,000 root objects, each with three Empty components, so a frame has 3,000
    // components whose hooks do nothing and the time left is that of the frame loop itself.
    for (int i = 0; i < 1000; ++i) {
        auto& o = world.createObject("o");
        for (int c = 0; c < 3; ++c) o.addComponent<Empty>();
    }
    // One frame runs before the timed loop, so work done just on the first frame after building
    // stays out of the figure.
    world.frame(0.02f);
    for (auto _ : state) world.frame(0.02f);
    // 1,000 objects times 3 components, so the reported rate is components per second, not frames.
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_Frame1000Objects3Components)->Unit(benchmark::kMicrosecond);

// Instantiating a 30-object template with 20 references into itself (and destroying the copy).
void BM_Instantiate30ObjectsWith20Refs(benchmark::State& state) {
    World world;
    auto root = std::make_unique<SceneObject>("Root");
    std::vector<SceneObject*> all{root.get()};
    for (int i = 1; i < 30; ++i) {
        // Every parent takes three children: parts 1 to 3 go under the root, 4 to 6 under part 1,
        // and 28 and 29 under part 9. The parent's index is below i, so it already exists.
        SceneObject* parent = all[static_cast<std::size_t>((i - 1) / 3)];
        all.push_back(&parent->addChild(std::make_unique<SceneObject>("Part" + std::to_string(i))));
    }
    // Ten components with two references each make the 20: targets run from object 29 down to 20
    // and points from 10 up to 19, so each childless object is referred to once.
    for (int i = 0; i < 10; ++i) {
        auto& l = all[static_cast<std::size_t>(i)]->addComponent<Linked>();
        l.target = Ref<SceneObject>(*all[static_cast<std::size_t>(29 - i)]);
        l.point = Ref<Transform>(all[static_cast<std::size_t>(i + 10)]->transform());
    }
    SceneObject& tmpl = world.addTemplate("T", std::move(root));
    for (auto _ : state) {
        SceneObject& copy = world.instantiate(tmpl);
        benchmark::DoNotOptimize(&copy);
        // The copy is destroyed with the clock stopped, so the figure covers instantiate alone,
        // and the world does not grow from one iteration to the next.
        state.PauseTiming();
        world.destroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate30ObjectsWith20Refs)->Unit(benchmark::kMicrosecond);

}  // namespace
