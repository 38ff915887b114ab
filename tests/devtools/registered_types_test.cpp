// Every component type the assembled game registers (engine, game and developer tools) makes
// the trip a template makes: its fields set to values their defaults are not, written as JSON,
// loaded back by the loader and instantiated. A field the writer leaves out, the loader misreads
// or a copy loses comes back other than it was set.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "devtools/register.h"
#include "engine/core/field_copy.h"
#include "engine/core/log.h"
#include "engine/core/signal.h"
#include "engine/core/world.h"
#include "engine/data/field_json.h"
#include "temp_dir.h"

namespace yoink {
namespace {

using data::Json;

template <class T>
T& as(void* field) {
    return *static_cast<T*>(field);
}

// The names of a component's operations.
class OperationNames final : public OperationList {
public:
    std::vector<std::string> names;

protected:
    bool wants(std::string_view name) override {
        names.emplace_back(name);
        return false;
    }
    void take(std::function<void()>) override {}
};

// Gives fields values other than their defaults, derived from the field's type alone.
// References and listeners go to `target`, a child of the object under test, which gets the
// components they need.
class Filler {
public:
    Filler(const ComponentRegistry& registry, Assets& assets, SceneObject& target)
        : registry_(registry), assets_(assets), target_(target) {}

    void fill(void* field, const FieldType& type) {
        switch (type.kind) {
            case FieldKind::Bool: as<bool>(field) = !as<bool>(field); return;
            case FieldKind::Int: {
                int& i = as<int>(field);
                i = i == INT_MAX ? 0 : i + 1;
                return;
            }
            case FieldKind::Float: return next(as<float>(field));
            case FieldKind::String: {
                std::string& s = as<std::string>(field);
                s += s.empty() ? "text" : " 2";
                return;
            }
            case FieldKind::Vec2: return next(as<Vec2>(field));
            case FieldKind::Vec3: return next(as<Vec3>(field));
            case FieldKind::Vec4: return next(as<Vec4>(field));
            case FieldKind::Color: {
                Color& c = as<Color>(field);
                for (float* f : {&c.r, &c.g, &c.b, &c.a}) next(*f);
                return;
            }
            case FieldKind::Quat: {
                Quat& q = as<Quat>(field);
                q = glm::normalize(q * angleAxis(90, {1, 0, 0}));
                return;
            }
            case FieldKind::Enum: {
                const int now = type.enumGet(field);
                const auto& names = type.enumNames;
                std::size_t i = 0;
                while (i < names.size() && names[i].value != now) ++i;
                type.enumSet(field, names.empty() ? now + 1 : names[(i + 1) % names.size()].value);
                return;
            }
            case FieldKind::Asset: {
                // Only the name travels and nothing here reads the asset, so any object stands in.
                auto standIn = assets_.findRaw(type.assetType, kAsset);
                if (!standIn) assets_.addRaw(type.assetType, kAsset, standIn = std::make_shared<int>(0));
                as<AssetRefBase>(field).setRaw(kAsset, standIn);
                return;
            }
            case FieldKind::Ref: return point(field, type);
            case FieldKind::Signal: {
                auto [listener, op] = listener_();
                if (listener) as<Signal>(field).bind(*listener, op);
                return;
            }
            case FieldKind::List:
                type.listResize(field, 2);
                fill(type.listAt(field, 0), *type.element);
                fill(type.listAt(field, 1), *type.element);
                return;
            case FieldKind::Record:
                for (const FieldEntry& e : collectRecordFields(field, type)) fill(e.field, *e.type);
                return;
        }
    }

private:
    static constexpr const char* kAsset = "RoundTripAsset";

    static void next(float& f) { f = std::isfinite(f) && std::fabs(f) < 1e6f ? f + 0.75f : 0.75f; }
    template <class V>
    static void next(V& v) {
        for (int i = 0; i < V::length(); ++i) next(v[i]);
    }

    // Points the reference at the target or a component on it, adding the first registered type
    // the reference takes when the target has none.
    void point(void* field, const FieldType& type) {
        if (type.refToSceneObject) type.refSet(field, &target_);
        else if (Component* found = type.refFindOn(target_)) type.refSet(field, found);
        else
            for (const std::string& name : registry_.names())
                if (auto made = registry_.create(name); type.refSet(field, made.get())) {
                    target_.attach(std::move(made));
                    return;
                }
    }

    // A component on the target with an operation (added when none has one), and its name.
    std::pair<Component*, std::string> listener_() {
        for (const auto& c : target_.components()) {
            OperationNames ops;
            c->operations(ops);
            if (!ops.names.empty()) return {c.get(), ops.names.front()};
        }
        for (const std::string& name : registry_.names()) {
            auto made = registry_.create(name);
            OperationNames ops;
            made->operations(ops);
            if (!ops.names.empty()) return {&target_.attach(std::move(made)), ops.names.front()};
        }
        return {nullptr, {}};
    }

