// The data loader on arbitrary bytes: template files (with instances, overrides, references and
// every kind of field) and scene files. Every input must end in errors, never in a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"

namespace yoink {
namespace {

enum class Gait { Walk = 0, Run = 1 };
constexpr EnumName kGaitNames[] = {{"Walk", 0}, {"Run", 1}};
// The unnamed parameter only picks this overload by its type. The names have static storage, so
// the returned span stays valid after the call.
std::span<const EnumName> fieldEnumNames(Gait) { return kGaitNames; }

// Element type of Mover's records list, which gives the loader nested objects to read as well as
// plain values.
struct Record {
    std::string id;
    int level = 0;
    void fields(FieldList& f) {
        f("id", id);
        f("level", level);
    }
};

struct Paint {
    static constexpr std::string_view kAssetType = "Paint";
    Color color;
    Ref<SceneObject> prop;
    void fields(FieldList& f) {
        f("color", color);
        f("prop", prop);
    }
};

// Carries one field of each kind the input may set: numbers, a flag, an enum, vectors, a colour,
// references to objects and components (its own type too), lists, an asset and a signal. The
// defaults stand for whatever an input leaves out.
class Mover : public Component {
    YOINK_COMPONENT(Mover)
public:
    float speed = 1;
    int hits = 0;
    bool on = false;
    Gait gait = Gait::Walk;
    Vec2 aim{0, 0};
    Vec3 offset{0, 0, 0};
    Color tint;
    Quat turn{1, 0, 0, 0};
    Ref<Transform> hand;
    Ref<Mover> buddy;
    Ref<SceneObject> spawn;
    std::vector<Record> records;
    std::vector<std::string> names;
    AssetRef<Paint> paint;
    Signal onDone;
    void fields(FieldList& f) override {
        f("speed", speed);
        f("hits", hits);
        f("on", on);
        f("gait", gait);
        f("aim", aim);
        f("offset", offset);
        f("tint", tint);
        f("turn", turn);
        f("hand", hand);
        f("buddy", buddy);
        f("spawn", spawn);
        f("records", records);
        f("names", names);
        f("paint", paint);
        f("onDone", onDone);
    }
    void operations(OperationList& ops) override {
        // The operation captures this, so it may only be called while the component lives.
        ops("Hit", [this] { ++hits; });
    }
};

}  // namespace
}  // namespace yoink

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yoink;
    // Built on the first input and shared by later ones, since the same types would otherwise be
    // registered again for each.
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.add<Mover>();
        r.addAsset<Paint>();
        return r;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A fresh world and loader for each input keep one input's templates out of the next. The
    // loader uses the world, so it is declared after it and destroyed before it.
    World world;
    DataLoader loader(world, registry);
    // A template that inputs may instance, as shipped files instance each other.
    loader.loadTemplateText(R"({"template": "Base", "root": {"name": "Base", "children": [{"name": "Arm"}],
                                "components": [{"type": "Mover", "speed": 2}]}})",
                            "base.json");
    loader.loadAssetText(R"({"assets": [{"name": "red", "type": "Paint", "fields": {"color": "#ff0000"}}]})",
                         "paints.json");
    // The same bytes are read as a template, an asset and a scene. The scene comes last, when
    // whatever the first two calls declared is already there to refer to.
    loader.loadTemplateText(text, "fuzz.json");
    loader.loadAssetText(text, "fuzz-assets.json");
    std::vector<std::unique_ptr<SceneObject>> roots;
    loader.buildSceneText(text, "fuzz-scene.json", roots);
    // Whatever loaded must also copy.
    for (const auto& [name, root] : world.templates()) World::copyTree(*root);
    return 0;
}
