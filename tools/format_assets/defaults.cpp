/*
 * Strips from a parsed asset file the members that a blank object, component or record would hold
 * without them. The call operator sends each object tree to object(), which walks down through
 * children and override entries, and each asset to record(). Both end in fields() and unchanged(),
 * which work on two blanks of the same type: the value is read into one, then both are written
 * back as JSON and compared. The JSON is edited in place, so every loop has to allow for members
 * vanishing under it.
 */
#include "defaults.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/field_copy.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/component_registry.h"
#include "engine/data/field_json.h"

namespace yoink::format_assets {

namespace {

using data::Json;

// Equal to the bit: 0 and -0 are different positions to the game.
bool sameBits(const Json& a, const Json& b) {
    // operator== on Json calls 1 and 1.0 equal; with the type test first they differ here.
    if (a.type() != b.type()) return false;
    if (a.is_number_float())
        return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
    if (a.is_array() || a.is_object()) {
        if (a.size() != b.size()) return false;
        // Sizes are equal by now and Json keeps object keys sorted, so walking both in step pairs
        // the members. key() throws on an array iterator, hence the is_object() test before it.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if ((a.is_object() && i.key() != j.key()) || !sameBits(*i, *j)) return false;
        return true;
    }
    return a == b;
}

// The entries hold the pointers handed to the visitor, not copies, so `record` must outlive the
// returned vector.
std::vector<FieldEntry> recordFields(const ComponentRegistry::AssetType& type, void* record) {
    struct Collect final : FieldVisitor {
        std::vector<FieldEntry> out;
        void visit(std::string_view n, void* field, const FieldType& t) override { out.push_back({n, field, &t}); }
    } collect;
    FieldList list(collect);
    type.fields(record, list);
    return collect.out;
}

// Reads values into `probe`, a second blank beside `start`, the way the loader reads them into
// a new component, and tells which reads leave the fields as they started.
class Pruner {
public:
    Pruner(const ComponentRegistry& registry, World& world) : registry_(registry), world_(world) {}

    // `treeLayer` is the layer value inherited from the nearest entry above that sets one, or null
    // outside any. builtHere() must run before `below` is taken: it may erase this entry's own
    // "treeLayer", and a pointer to it would dangle. It erases only a value equal to the inherited
    // one, so falling back to that one gives the children the same layer.
    void object(Json& e, const Json* treeLayer) {
        if (!e.is_object()) return;
        if (!e.contains("instance")) builtHere(e, treeLayer);
        const Json* below = e.contains("treeLayer") ? &e["treeLayer"] : treeLayer;
        children(e, below);
        // An override entry's own members stay; only the children listed in it are visited, under
        // its "treeLayer" if it has one.
        if (auto ov = e.find("override"); ov != e.end() && ov->is_object())
            for (auto& entry : *ov)
                if (entry.is_object()) children(entry, entry.contains("treeLayer") ? &entry["treeLayer"] : below);
        // Pruning shortens child and component entries but never removes one from its list, so
        // only lists that came in empty go here.
        for (const char* key : {"components", "children"})
            if (auto it = e.find(key); it != e.end() && it->is_array() && it->empty()) e.erase(it);
    }

    // An unknown type leaves the record whole. When every field goes, an empty "fields" object
    // stays.
    void record(Json& a) {
        if (!a.is_object() || !a.contains("type") || !a["type"].is_string()) return;
        const auto* type = registry_.assetType(a["type"].get<std::string>());
        auto f = a.find("fields");
        if (!type || f == a.end() || !f->is_object()) return;
        auto start = type->make();
        auto probe = type->make();
        fields(*f, recordFields(*type, start.get()), recordFields(*type, probe.get()), {});
    }

private:
    void builtHere(Json& e, const Json* treeLayer) {
        SceneObject start, probe;
        dropIf(e, "tag", [&](const Json& v) { return v == start.tag(); });
        dropIf(e, "active", [&](const Json& v) { return v == start.activeSelf(); });
        // Under a treeLayer the two JSON values are compared as written, so a layer's name and its
        // number do not match and the member stays. Outside one, a name is looked up first, so
        // either spelling of the blank's layer is dropped.
        auto isStartLayer = [&](const Json& v) {
            if (treeLayer) return v == *treeLayer;
            return v.is_string() ? layers::byName(v.get<std::string>()) == start.layer() : v == start.layer();
        };
        if (!(e.contains("layer") && e.contains("treeLayer")))  // both: the loader's error to report
            for (const char* key : {"layer", "treeLayer"}) dropIf(e, key, isStartLayer);
        if (auto t = e.find("transform"); t != e.end() && t->is_object()) {
            // "feet" is kept whatever its value, and a transform holding it is therefore never
            // empty.
            fields(*t, collectFields(start.transform()), collectFields(probe.transform()), {"feet"});
            if (t->empty()) e.erase(t);
        }
        if (auto comps = e.find("components"); comps != e.end() && comps->is_array()) {
            std::set<std::string> seen;
            for (auto& c : *comps) component(c, seen);
        }
    }

