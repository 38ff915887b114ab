#include "engine/data/loader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/signal.h"
#include "engine/core/world.h"
#include "engine/data/data_folder.h"
#include "engine/data/field_json.h"

namespace yoink {

using data::Json;
using data::PendingRef;
using data::ReadContext;

// What one file leaves behind for resolve. ids and roots are scoped to the file, so two files may
// use the same id. The object pointers do not own: the objects belong to the world or to the
// caller's list of roots.
struct DataLoader::Pending {
    std::string file;
    std::map<std::string, SceneObject*, std::less<>> ids;
    std::vector<SceneObject*> roots;
    std::vector<PendingRef> refs;
};

namespace {

std::string objectLabel(const std::string& path) { return path.empty() ? "(root)" : path; }

// Template names a JSON tree instantiates ("instance" members) and names by reference
// ({"template": name}), for load ordering.
void collectInstances(const Json& j, std::set<std::string>& instances, std::set<std::string>& referenced) {
    if (j.is_object()) {
        if (auto it = j.find("instance"); it != j.end() && it->is_string()) instances.insert(it->get<std::string>());
        // This also picks up the "template" member at the top of a template file, which is the
        // file's own name. loadTemplates therefore counts names a file defines itself as loaded.
        if (auto it = j.find("template"); it != j.end() && it->is_string()) referenced.insert(it->get<std::string>());
        for (auto& [k, v] : j.items()) collectInstances(v, instances, referenced);
    } else if (j.is_array()) {
        for (auto& v : j) collectInstances(v, instances, referenced);
    }
}

// A string member, or empty when it is absent or not a string (json::value would throw) or `j`
// is no object; callers report what is missing.
std::string textOf(const Json& j, const char* key) {
    if (!j.is_object()) return {};
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// How high a template's origin stands above its feet at scale 1, by template name.
using StandHeights = std::map<std::string, double, std::less<>>;

// A layer an entry gives the entries written below it, or none.
constexpr int kNoLayer = -1;

class Builder {
public:
    Builder(World& w, const ComponentRegistry& reg, const std::string& file, std::vector<std::string>& errors,
            std::vector<PendingRef>& refs, std::map<std::string, SceneObject*, std::less<>>& ids,
            const StandHeights* standHeights = nullptr)
        : world_(w), registry_(reg), file_(file), errors_(errors), refs_(refs), ids_(ids), standHeights_(standHeights) {
    }
    int depth_ = 0;

    // Gives lines such as "enemy.json: object 'Enemy/Arm': field 'tag': expected a string". The
    // line also goes into errors_, whose growth is what makes the load return false.
    void error(const std::string& object, const std::string& field, const std::string& message) {
        std::string line = file_ + ": object '" + objectLabel(object) + "'";
        if (!field.empty()) line += ": field '" + field + "'";
        line += ": " + message;
        log::error(line);
        errors_.push_back(std::move(line));
    }

    // `treeLayer` is the layer an entry above gave the entries below it (kNoLayer: none).
    std::unique_ptr<SceneObject> object(const Json& j, const std::string& parentPath, int treeLayer = kNoLayer) {
        // Building recurses once per level of children; a hostile file must not use up the stack.
        static constexpr int kMaxDepth = 128;
        struct Deeper {
            int& d;
            explicit Deeper(int& depth) : d(++depth) {}
            ~Deeper() { --d; }
        } deeper(depth_);
        if (depth_ > kMaxDepth) {
            error(parentPath, "children", "objects nested deeper than " + std::to_string(kMaxDepth));
            return nullptr;
        }
        if (!j.is_object()) {
            error(parentPath, "", "a child must be a JSON object, got " + j.dump().substr(0, 40));
            return nullptr;
        }
        std::string name = textOf(j, "name");
        if (auto n = j.find("name"); n != j.end() && !n->is_string())
            error(parentPath, "name", "expected a string, got " + n->dump().substr(0, 40));
        std::unique_ptr<SceneObject> obj;
        if (auto inst = j.find("instance"); inst != j.end()) {
            const SceneObject* tmpl = inst->is_string() ? world_.findTemplate(inst->get<std::string>()) : nullptr;
            if (!tmpl) {
                std::string shown = name.empty() && inst->is_string() ? inst->get<std::string>() : name;
                error(parentPath.empty() ? shown : parentPath + "/" + shown, "instance",
                      "no template named " + inst->dump());
                return nullptr;
            }
            obj = World::copyTree(*tmpl);
            if (name.empty()) name = obj->name();
        } else {
            if (name.empty()) name = "Object";
            obj = std::make_unique<SceneObject>(name);
        }
        obj->setName(name);
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        static const std::set<std::string, std::less<>> known{"name",       "id",       "tag",         "layer",
                                                              "treeLayer",  "active",   "standHeight", "transform",
                                                              "components", "children", "instance",    "override"};
        for (auto& [key, value] : j.items())
            if (!known.contains(key)) error(path, key, "no such member of an object");
        const bool copy = j.contains("instance");
        const int below = members(j, *obj, path, treeLayer, copy);
        if (auto ov = j.find("override"); ov != j.end()) {
            if (!copy) error(path, "override", "only an instance can override its children");
            else overrides(*ov, *obj, path, below);
        }
        children(j, *obj, path, below);
        return obj;
    }

    // How high the object an entry builds stands above its feet at scale 1: its own
    // "standHeight", else that of the template it copies.
    std::optional<double> standHeightOf(const Json& j) const {
        if (auto h = j.find("standHeight"); h != j.end()) {
            if (h->is_number()) return h->get<double>();
            return std::nullopt;
        }
        if (auto inst = j.find("instance"); inst != j.end() && inst->is_string() && standHeights_) {
            if (auto it = standHeights_->find(inst->get<std::string>()); it != standHeights_->end()) return it->second;
        }
        return std::nullopt;
    }

private:
    // Everything of an object entry but its children: id, tag, layer, active flag, transform
    // and components (on a copy, a listed type overrides the copy's component of that type).
    // Returns the layer the entries written below it take when they name none.
    int members(const Json& j, SceneObject& obj, const std::string& path, int treeLayer, bool copy) {
        if (auto id = j.find("id"); id != j.end()) {
            if (!id->is_string()) error(path, "id", "expected a string");
            else if (!ids_.emplace(id->get<std::string>(), &obj).second)
                error(path, "id", "duplicate id " + id->dump());
        }
        if (auto tag = j.find("tag"); tag != j.end()) {
            if (!tag->is_string()) error(path, "tag", "expected a string");
            else if (!tags::known(tag->get<std::string>())) error(path, "tag", "unknown tag " + tag->dump());
            else obj.setTag(tag->get<std::string>());
        }
        const int below = layer(j, obj, path, treeLayer, copy);
        if (auto active = j.find("active"); active != j.end()) {
            if (!active->is_boolean()) error(path, "active", "expected true or false");
            else obj.setActive(active->get<bool>());
        }
        ReadContext ctx{world_,
                        [this](const std::string& o, const std::string& f, const std::string& m) { error(o, f, m); },
                        &refs_, path};
        if (auto h = j.find("standHeight"); h != j.end() && !h->is_number())
            error(path, "standHeight", "expected a number, got " + h->dump().substr(0, 40));
        if (auto t = j.find("transform"); t != j.end()) {
            if (!t->is_object()) error(path, "transform", "expected an object");
            else transform(j, *t, obj, ctx);
        }
        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) error(path, "components", "expected a list");
            else
                for (std::size_t i = 0; i < comps->size(); ++i) component((*comps)[i], obj, ctx, i);
        }
        return below;
    }

