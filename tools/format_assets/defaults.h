#pragma once
// What the formatter leaves out of a template, scene or record file: members whose value is
// what the loader starts from anyway. The starting values are the types' own: a blank instance
// of each component or record type from the registry, read through its field list.
//  - On an object the entry builds (no "instance"): "tag": "Untagged", "active": true, a
//    "layer" (or "treeLayer") equal to the one its tree gives it ("Default" outside any
//    "treeLayer"), transform fields equal to a new object's, and, on the first component of each
//    type, "enabled": true and every field equal to a blank component's (down into records and
//    list elements).
//  - In a record, every field equal to a blank record's.
//  - A transform, component list or child list left empty.
// An entry that copies a template ("instance", and what its "override" reaches) keeps every
// value: there it overrides the template's, whatever the blank says. Children it adds are built
// here and pruned. A value the loader cannot read is kept for the loader to report.
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace yoink {

class ComponentRegistry;
class World;

namespace format_assets {

class DefaultsPruner {
public:
    explicit DefaultsPruner(const ComponentRegistry& registry);
    ~DefaultsPruner();

    // Prunes the file in place; a file of another kind is left as it is.
    void operator()(nlohmann::json& file) const;

private:
    const ComponentRegistry& registry_;
    std::unique_ptr<World> world_;  // what reading a field needs; no asset is looked up
};

}  // namespace format_assets
}  // namespace yoink
