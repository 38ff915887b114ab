#pragma once
// One field list per component: the same list serves loading, copying and inspection.
//
//   void fields(FieldList& f) override { f("speed", speed); f("target", target); }
//
// A FieldList forwards each field, with a type description, to a FieldVisitor. The visitors
// (JSON loader, instantiation copier, inspector) live elsewhere and switch on FieldKind, so
// this header stays light and knows nothing of JSON.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace yoink {

class Object;
class SceneObject;
class Component;
class Signal;
class FieldList;
class AssetRefBase;

enum class FieldKind : std::uint8_t {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,
    Ref,
    List,
    Record,
    Signal,
    Asset
};

struct EnumName {
    std::string_view name;
    int value;
};

// Describes one field type. Only the members of its kind are set.
struct FieldType {
    FieldKind kind;
    std::string_view name;  // for messages: "float", "Ref<Rigidbody>", "list of int"

    // Ref: read and write through Object*. set() refuses an object of the wrong type.
    Object* (*refGet)(const void* field) = nullptr;
    bool (*refSet)(void* field, Object* target) = nullptr;
    bool refToSceneObject = false;                        // a Ref<SceneObject> (else a Ref to a component type)
    std::string_view refTarget;                           // the target type's name, for messages
    Component* (*refFindOn)(SceneObject& obj) = nullptr;  // first component of the type

    // Enum: values as ints, with optional names.
    std::span<const EnumName> enumNames;
    int (*enumGet)(const void* field) = nullptr;
    void (*enumSet)(void* field, int value) = nullptr;

    // List.
    const FieldType* element = nullptr;
    std::size_t (*listSize)(const void* field) = nullptr;
    void (*listResize)(void* field, std::size_t n) = nullptr;
    void* (*listAt)(void* field, std::size_t i) = nullptr;

    // Record: a plain struct with its own fields(FieldList&).
    void (*recordFields)(void* field, FieldList& f) = nullptr;

    // Asset: by name, resolved by type.
    std::type_index assetType = typeid(void);
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void visit(std::string_view name, void* field, const FieldType& type) = 0;
};

template <class T>
const FieldType& fieldTypeOf();

class FieldList {
public:
    explicit FieldList(FieldVisitor& visitor) : visitor_(visitor) {}
    template <class T>
    void operator()(std::string_view name, T& field) {
        visitor_.visit(name, &field, fieldTypeOf<T>());
    }

private:
    FieldVisitor& visitor_;
};

// Operations callable by name (delayed calls, signals bound in data).
class OperationList {
public:
    virtual ~OperationList() = default;
    template <class F>
    void operator()(std::string_view name, F&& fn) {
        if (wants(name)) take(std::function<void()>(std::forward<F>(fn)));
    }

protected:
    virtual bool wants(std::string_view name) = 0;
    virtual void take(std::function<void()> fn) = 0;
};

// ---- type descriptions -----------------------------------------------------------------

namespace field_detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
// clang-format off (version 14 breaks a requires expression inside a concept)
template <class T>
concept Record = requires(T& t, FieldList& f) {
    t.fields(f);
}
&&!std::is_base_of_v<Object, T>;
// clang-format on
template <class T>
concept AssetRefType = std::is_base_of_v<AssetRefBase, T>;

Component* findComponentOn(SceneObject& obj, bool (*accepts)(Object*));
const FieldType& primitive(FieldKind kind);
}  // namespace field_detail

// Names for an enum come from an ADL-found `fieldEnumNames(E)` returning a span of EnumName;
// enums without one are read and written as plain ints.
template <class E>
std::span<const EnumName> enumNamesOf() {
    if constexpr (requires(E e) { fieldEnumNames(e); }) return fieldEnumNames(E{});
    else return {};
}

template <class T>
const FieldType& fieldTypeOf() {
    using namespace field_detail;
    if constexpr (std::is_same_v<T, bool>) return primitive(FieldKind::Bool);
    else if constexpr (std::is_same_v<T, int>) return primitive(FieldKind::Int);
    else if constexpr (std::is_same_v<T, float>) return primitive(FieldKind::Float);
    else if constexpr (std::is_same_v<T, std::string>) return primitive(FieldKind::String);
    else if constexpr (std::is_same_v<T, Vec2>) return primitive(FieldKind::Vec2);
    else if constexpr (std::is_same_v<T, Vec3>) return primitive(FieldKind::Vec3);
    else if constexpr (std::is_same_v<T, Vec4>) return primitive(FieldKind::Vec4);
    else if constexpr (std::is_same_v<T, Quat>) return primitive(FieldKind::Quat);
    else if constexpr (std::is_same_v<T, Color>) return primitive(FieldKind::Color);
    else if constexpr (std::is_same_v<T, Signal>) return primitive(FieldKind::Signal);
    else if constexpr (std::is_enum_v<T>) {
        static const FieldType t{
            .kind = FieldKind::Enum,
            .name = "enum",
            .enumNames = enumNamesOf<T>(),
            .enumGet = [](const void* f) { return static_cast<int>(*static_cast<const T*>(f)); },
            .enumSet = [](void* f, int v) { *static_cast<T*>(f) = static_cast<T>(v); },
        };
        return t;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        static const FieldType t{
            .kind = FieldKind::Ref,
            .name = "reference",
            .refGet = [](const void* f) -> Object* { return static_cast<const T*>(f)->get(); },
            .refSet =
                [](void* f, Object* o) {
                    if (!o) {
                        static_cast<T*>(f)->reset();
                        return true;
                    }
                    auto* typed = dynamic_cast<Target*>(o);
                    if (!typed) return false;
                    *static_cast<T*>(f) = T(typed);
                    return true;
                },
            .refToSceneObject = std::is_same_v<Target, SceneObject>,
            .refTarget =
                [] {
                    if constexpr (requires { Target::kTypeName; }) return std::string_view(Target::kTypeName);
                    else if constexpr (std::is_same_v<Target, SceneObject>) return std::string_view("object");
                    else return std::string_view("component");
                }(),
            .refFindOn = [](SceneObject& obj) -> Component* {
                if constexpr (std::is_same_v<Target, SceneObject>) return nullptr;
                else return findComponentOn(obj, [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; });
            },
        };
        return t;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        static const FieldType t{
            .kind = FieldKind::List,
            .name = "list",
            .element = &fieldTypeOf<E>(),
            .listSize = [](const void* f) { return static_cast<const T*>(f)->size(); },
            .listResize = [](void* f, std::size_t n) { static_cast<T*>(f)->resize(n); },
            .listAt = [](void* f, std::size_t i) -> void* { return &(*static_cast<T*>(f))[i]; },
        };
        return t;
    } else if constexpr (AssetRefType<T>) {
        static const FieldType t{.kind = FieldKind::Asset, .name = "asset", .assetType = typeid(typename T::Type)};
        return t;
    } else if constexpr (Record<T>) {
        static const FieldType t{
            .kind = FieldKind::Record,
            .name = "record",
            .recordFields = [](void* f, FieldList& list) { static_cast<T*>(f)->fields(list); },
        };
        return t;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a field");
    }
}

}  // namespace yoink