    // "layer" names the object's own layer; "treeLayer" names it and gives it to every entry
    // written below that names none. A copy keeps the layers its template gave it unless its
    // entry names one.
    int layer(const Json& j, SceneObject& obj, const std::string& path, int treeLayer, bool copy) {
        const auto own = j.find("layer");
        const auto tree = j.find("treeLayer");
        if (own != j.end() && tree != j.end()) {
            error(path, "treeLayer", "an object names either its layer or its tree's layer, not both");
            return treeLayer;
        }
        const auto named = own != j.end() ? own : tree;
        if (named == j.end()) {
            if (!copy && treeLayer != kNoLayer) obj.setLayer(treeLayer);
            return treeLayer;
        }
        const int l = named->is_string()           ? layers::byName(named->get<std::string>())
                      : named->is_number_integer() ? named->get<int>()
                                                   : -1;
        if (l < 0 || l > 31) {
            error(path, named.key(), "unknown layer " + named->dump());
            return treeLayer;
        }
        obj.setLayer(l);
        return tree != j.end() ? l : treeLayer;
    }

    // The transform's fields, and "feet": [x, floor, z] in place of a position, for an object
    // that stands on a floor: its origin goes its stand height (its template's) times its scale
    // above the floor. The height is worked out in double from the numbers as written and
    // rounded once, as a position written out by hand would be.
    void transform(const Json& j, const Json& t, SceneObject& obj, ReadContext& ctx) {
        const std::vector<FieldEntry> fields = collectFields(obj.transform());
        data::readFields(t, fields, ctx, "transform.", {"feet"});
        const auto feet = t.find("feet");
        if (feet == t.end()) return;
        const std::string field = "transform.feet";
        if (t.contains("position")) return error(ctx.objectPath, field, "give either a position or the feet");
        if (!feet->is_array() || feet->size() != 3 ||
            !std::all_of(feet->begin(), feet->end(), [](const Json& v) { return v.is_number(); }))
            return error(ctx.objectPath, field, "expected [x, floor, z], got " + feet->dump().substr(0, 40));
        const std::optional<double> height = standHeightOf(j);
        if (!height) return error(ctx.objectPath, field, "neither the entry nor its template states a standHeight");
        const auto scale = t.find("scale");
        const double scaleY = scale != t.end() && scale->is_array() && scale->size() == 3 && (*scale)[1].is_number()
                                  ? (*scale)[1].get<double>()
                                  : double(obj.transform().localScale().y);
        const Json position = Json::array({(*feet)[0], (*feet)[1].get<double>() + *height * scaleY, (*feet)[2]});
        const auto at =
            std::find_if(fields.begin(), fields.end(), [](const FieldEntry& e) { return e.name == "position"; });
        data::readField(position, at->field, *at->type, field, ctx);
    }

