/*
 * Copies the declared fields of one component onto another. copyFields lists the fields of both
 * sides, pairs them by position and hands each pair to copyField, which switches on the kind and
 * calls itself for list elements and record fields. Object references and signal targets pass
 * through remap, so the caller decides which object the copy points at.
 */
#include "engine/core/field_copy.h"

#include <cassert>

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
        // Goes through the type's own accessors, since the enum's C++ type and size aren't known
        // here.
        case FieldKind::Enum: type.enumSet(dst, type.enumGet(src)); break;
        // Copies the name and the shared pointer, so both sides refer to the same asset; AssetRef
        // adds no data of its own to lose.
        case FieldKind::Asset: assign<AssetRefBase>(dst, src); break;
        // Remap is called only with a real target; a null reference stays null.
        case FieldKind::Ref: {
            Object* target = type.refGet(src);
            bool ok = type.refSet(dst, target ? remap(target) : nullptr);
            assert(ok && "a remapped reference changed type");
            (void)ok;
            break;
        }
        case FieldKind::List: {
            std::size_t n = type.listSize(src);
            // Resizing comes first so that every listAt on the destination has an element to write
            // to. An empty source empties the destination.
            type.listResize(dst, n);
            for (std::size_t i = 0; i < n; ++i)
                copyField(type.listAt(dst, i), type.listAt(const_cast<void*>(src), i), *type.element, remap);
            break;
        }
        case FieldKind::Record: {
            auto d = collectRecordFields(dst, type);
            auto s = collectRecordFields(const_cast<void*>(src), type);
            for (std::size_t i = 0; i < d.size() && i < s.size(); ++i)
                copyField(d[i].field, s[i].field, *d[i].type, remap);
            break;
        }
        case FieldKind::Signal: {
            // Listeners bound in data come along (retargeted); run-time listeners do not.
            auto& out = *static_cast<Signal*>(dst);
            const auto& in = *static_cast<const Signal*>(src);
            // The destination's own listeners go first, so the result holds only what came from
            // the source. With one listener bound to a named operation and one without a name,
            // just the first is copied.
            out.clear();
            for (const auto& l : in.listeners()) {
                if (l.operation.empty()) continue;
                Component* t = l.target.get();
                Object* mapped = t ? remap(t) : nullptr;
                // A null target, or one that remap doesn't turn into a component, fails the cast
                // and its listener is dropped.
                if (auto* c = dynamic_cast<Component*>(mapped)) out.bind(*c, l.operation);
            }
            break;
        }
    }
}

// Both components must list the same fields in the same order, as pairing is by position and the
// destination's type drives each copy. With asserts off, surplus fields on the longer side are
// left out.
void copyFields(Component& dst, Component& src, const RemapFn& remap) {
    auto d = collectFields(dst);
    auto s = collectFields(src);
    assert(d.size() == s.size());
    for (std::size_t i = 0; i < d.size() && i < s.size(); ++i) copyField(d[i].field, s[i].field, *d[i].type, remap);
}

}  // namespace yoink
