/*
 * Holds the non-template half of the field descriptions: the component search behind each Ref
 * type's refFindOn, and one shared table that fieldTypeOf returns for the plain kinds.
 */
#include "engine/core/field_list.h"

#include "engine/core/scene_object.h"

namespace yoink::field_detail {

Component* findComponentOn(SceneObject& obj, bool (*accepts)(Object*)) {
    for (auto& c : obj.components())
        if (accepts(c.get())) return c.get();
    return nullptr;
}

const FieldType& primitive(FieldKind kind) {
    // Rows are picked by enum value, so they must stay in FieldKind order: Quat is 7 and takes the
    // eighth row. Asset has no row and must not be asked for here.
    static const FieldType table[] = {
        {.kind = FieldKind::Bool, .name = "bool"},     {.kind = FieldKind::Int, .name = "int"},
        {.kind = FieldKind::Float, .name = "float"},   {.kind = FieldKind::String, .name = "string"},
        {.kind = FieldKind::Vec2, .name = "vec2"},     {.kind = FieldKind::Vec3, .name = "vec3"},
        {.kind = FieldKind::Vec4, .name = "vec4"},     {.kind = FieldKind::Quat, .name = "rotation"},
        {.kind = FieldKind::Color, .name = "color"},   {.kind = FieldKind::Enum, .name = "enum"},
        {.kind = FieldKind::Ref, .name = "reference"}, {.kind = FieldKind::List, .name = "list"},
        {.kind = FieldKind::Record, .name = "record"}, {.kind = FieldKind::Signal, .name = "signal"},
    };
    return table[static_cast<int>(kind)];
}

}  // namespace yoink::field_detail