    void children(const Json& j, SceneObject& obj, const std::string& path, int treeLayer) {
        if (auto children = j.find("children"); children != j.end()) {
            if (!children->is_array()) error(path, "children", "expected a list");
            else
                for (auto& c : *children)
                    if (auto child = object(c, path, treeLayer)) obj.addChild(std::move(child));
        }
    }

    // {"override": {"Card/Label": {...}, ...}} on an instance: each key is a path below the
    // copy's root as the template names it, each value an object entry without "instance".
    // Every path is found before any entry applies, so a renaming entry cannot hide another.
    void overrides(const Json& ov, SceneObject& root, const std::string& path, int treeLayer) {
        if (!ov.is_object()) {
            error(path, "override", "expected {\"child/path\": {...}}");
            return;
        }
        static const std::set<std::string, std::less<>> known{
            "name", "id", "tag", "layer", "treeLayer", "active", "standHeight", "transform", "components", "children"};
        std::vector<std::pair<SceneObject*, const Json*>> found;
        for (auto& [childPath, entry] : ov.items()) {
            const std::string field = "override." + childPath;
            SceneObject* target = root.findChild(childPath);
            if (!target) error(path, field, "the copy has no child '" + childPath + "'");
            else if (!entry.is_object()) error(path, field, "expected an object");
            else found.emplace_back(target, &entry);
        }
        for (auto& [target, entry] : found) {
            auto n = entry->find("name");
            if (n != entry->end() && n->is_string()) target->setName(n->get<std::string>());
            std::string at = path;
            for (const SceneObject* o = target; o != &root; o = o->parent()) at.insert(path.size(), "/" + o->name());
            if (n != entry->end() && !n->is_string()) error(at, "name", "expected a string");
            for (auto& [key, value] : entry->items())
                if (!known.contains(key)) error(at, key, "no such member of an override");
            children(*entry, *target, at, members(*entry, *target, at, treeLayer, true));
        }
    }