    void children(Json& e, const Json* treeLayer) {
        if (auto c = e.find("children"); c != e.end() && c->is_array())
            for (auto& child : *c) object(child, treeLayer);
    }

    template <class Test>
    static void dropIf(Json& e, const char* key, Test test) {
        if (auto it = e.find(key); it != e.end() && test(*it)) e.erase(it);
    }

    void component(Json& c, std::set<std::string>& seen) {
        // When "component" names the type, a "type" member is treated as an ordinary field and may
        // be pruned.
        const char* key = c.is_object() && c.contains("component") ? "component" : "type";
        if (!c.is_object() || !c.contains(key) || !c[key].is_string()) return;
        // A second entry of a type sets the first one's fields again: there nothing is a default.
        if (!seen.insert(c[key].get<std::string>()).second) return;
        // An unregistered type gives no blank to compare with, so its entry stays whole.
        auto start = registry_.create(c[key].get<std::string>());
        auto probe = registry_.create(c[key].get<std::string>());
        if (!start) return;
        dropIf(c, "enabled", [&](const Json& v) { return v.is_boolean() && v.get<bool>() == start->enabled(); });
        fields(c, collectFields(*start), collectFields(*probe), {key, "enabled"});
    }

    // `start` and `probe` must list the same type's fields in the same order, since one index
    // serves both. Keys that match no field stay.
    void fields(Json& j, const std::vector<FieldEntry>& start, const std::vector<FieldEntry>& probe,
                std::initializer_list<std::string_view> skip) {
        for (auto it = j.begin(); it != j.end();) {
            std::size_t i = 0;
            while (i < start.size() && start[i].name != it.key()) ++i;
            const bool skipped = std::find(skip.begin(), skip.end(), it.key()) != skip.end();
            if (!skipped && i < start.size() && unchanged(*it, start[i], probe[i])) it = j.erase(it);
            else ++it;
        }
    }

    // True when reading `v` into the field leaves it as it starts; prunes records on the way.
    bool unchanged(Json& v, const FieldEntry& start, const FieldEntry& probe) {
        const FieldType& t = *start.type;
        switch (t.kind) {
            case FieldKind::Ref:
            case FieldKind::Asset: return v.is_null() && data::writeField(start.field, t).is_null();
            // Refs, assets and signals are never read into the probe: only a null or an empty
            // array can equal the blank.
            case FieldKind::Signal: return v.is_array() && v.empty() && data::writeField(start.field, t).empty();
            case FieldKind::Record:
                if (!v.is_object()) return false;
                fields(v, collectRecordFields(start.field, t), collectRecordFields(probe.field, t), {});
                // True also for a record that came in as {}; the caller then drops the whole
                // member.
                return v.empty();
            case FieldKind::List: {
                if (!v.is_array()) return false;
                // The loader sizes the list, then reads each element into it.
                bool same = t.listSize(start.field) == v.size();
                t.listResize(start.field, v.size());
                t.listResize(probe.field, v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const FieldEntry s{"", t.listAt(start.field, i), t.element};
                    const FieldEntry p{"", t.listAt(probe.field, i), t.element};
                    // unchanged() stands left of && so that it runs, and prunes, for each element
                    // even after one has differed.
                    same = unchanged(v[i], s, p) && same;
                }
                return same;
            }
            default: {
                bool failed = false;
                std::vector<data::PendingRef> refs;
                data::ReadContext ctx{
                    world_, [&](const std::string&, const std::string&, const std::string&) { failed = true; }, &refs,
                    ""};
                // The value is judged by what the field holds after the read, not by its spelling
                // in the file. A reported error keeps it, and the collected refs are dropped
                // unresolved.
                data::readField(v, probe.field, t, "", ctx);
                return !failed && sameBits(data::writeField(probe.field, t), data::writeField(start.field, t));
            }
        }
    }

    const ComponentRegistry& registry_;
    World& world_;
};

}  // namespace

DefaultsPruner::DefaultsPruner(const ComponentRegistry& registry)
    : registry_(registry), world_(std::make_unique<World>()) {}
// Defined here because unique_ptr needs the complete World to delete it, and the header only
// declares that class.
DefaultsPruner::~DefaultsPruner() = default;

void DefaultsPruner::operator()(Json& file) const {
    if (!file.is_object()) return;
    Pruner p(registry_, *world_);
    // A missing key or one that holds no array is passed over, so a file with none of these keys
    // comes out unchanged.
    auto each = [&](const char* key, auto prune) {
        if (auto list = file.find(key); list != file.end() && list->is_array())
            for (auto& entry : *list) prune(entry);
    };
    if (auto root = file.find("root"); root != file.end()) p.object(*root, nullptr);
    each("templates", [&](Json& t) {
        if (t.is_object() && t.contains("root")) p.object(t["root"], nullptr);
    });
    each("objects", [&](Json& o) { p.object(o, nullptr); });
    each("assets", [&](Json& a) { p.record(a); });
}

}  // namespace yoink::format_assets
