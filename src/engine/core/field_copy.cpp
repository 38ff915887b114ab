#include "engine/core/field_copy.h"

#include <cassert>
#include <cstddef>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace yoink {

namespace {
// Entries point at the fields and their FieldType and copy neither, so a list is good only while
// both stay where they are.
class Collector final : public FieldVisitor {
public:
    // Room for a typical component's list up front: copies collect two per component.
    Collector() { out.reserve(24); }
    std::vector<FieldEntry> out;
    void visit(std::string_view name, void* field, const FieldType& type) override {
        out.push_back({name, field, &type});
    }
};

template <class T>
void assign(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

// Where the fields of one class (a component class or a record type) lie: their offsets from the
// start of the object, in the order its field list reports them. Copies of templates go through
// these instead of asking both objects for their lists again, for every object of every copy.
struct Slot {
    std::ptrdiff_t offset;
    const FieldType* type;
};
struct Layout {
    bool fixed = false;  // false: the fields do not lie at one place in every object; collect each time
    std::vector<Slot> slots;
};

std::ptrdiff_t offsetIn(const void* field, const void* object) {
    return static_cast<const char*>(field) - static_cast<const char*>(object);
}

// The layout two objects of one class agree on. A field held outside the object (behind a pointer)
// or a list of fields that depends on the object's state shows as a difference between the two,
// and the class is then never cached.
Layout layoutOf(const std::vector<FieldEntry>& d, const void* dst, const std::vector<FieldEntry>& s, const void* src) {
    Layout l;
    if (d.size() != s.size()) return l;
    l.slots.reserve(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        const std::ptrdiff_t at = offsetIn(d[i].field, dst);
        if (at != offsetIn(s[i].field, src) || d[i].type != s[i].type) return Layout{};
        l.slots.push_back({at, d[i].type});
    }
    l.fixed = true;
    return l;
}

// Layouts are found once per thread (a world and its copies live on one thread), so no lock. Keyed
// by the type_info object itself: hashing its name costs more than the copy of a small component,
// and a class with two type_info objects only gets two entries.
thread_local std::unordered_map<const std::type_info*, Layout> componentLayouts;
thread_local std::unordered_map<const FieldType*, Layout> recordLayouts;

void copySlots(const Layout& l, void* dst, const void* src, const RemapFn& remap) {
    for (const Slot& slot : l.slots)
        copyField(static_cast<char*>(dst) + slot.offset, static_cast<const char*>(src) + slot.offset, *slot.type,
                  remap);
}
}  // namespace

std::vector<FieldEntry> collectFields(Component& component) {
    Collector c;
    FieldList list(c);
    component.fields(list);
    return std::move(c.out);
}

std::vector<FieldEntry> collectRecordFields(void* record, const FieldType& type) {
    Collector c;
    FieldList list(c);
    type.recordFields(record, list);
    return std::move(c.out);
}

void copyField(void* dst, const void* src, const FieldType& type, const RemapFn& remap) {
    switch (type.kind) {
        case FieldKind::Bool: assign<bool>(dst, src); break;
        case FieldKind::Int: assign<int>(dst, src); break;
        case FieldKind::Float: assign<float>(dst, src); break;
        case FieldKind::String: assign<std::string>(dst, src); break;
        case FieldKind::Vec2: assign<Vec2>(dst, src); break;
        case FieldKind::Vec3: assign<Vec3>(dst, src); break;
        case FieldKind::Vec4: assign<Vec4>(dst, src); break;
        case FieldKind::Quat: assign<Quat>(dst, src); break;
        case FieldKind::Color: assign<Color>(dst, src); break;
        case FieldKind::Enum: type.enumSet(dst, type.enumGet(src)); break;
        case FieldKind::Asset: assign<AssetRefBase>(dst, src); break;
        case FieldKind::Ref: {
            Object* target = type.refGet(src);
            bool ok = type.refSet(dst, target ? remap(target) : nullptr);
            assert(ok && "a remapped reference changed type");
            (void)ok;
            break;
        }
        case FieldKind::List: {
            std::size_t n = type.listSize(src);
            type.listResize(dst, n);
            for (std::size_t i = 0; i < n; ++i)
                copyField(type.listAt(dst, i), type.listAt(const_cast<void*>(src), i), *type.element, remap);
            break;
        }
        case FieldKind::Record: {
            auto it = recordLayouts.find(&type);
            if (it != recordLayouts.end() && it->second.fixed) {
                copySlots(it->second, dst, src, remap);
                break;
            }
            auto d = collectRecordFields(dst, type);
            auto s = collectRecordFields(const_cast<void*>(src), type);
            if (it == recordLayouts.end()) recordLayouts.emplace(&type, layoutOf(d, dst, s, src));
            for (std::size_t i = 0; i < d.size() && i < s.size(); ++i)
                copyField(d[i].field, s[i].field, *d[i].type, remap);
            break;
        }
        case FieldKind::Signal: {
            // Listeners bound in data come along (retargeted); run-time listeners do not.
            auto& out = *static_cast<Signal*>(dst);
            const auto& in = *static_cast<const Signal*>(src);
            out.clear();
            for (const auto& l : in.listeners()) {
                if (l.operation.empty()) continue;
                Component* t = l.target.get();
                Object* mapped = t ? remap(t) : nullptr;
                if (auto* c = dynamic_cast<Component*>(mapped)) out.bind(*c, l.operation);
            }
            break;
        }
    }
}

void copyFields(Component& dst, Component& src, const RemapFn& remap) {
    assert(typeid(dst) == typeid(src));
    const std::type_info* cls = &typeid(src);
    auto it = componentLayouts.find(cls);
    if (it != componentLayouts.end() && it->second.fixed) {
        copySlots(it->second, &dst, &src, remap);
        return;
    }
    auto d = collectFields(dst);
    auto s = collectFields(src);
    assert(d.size() == s.size());
    if (it == componentLayouts.end()) componentLayouts.emplace(cls, layoutOf(d, &dst, s, &src));
    for (std::size_t i = 0; i < d.size() && i < s.size(); ++i) copyField(d[i].field, s[i].field, *d[i].type, remap);
}

}  // namespace yoink