    // Sets up one entry of "components": finds or creates the component, then reads its fields.
    // index only serves messages, for entries whose type is not known yet.
    void component(const Json& j, SceneObject& obj, ReadContext& ctx, std::size_t index) {
        const std::string where = "components[" + std::to_string(index) + "]";
        // "component" names the type instead of "type" when the component has a field "type".
        const char* key = j.is_object() && j.contains("component") ? "component" : "type";
        if (!j.is_object() || !j.contains(key) || !j[key].is_string()) {
            error(ctx.objectPath, where, "a component needs a \"type\" string");
            return;
        }
        const std::string type = j[key].get<std::string>();
        // On an instance, a listed type that is already there is overridden, not added.
        Component* target = nullptr;
        // The first component of that type is taken. It may come from the template's copy or from
        // an earlier entry in the same list.
        for (auto& c : obj.components())
            if (c->typeName() == type) {
                target = c.get();
                break;
            }
        if (!target) {
            auto made = registry_.create(type);
            if (!made) {
                error(ctx.objectPath, where, "unknown component type '" + type + "'");
                return;
            }
            target = &obj.attach(std::move(made));
        }
        // "enabled" belongs to the component itself and not to its fields, so it is read here and
        // skipped below.
        if (auto en = j.find("enabled"); en != j.end()) {
            if (!en->is_boolean()) error(ctx.objectPath, type + ".enabled", "expected true or false");
            else target->setEnabled(en->get<bool>());
        }
        // Skipping key rather than "type" lets an entry that names its type with "component" still
        // have "type" read as a field.
        data::readFields(j, collectFields(*target), ctx, type + ".", {key, "enabled"});
    }

    World& world_;
    const ComponentRegistry& registry_;
    const std::string& file_;
    std::vector<std::string>& errors_;
    std::vector<PendingRef>& refs_;
    std::map<std::string, SceneObject*, std::less<>>& ids_;
    const StandHeights* standHeights_;
};

// Finds the object a reference names: {"object": id or path} or {"template": name, "path": p}.
SceneObject* lookUp(const Json& v, World& world, const std::map<std::string, SceneObject*, std::less<>>& ids,
                    const std::vector<SceneObject*>& roots, std::string& why) {
    // Ids win over paths, and both are limited to this file, while templates are looked up in the
    // world. why is set when the result is null and left alone otherwise.
    if (!v.is_object()) {
        why = "expected {\"object\": id} or {\"template\": name}";
        return nullptr;
    }
    if (auto o = v.find("object"); o != v.end() && o->is_string()) {
        const std::string key = o->get<std::string>();
        if (auto it = ids.find(key); it != ids.end()) return it->second;
        // A path starts at a root ("Enemy/Arm/Hand") or below one ("Arm/Hand").
        auto slash = key.find('/');
        // "Enemy/Arm/Hand" is split at the first slash: the root must be named "Enemy", and
        // "Arm/Hand" is searched below it. Without a slash the whole key is compared with the root
        // names. A root that fits but lacks the child does not end the search, as another root may
        // have the same name.
        for (SceneObject* r : roots)
            if (r->name() == key.substr(0, slash)) {
                if (slash == std::string::npos) return r;
                if (SceneObject* c = r->findChild(key.substr(slash + 1))) return c;
            }
        for (SceneObject* r : roots)
            if (SceneObject* c = r->findChild(key)) return c;
        why = "no object with id or path '" + key + "' in this file";
        return nullptr;
    }
    if (auto t = v.find("template"); t != v.end() && t->is_string()) {
        // The result lies in the template itself, not in a copy of it.
        SceneObject* root = world.findTemplate(t->get<std::string>());
        if (!root) {
            why = "no template named '" + t->get<std::string>() + "'";
            return nullptr;
        }
        if (auto p = v.find("path"); p != v.end() && p->is_string()) {
            SceneObject* c = root->findChild(p->get<std::string>());
            if (!c) why = "template '" + t->get<std::string>() + "' has no child '" + p->get<std::string>() + "'";
            return c;
        }
        return root;
    }
    why = "expected {\"object\": id} or {\"template\": name}";
    return nullptr;
}

// Sets every reference it can. With `keepMissing`, a reference whose target does not exist yet
// stays in `refs` for a later try (no error); otherwise every failure is an error.
void resolve(std::vector<PendingRef>& refs, World& world, const std::map<std::string, SceneObject*, std::less<>>& ids,
             const std::vector<SceneObject*>& roots, Builder& b, bool keepMissing = false) {
    // References that have to wait are moved here and replace refs at the end. Those that were set
    // or reported are dropped, so a later call does not handle them twice.
    std::vector<PendingRef> later;
    for (PendingRef& r : refs) {
        std::string why;
        if (keepMissing) {
            // A signal waits whole until every listener's object exists, so nothing binds twice.
            bool missing = false;
            // A trial lookup whose message is thrown away. If the target is still missing at the
            // last call, made without keepMissing, the error is reported there, once.
            if (r.type->kind == FieldKind::Ref) missing = !lookUp(r.value, world, ids, roots, why);
            else if (r.value.is_array())
                for (const Json& l : r.value) missing |= !lookUp(l, world, ids, roots, why);
            if (missing) {
                later.push_back(std::move(r));
                continue;
            }
        }
        if (r.type->kind == FieldKind::Ref) {
            SceneObject* o = lookUp(r.value, world, ids, roots, why);
            if (!o) {
                b.error(r.objectPath, r.fieldPath, why);
                continue;
            }
            Object* target = o;
            // A field that refers to a component gets the one refFindOn picks on the named object;
            // a field that refers to the object takes it directly.
            if (!r.type->refToSceneObject) {
                target = r.type->refFindOn(*o);
                if (!target) {
                    b.error(r.objectPath, r.fieldPath, "'" + o->name() + "' has no " + std::string(r.type->refTarget));
                    continue;
                }
            }
            r.type->refSet(r.field, target);
            continue;
        }
        // Signal: a list of {object|template, component?, op}.
        auto& signal = *static_cast<Signal*>(r.field);
        if (!r.value.is_array()) {
            b.error(r.objectPath, r.fieldPath, "a signal is a list of {\"object\": id, \"op\": name}");
            continue;
        }
        // Listeners are bound one by one. A bad one is reported with its index, and the others are
        // still bound.
        for (std::size_t i = 0; i < r.value.size(); ++i) {
            const Json& l = r.value[i];
            const std::string where = r.fieldPath + "[" + std::to_string(i) + "]";
            SceneObject* o = lookUp(l, world, ids, roots, why);
            if (!o) {
                b.error(r.objectPath, where, why);
                continue;
            }
            if (!l.contains("op") || !l["op"].is_string()) {
                b.error(r.objectPath, where, "a listener needs an \"op\" string");
                continue;
            }
            const std::string op = l["op"].get<std::string>();
            const std::string type =
                l.contains("component") && l["component"].is_string() ? l["component"].get<std::string>() : "";
            Component* target = nullptr;
            // The first component that has the operation is used. "component" narrows the search,
            // which is needed when several components on the object offer the same operation.
            for (auto& c : o->components())
                if ((type.empty() || c->typeName() == type) && c->hasOperation(op)) {
                    target = c.get();
                    break;
                }
            if (!target) {
                b.error(r.objectPath, where, "'" + o->name() + "' has no component with operation '" + op + "'");
                continue;
            }
            signal.bind(*target, op);
        }
    }
    refs = std::move(later);
}

}  // namespace