    const ComponentRegistry& registry_;
    Assets& assets_;
    SceneObject& target_;
};

const SceneObject* objectOf(const Object* o) {
    if (!o) return nullptr;
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return so;
    return &static_cast<const Component*>(o)->object();
}

// Whether field `b` holds what field `a` does, its references and listeners on objects of the
// same names inside `tree`. By value, not through the writer, so a fault the writer and the
// reader share cannot cancel out.
bool same(void* a, void* b, const FieldType& type, const SceneObject& tree) {
    auto sameTarget = [&](const Object* x, const Object* y) {
        const SceneObject* ox = objectOf(x);
        const SceneObject* oy = objectOf(y);
        return !ox ? !oy : oy && ox->name() == oy->name() && oy->isDescendantOf(tree);
    };
    switch (type.kind) {
        case FieldKind::Bool: return as<bool>(a) == as<bool>(b);
        case FieldKind::Int: return as<int>(a) == as<int>(b);
        case FieldKind::Float: return as<float>(a) == as<float>(b);
        case FieldKind::String: return as<std::string>(a) == as<std::string>(b);
        case FieldKind::Vec2: return as<Vec2>(a) == as<Vec2>(b);
        case FieldKind::Vec3: return as<Vec3>(a) == as<Vec3>(b);
        case FieldKind::Vec4: return as<Vec4>(a) == as<Vec4>(b);
        case FieldKind::Color: return as<Color>(a) == as<Color>(b);
        case FieldKind::Quat: return std::fabs(glm::dot(as<Quat>(a), as<Quat>(b))) > 1 - 1e-6f;  // read back normalised
        case FieldKind::Enum: return type.enumGet(a) == type.enumGet(b);
        case FieldKind::Asset:
            return as<AssetRefBase>(a).name() == as<AssetRefBase>(b).name() &&
                   as<AssetRefBase>(a).raw() == as<AssetRefBase>(b).raw();
        case FieldKind::Ref: return sameTarget(type.refGet(a), type.refGet(b));
        case FieldKind::Signal: {
            const auto& la = as<Signal>(a).listeners();
            const auto& lb = as<Signal>(b).listeners();
            if (la.size() != lb.size()) return false;
            for (std::size_t i = 0; i < la.size(); ++i)
                if (la[i].operation != lb[i].operation || !sameTarget(la[i].target.get(), lb[i].target.get()))
                    return false;
            return true;
        }
        case FieldKind::List: {
            const std::size_t n = type.listSize(a);
            if (type.listSize(b) != n) return false;
            for (std::size_t i = 0; i < n; ++i)
                if (!same(type.listAt(a, i), type.listAt(b, i), *type.element, tree)) return false;
            return true;
        }
        case FieldKind::Record: {
            const auto fa = collectRecordFields(a, type);
            const auto fb = collectRecordFields(b, type);
            if (fa.size() != fb.size()) return false;
            for (std::size_t i = 0; i < fa.size(); ++i)
                if (!same(fa[i].field, fb[i].field, *fa[i].type, tree)) return false;
            return true;
        }
    }
    return false;
}

// A component's entry in a template: its type and every field as the writer puts it.
Json entryOf(Component& c) {
    Json entry = Json::object();
    for (const FieldEntry& e : collectFields(c)) entry[std::string(e.name)] = data::writeField(e.field, *e.type);
    entry[entry.contains("type") ? "component" : "type"] = std::string(c.typeName());
    return entry;
}

// The template of an object "Subject" with `subject`, and a child "Target" with the components
// (left at their defaults) the subject's references and listeners point at.
Json templateOf(const std::string& name, Component& subject, const SceneObject& target) {
    Json targetComponents = Json::array();
    for (std::size_t i = 1; i < target.components().size(); ++i)
        targetComponents.push_back(Json{{"type", std::string(target.components()[i]->typeName())}});
    return {{"template", name},
            {"root",
             {{"name", "Subject"},
              {"components", Json::array({entryOf(subject)})},
              {"children", Json::array({Json{{"name", "Target"}, {"components", targetComponents}}})}}}};
}

class RegisteredTypesTest : public ::testing::Test {
protected:
    test::TempDir dir{"types"};
    log::Capture logs;

    RegisteredTypesTest() { log::setStderr(false); }
};

TEST_F(RegisteredTypesTest, EveryFieldOfEveryTypeSurvivesDataAndACopy) {
    GameApp game({.dataDir = dir.path(), .registerMore = registerDevtoolsComponents});
    World& world = game.world();
    const ComponentRegistry& registry = game.registry();
    // Copies go under an inactive object, so no hook runs and the fields stay as copied.
    SceneObject& shelf = world.createObject("Shelf");
    shelf.setActive(false);

    for (const std::string& name : registry.names()) {
        SCOPED_TRACE(name);
        auto root = std::make_unique<SceneObject>("Subject");
        SceneObject& target = root->addChild(std::make_unique<SceneObject>("Target"));
        Component& subject = root->attach(registry.create(name));
        ASSERT_EQ(subject.typeName(), name);
        Filler filler(registry, world.assets(), target);
        const auto set = collectFields(subject);
        for (const FieldEntry& e : set) filler.fill(e.field, *e.type);
        // A field still at its default could be lost on the way unseen.
        const auto blank = registry.create(name);
        const auto defaults = collectFields(*blank);
        for (std::size_t i = 0; i < set.size(); ++i)
            EXPECT_FALSE(same(defaults[i].field, set[i].field, *set[i].type, *root))
                << name << "." << set[i].name << " is still its default";

        const std::string templateName = "RoundTrip/" + name;
        const Json file = templateOf(templateName, subject, target);
        game.loader().clearErrors();
        ASSERT_TRUE(game.loader().loadTemplateText(file.dump(), name + ".json"))
            << game.loader().errors().front() << "\n"
            << file.dump(2);

        SceneObject& copy = world.instantiate(*world.findTemplate(templateName), &shelf);
        const auto back = collectFields(*copy.components()[1]);
        ASSERT_EQ(set.size(), back.size());
        for (std::size_t i = 0; i < set.size(); ++i)
            EXPECT_TRUE(same(set[i].field, back[i].field, *set[i].type, copy))
                << name << "." << set[i].name << " came back changed; as written, set "
                << data::writeField(set[i].field, *set[i].type).dump() << ", back "
                << data::writeField(back[i].field, *back[i].type).dump();
    }
}

}  // namespace
}  // namespace yoink
