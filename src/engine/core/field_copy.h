#pragma once
// Field-by-field copies through the field lists (instantiation and inspection tools). Copies of
// components and records go through a layout cached per class: where each field lies in the
// object, found once from the field lists of two objects of the class (the copy and its
// original). A class whose fields do not lie at the same place in both is asked for its lists on
// every copy, as before.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/field_list.h"

namespace yoink {

struct FieldEntry {
    std::string_view name;
    void* field;
    const FieldType* type;
};

// The fields a component or record reports, in order.
std::vector<FieldEntry> collectFields(Component& component);
std::vector<FieldEntry> collectRecordFields(void* record, const FieldType& type);

// Maps a reference target of the original to the target the copy should hold.
using RemapFn = std::function<Object*(Object*)>;

// Copies every field of `src` into `dst` (same class).
void copyFields(Component& dst, Component& src, const RemapFn& remap);
void copyField(void* dst, const void* src, const FieldType& type, const RemapFn& remap);

}  // namespace yoink