bool DataLoader::loadTemplateText(std::string_view text, const std::string& fileName) {
    std::size_t before = errors_.size();
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        std::string line = fileName + ": not valid JSON";
        try {
            Json again = Json::parse(text);   // throws, and says where
        } catch (const Json::exception& e) {  // parse_error, and out_of_range for numbers like 1e999
            line += std::string(" (") + e.what() + ")";
        }
        log::error(line);
        errors_.push_back(line);
        return false;
    }
    auto pending = std::make_unique<Pending>(Pending{fileName, {}, {}, {}});
    Pending& p = *pending;
    Builder b(world_, registry_, p.file, errors_, p.refs, p.ids, &standHeights_);
    std::vector<std::pair<std::string, const Json*>> entries;
    if (j.is_object() && j.contains("templates") && j["templates"].is_array()) {
        for (auto& t : j["templates"]) entries.emplace_back(textOf(t, "template"), &t);
    } else {
        entries.emplace_back(j.is_object() ? textOf(j, "template") : std::string(), &j);
    }
    for (auto& [name, entry] : entries) {
        if (name.empty() || !entry->is_object() || !entry->contains("root")) {
            b.error("", "", "a template file is {\"template\": name, \"root\": {object}}");
            continue;
        }
        auto root = b.object((*entry)["root"], "");
        if (!root) continue;
        if (world_.findTemplate(name))
            b.error(name, "template", "a template named '" + name + "' already exists; replaced");
        SceneObject& added = world_.addTemplate(name, std::move(root));
        if (const auto height = b.standHeightOf((*entry)["root"])) standHeights_[name] = *height;
        else standHeights_.erase(name);
        p.roots.push_back(&added);
        // Later templates of the same file may copy this one: set what resolves already.
        if (entries.size() > 1) resolve(p.refs, world_, p.ids, p.roots, b, true);
    }
    // In a folder load, what resolves now is set now (copies made by later files need it);
    // references to templates of files not read yet wait until the whole folder is in.
    if (deferred_) {
        resolve(p.refs, world_, p.ids, p.roots, b, true);
        deferred_->push_back(std::move(pending));
    } else {
        resolve(p.refs, world_, p.ids, p.roots, b);
    }
    return errors_.size() == before;
}

