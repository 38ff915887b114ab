#pragma once
// Reading and writing single fields as JSON (internal to the data module).
#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/field_copy.h"

namespace yoink {

class World;

namespace data {

using Json = nlohmann::json;

// A reference (or signal) whose target may be in a part of the file not built yet.
struct PendingRef {
    void* field;
    const FieldType* type;
    Json value;
    std::string objectPath;
    std::string fieldPath;
};

struct ReadContext {
    World& world;
    std::function<void(const std::string& objectPath, const std::string& field, const std::string& message)> error;
    std::vector<PendingRef>* refs;
    std::string objectPath;
};

// Reads `value` into `field`. On a bad value reports the error and leaves the field as it was.
void readField(const Json& value, void* field, const FieldType& type, const std::string& fieldPath, ReadContext& ctx);
// Reads the members of `object` into `fields`; unknown members are errors, except `skip`.
void readFields(const Json& object, const std::vector<FieldEntry>& fields, ReadContext& ctx, const std::string& prefix,
                std::initializer_list<std::string_view> skip = {});

// Inspection: the field's current value as JSON (references as {"object": name}).
Json writeField(const void* field, const FieldType& type);

}  // namespace data
}  // namespace yoink