bool DataLoader::loadTemplateFile(const std::filesystem::path& file) {
    std::string text;
    if (!readDataFile(file, text)) {
        std::string line = file.string() + ": cannot be read";
        log::error(line);
        errors_.push_back(line);
        return false;
    }
    return loadTemplateText(text, file.string());
}

bool DataLoader::reportAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        log::error(line);
        errors_.push_back(line);
    }
    return lines.empty();
}

// A folder of templates on its way in (loadTemplatesSteps).
struct DataLoader::TemplateFolder {
    struct File {
        std::filesystem::path path;
        std::set<std::string> needs;    // instanced: must be loaded first
        std::set<std::string> prefers;  // referenced: loaded first when the order allows
        std::set<std::string> defines;
    };
    std::vector<File> files;
    std::vector<std::size_t> order;  // the files that load, in their order
    std::vector<bool> ordered;       // by file: false for those of a cycle
    std::vector<std::unique_ptr<Pending>> deferred;
};

bool DataLoader::loadTemplates(const std::filesystem::path& dir) {
    bool ok = true;
    for (auto& step : loadTemplatesSteps(dir)) ok &= step();
    return ok;
}

std::vector<std::function<bool()>> DataLoader::loadTemplatesSteps(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return {[this, dir] {
            std::string line = dir.string() + ": no such folder of templates";
            log::error(line);
            errors_.push_back(line);
            return false;
        }};
    auto folder = std::make_shared<TemplateFolder>();
    auto listing = std::make_shared<DataFolder>(listDataFolder(dir, ".json", true));
    std::vector<std::function<bool()>> steps;
    steps.push_back([this, listing] { return reportAll(listing->errors); });
    for (const auto& path : listing->files) {
        steps.push_back([folder, path] {
            TemplateFolder::File& f = folder->files.emplace_back(TemplateFolder::File{path, {}, {}, {}});
            std::string text;
            if (!readDataFile(path, text)) return true;
            Json j = Json::parse(text, nullptr, false);
            if (j.is_discarded() || !j.is_object()) return true;
            collectInstances(j, f.needs, f.prefers);
            if (j.contains("templates") && j["templates"].is_array()) {
                for (auto& t : j["templates"]) f.defines.insert(textOf(t, "template"));
            } else {
                f.defines.insert(textOf(j, "template"));
            }
            return true;
        });
    }
    // Files that instantiate other templates load after them; references resolve at the end.
    // A file waits for what it instantiates, and when it can also for what it references (so
    // copies of it made later carry those references); reference cycles fall back to the first.
    steps.push_back([this, folder] {
        auto& files = folder->files;
        std::set<std::string> pendingNames;
        for (const auto& f : files) pendingNames.insert(f.defines.begin(), f.defines.end());
        std::vector<bool>& done = folder->ordered;
        done.assign(files.size(), false);
        auto loaded = [&](const std::set<std::string>& names, std::size_t i) {
            return std::all_of(names.begin(), names.end(), [&](const std::string& n) {
                return !pendingNames.contains(n) || files[i].defines.contains(n);
            });
        };
        for (bool progress = true; progress;) {
            progress = false;
            for (int strict = 1; strict >= 0 && !progress; --strict)
                for (std::size_t i = 0; i < files.size(); ++i) {
                    if (done[i] || !loaded(files[i].needs, i) || (strict && !loaded(files[i].prefers, i))) continue;
                    folder->order.push_back(i);
                    for (auto& n : files[i].defines) pendingNames.erase(n);
                    done[i] = progress = true;
                    if (!strict) break;  // one file out of the cycle, then strict again
                }
        }
        return true;
    });
    for (std::size_t n = 0; n < listing->files.size(); ++n)
        steps.push_back([this, folder, n] {
            if (n >= folder->order.size()) return true;  // a file of a cycle: not loaded
            deferred_ = &folder->deferred;
            const bool ok = loadTemplateFile(folder->files[folder->order[n]].path);
            deferred_ = nullptr;
            return ok;
        });
    steps.push_back([this, folder] {
        std::size_t beforeRefs = errors_.size();
        for (auto& p : folder->deferred) {
            Builder b(world_, registry_, p->file, errors_, p->refs, p->ids);
            resolve(p->refs, world_, p->ids, p->roots, b);
        }
        bool ok = errors_.size() == beforeRefs;
        for (std::size_t i = 0; i < folder->files.size(); ++i)
            if (!folder->ordered[i]) {
                std::string line = folder->files[i].path.string() + ": its instances form a cycle; not loaded";
                log::error(line);
                errors_.push_back(line);
                ok = false;
            }
        return ok;
    });
    return steps;
}

namespace {
// A declared record waiting for its values. fields points into the JSON of the DeclaredFile that
// holds this entry, and is null if the asset has no "fields" member.
struct AssetEntry {
    const ComponentRegistry::AssetType* type;
    std::shared_ptr<void> record;
    const Json* fields;
    std::string name;
};
}  // namespace

// Keeps the parsed document until fillAssets. The JSON sits behind a shared pointer, so its
// address, and with it the fields pointers in entries, stays the same when this struct is moved.
struct DataLoader::DeclaredFile {
    std::string file;
    std::shared_ptr<Json> json;
    std::vector<AssetEntry> entries;
};

// Asset files load in two rounds: every record of every file is registered, then filled, so
// records may name each other across files (and templates loaded in between may name them).
DataLoader::DataLoader(World& world, const ComponentRegistry& registry) : world_(world), registry_(registry) {}
// Defined here because DeclaredFile, which declared_ holds by value, is complete only in this
// file.
DataLoader::~DataLoader() = default;

// First round: checks the form of the files and registers a record with default values for each
// asset. The values are read in fillAssets, which has to follow.
bool DataLoader::declareAssetJsons(std::vector<std::pair<std::string, std::string>>& files) {
    std::size_t before = errors_.size();
    for (auto& entry : files) {
        // Named, not a structured binding: lambdas below capture it (clang 14 cannot capture those).
        const std::string& fileName = entry.first;
        const std::string& text = entry.second;
        auto j = std::make_shared<Json>(Json::parse(text, nullptr, false));
        auto fail = [&](const std::string& what) {
            std::string line = fileName + ": " + what;
            log::error(line);
            errors_.push_back(line);
        };
        if (j->is_discarded()) {
            fail("not valid JSON");
            continue;
        }
        if (!j->is_object() || !j->contains("assets") || !(*j)["assets"].is_array()) {
            fail("an asset file is {\"assets\": [{\"name\": ..., \"type\": ..., \"fields\": {...}}]}");
            continue;
        }
        DeclaredFile f{fileName, j, {}};
        // Nothing is queued here; the lists are there because Builder needs them, and it is used
        // only to report errors.
        Pending p{f.file, {}, {}, {}};
        Builder b(world_, registry_, p.file, errors_, p.refs, p.ids);
        for (auto& a : (*j)["assets"]) {
            std::string name = a.is_object() ? textOf(a, "name") : std::string();
            std::string type = a.is_object() ? textOf(a, "type") : std::string();
            const auto* t = registry_.assetType(type);
            if (name.empty() || !t) {
                b.error(name, "type", name.empty() ? "an asset needs a name" : "unknown asset type '" + type + "'");
                continue;
            }
            auto record = t->make();
            // The store and the entry share one record. A reference that finds it now sees the
            // values once fillAssets has written them.
            world_.assets().addRaw(t->type, name, record);
            // t points into the registry's map, whose elements keep their address when more types
            // are registered.
            f.entries.push_back({t, record, a.contains("fields") ? &a["fields"] : nullptr, name});
        }
        declared_.push_back(std::move(f));
    }
    return errors_.size() == before;
}

bool DataLoader::fillAssets() {
    std::size_t before = errors_.size();
    for (auto& f : declared_) {
        Pending p{f.file, {}, {}, {}};
        Builder b(world_, registry_, p.file, errors_, p.refs, p.ids);
        for (auto& e : f.entries) {
            if (e.fields && !e.fields->is_object()) {
                b.error(e.name, "fields", "expected an object");
                continue;
            }
            if (e.fields) {
                struct Collect final : FieldVisitor {
                    std::vector<FieldEntry> out;
                    void visit(std::string_view n, void* fld, const FieldType& t) override {
                        out.push_back({n, fld, &t});
                    }
                } collect;
                FieldList list(collect);
                e.type->fields(e.record.get(), list);
                ReadContext ctx{
                    world_,
                    [&b](const std::string& o, const std::string& fl, const std::string& m) { b.error(o, fl, m); },
                    &p.refs, e.name};
                data::readFields(*e.fields, collect.out, ctx, "");
            }
            // A record with no fields is checked too: its defaults may not stand alone.
            if (e.type->check)
                e.type->check(e.record.get(), [&](std::string_view field, const std::string& message) {
                    b.error(e.name, std::string(field), message);
                });
        }
        resolve(p.refs, world_, p.ids, p.roots, b);
    }
    declared_.clear();
    return errors_.size() == before;
}

bool DataLoader::loadAssetText(std::string_view text, const std::string& fileName) {
    std::vector<std::pair<std::string, std::string>> one{{fileName, std::string(text)}};
    bool ok = declareAssetJsons(one);
    // fillAssets stands first so that it runs even when declaring failed; the assets that were
    // declared still get their values. The same order is used at the end of declareAssets.
    return fillAssets() && ok;
}

bool DataLoader::declareAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return true;  // a game may have no assets of this kind
    const DataFolder folder = listDataFolder(dir, ".json", true);
    bool ok = reportAll(folder.errors);
    std::vector<std::pair<std::string, std::string>> files;
    for (auto& f : folder.files) {
        std::string text;
        if (!readDataFile(f, text)) {
            std::string line = f.string() + ": cannot be read";
            log::error(line);
            errors_.push_back(line);
            ok = false;
            continue;
        }
        files.emplace_back(f.string(), std::move(text));
    }
    return declareAssetJsons(files) && ok;
}

bool DataLoader::buildSceneText(std::string_view text, const std::string& fileName,
                                std::vector<std::unique_ptr<SceneObject>>& roots) {
    std::size_t before = errors_.size();
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        std::string line = fileName + (j.is_discarded() ? ": not valid JSON"
                                                        : ": a scene file is {\"scene\": name, \"objects\": [...]}");
        log::error(line);
        errors_.push_back(line);
        return false;
    }
    Pending p{fileName, {}, {}, {}};
    Builder b(world_, registry_, p.file, errors_, p.refs, p.ids, &standHeights_);
    for (auto& o : j["objects"])
        if (auto root = b.object(o, "")) {
            p.roots.push_back(root.get());
            roots.push_back(std::move(root));
        }
    resolve(p.refs, world_, p.ids, p.roots, b);
    return errors_.size() == before;
}

bool DataLoader::buildScene(const std::filesystem::path& file, std::vector<std::unique_ptr<SceneObject>>& roots) {
    std::string text;
    if (!readDataFile(file, text)) {
        std::string line = file.string() + ": cannot be read";
        log::error(line);
        errors_.push_back(line);
        return false;
    }
    return buildSceneText(text, file.string(), roots);
}

// The builder keeps a pointer to this loader, so the loader must live as long as a World may call
// it. The file is read anew on each build.
SceneBuilder DataLoader::sceneBuilder(std::filesystem::path file) {
    return [this, file = std::move(file)](World&, std::vector<std::unique_ptr<SceneObject>>& roots) {
        // A scene with bad parts still loads what it can; the errors are in the log.
        std::size_t before = roots.size();
        buildScene(file, roots);
        // Judged by whether a root was added, not by buildScene's result, which is false after a
        // single bad field. World::buildScene throws the roots away when this returns false.
        return roots.size() > before;
    };
}

}  // namespace yoink
