/*
 * Converts single fields between JSON and memory, choosing by the FieldKind that describes an
 * untyped field pointer. readField checks the JSON, then writes the field or reports through
 * ctx.error; lists and records recurse, with readFields matching JSON keys to field names. Object
 * references and signals are not set here: they are queued in ctx.refs, and the loader sets them
 * once their targets exist. writeField goes the other way and yields forms that are mostly the
 * ones readField takes.
 */
#include "engine/data/field_json.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/asset.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/core/world.h"

namespace yoink::data {

namespace {

// Shortens a value for the error line: a text of 61 characters keeps its first 57 plus three dots,
// 60 in total.
std::string describe(const Json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// A number a float holds: 1e308 would be infinity, and an infinite position poisons physics
// and the log every frame after.
bool isFloat(const Json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// Reads min to max numbers into out, which needs room for max. A bad element stops it after
// earlier ones were written, so callers pass a local array and copy it to the field on success.
bool readFloats(const Json& v, float* out, std::size_t min, std::size_t max) {
    if (!v.is_array() || v.size() < min || v.size() > max) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!isFloat(v[i])) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// Writes c on success and leaves it alone otherwise. "#ff8000" gives red 1, green 128/255 = 0.502,
// blue 0, and alpha 1 because none is given.
bool readColor(const Json& v, Color& c) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        unsigned r = 0, g = 0, b = 0, a = 255;
        if (std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
        // In "#rrggbbaa" the alpha digits start at index 7, after the # and six colour digits.
        if (s.size() == 9 && std::sscanf(s.c_str() + 7, "%2x", &a) != 1) return false;
        c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    // Alpha is preset to 1, and a list of three numbers leaves it so.
    float f[4] = {1, 1, 1, 1};
    if (!readFloats(v, f, 3, 4)) return false;
    c = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace

// field must point at the C++ type that type.kind stands for, since the casts below are unchecked.
// path serves error messages alone.
void readField(const Json& v, void* field, const FieldType& type, const std::string& path, ReadContext& ctx) {
    auto bad = [&](const std::string& want) {
        ctx.error(ctx.objectPath, path, "expected " + want + ", got " + describe(v));
    };
    switch (type.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return bad("true or false");
            *static_cast<bool*>(field) = v.get<bool>();
            return;
        case FieldKind::Int:
            if (!v.is_number_integer()) return bad("an integer");
            // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed
            // 64-bit number would be -1 and pass the range test. Negative numbers take the signed
            // branch.
            if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t{INT_MAX}
                                       : v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX)
                return bad("an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
            *static_cast<int*>(field) = v.get<int>();
            return;
        case FieldKind::Float:
            if (!v.is_number()) return bad("a number");
            if (!isFloat(v)) return bad("a number a float can hold");
            *static_cast<float*>(field) = v.get<float>();
            return;
        case FieldKind::String:
            if (!v.is_string()) return bad("a string");
            *static_cast<std::string*>(field) = v.get<std::string>();
            return;
        case FieldKind::Vec2: {
            float f[2];
            if (!readFloats(v, f, 2, 2)) return bad("[x, y]");
            *static_cast<Vec2*>(field) = {f[0], f[1]};
            return;
        }
        case FieldKind::Vec3: {
            float f[3];
            if (!readFloats(v, f, 3, 3)) return bad("[x, y, z]");
            *static_cast<Vec3*>(field) = {f[0], f[1], f[2]};
            return;
        }
        case FieldKind::Vec4: {
            float f[4];
            if (!readFloats(v, f, 4, 4)) return bad("[x, y, z, w]");
            *static_cast<Vec4*>(field) = {f[0], f[1], f[2], f[3]};
            return;
        }
        case FieldKind::Quat: {
            // Three numbers are Euler degrees; four are a quaternion x, y, z, w.
            float f[4];
            if (!readFloats(v, f, 3, 4)) return bad("Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
            // The file order is x, y, z, w but the constructor takes w first, so [0, 0, 0, 1]
            // becomes Quat(1, 0, 0, 0), no rotation. A length near zero gives no direction to
            // normalize and is refused; [0, 0, 0, 2] is accepted and scaled to length 1.
            Quat q = v.size() == 3 ? eulerToQuat({f[0], f[1], f[2]}) : Quat(f[3], f[0], f[1], f[2]);
            if (glm::length(q) < 1e-6f) return bad("a non-zero quaternion");
            *static_cast<Quat*>(field) = glm::normalize(q);
            return;
        }
        case FieldKind::Color:
            if (!readColor(v, *static_cast<Color*>(field))) return bad("[r, g, b(, a)] or \"#rrggbb(aa)\"");
            return;
        case FieldKind::Enum: {
            if (v.is_number_integer()) {
                type.enumSet(field, v.get<int>());
                return;
            }
            // A string that matches no name falls through to the error below, which lists the
            // names it could have been.
            if (v.is_string()) {
                for (const EnumName& n : type.enumNames)
                    if (n.name == v.get<std::string>()) {
                        type.enumSet(field, n.value);
                        return;
                    }
            }
            std::string names;
            for (const EnumName& n : type.enumNames) names += (names.empty() ? "" : ", ") + std::string(n.name);
            return bad(names.empty() ? "an integer" : "one of " + names);
        }
        case FieldKind::Asset: {
            std::string name;
            if (v.is_string()) name = v.get<std::string>();
            else if (v.is_object() && v.contains("asset") && v["asset"].is_string())
                name = v["asset"].get<std::string>();
            else if (v.is_null()) {
                // Null clears the reference, and is how writeField shows an empty one.
                static_cast<AssetRefBase*>(field)->setRaw({}, nullptr);
                return;
            } else return bad("an asset name");
            // The asset must be registered by now, though its own fields may still be unread. An
            // unknown name leaves the old reference in place.
            auto raw = ctx.world.assets().findRaw(type.assetType, name);
            if (!raw) {
                ctx.error(ctx.objectPath, path, "no asset named '" + name + "'");
                return;
            }
            static_cast<AssetRefBase*>(field)->setRaw(name, raw);
            return;
        }
        case FieldKind::Ref:
        case FieldKind::Signal:
            // A null reference is cleared right away because there is no target to wait for.
            if (type.kind == FieldKind::Ref && v.is_null()) {
                type.refSet(field, nullptr);
                return;
            }
            // The entry keeps the addresses of the field and its type. Both must stay valid until
            // the loader's resolve has run, so the owning object must not be freed, nor a list
            // around the field resized, before then.
            ctx.refs->push_back({field, &type, v, ctx.objectPath, path});
            return;
        case FieldKind::List: {
            if (!v.is_array()) return bad("a list");
            // The list takes its new size before its elements are read. A bad element is reported
            // under its index, as in "points[2]", and the others are still read.
            type.listResize(field, v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                readField(v[i], type.listAt(field, i), *type.element, path + "[" + std::to_string(i) + "]", ctx);
            return;
        }
        case FieldKind::Record: {
            if (!v.is_object()) return bad("an object");
            readFields(v, collectRecordFields(field, type), ctx, path + ".");
            return;
        }
    }
}

// An unknown key or a bad value is reported and the remaining keys are still read. prefix goes
// before the key in messages, so "transform." and "position" show as "transform.position". Fields
// without a key in the JSON keep their value.
void readFields(const Json& object, const std::vector<FieldEntry>& fields, ReadContext& ctx, const std::string& prefix,
                std::initializer_list<std::string_view> skip) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        auto f = std::find_if(fields.begin(), fields.end(), [&](const FieldEntry& e) { return e.name == key; });
        if (f == fields.end()) {
            ctx.error(ctx.objectPath, prefix + key, "no such field");
            continue;
        }
        readField(it.value(), f->field, *f->type, prefix + key, ctx);
    }
}

Json writeField(const void* field, const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(field);
        case FieldKind::Int: return *static_cast<const int*>(field);
        case FieldKind::Float: return *static_cast<const float*>(field);
        case FieldKind::String: return *static_cast<const std::string*>(field);
        case FieldKind::Vec2: {
            auto v = *static_cast<const Vec2*>(field);
            return Json::array({v.x, v.y});
        }
        case FieldKind::Vec3: {
            auto v = *static_cast<const Vec3*>(field);
            return Json::array({v.x, v.y, v.z});
        }
        case FieldKind::Vec4: {
            auto v = *static_cast<const Vec4*>(field);
            return Json::array({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quat: {
            auto q = *static_cast<const Quat*>(field);
            // Written as x, y, z, w, the order in which readField takes four numbers.
            return Json::array({q.x, q.y, q.z, q.w});
        }
        case FieldKind::Color: {
            auto c = *static_cast<const Color*>(field);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Enum: {
            int value = type.enumGet(field);
            for (const EnumName& n : type.enumNames)
                if (n.value == value) return std::string(n.name);
            // A value without a name is written as its number, which readField accepts as well.
            return value;
        }
        case FieldKind::Asset: {
            auto& a = *static_cast<const AssetRefBase*>(field);
            return a.name().empty() ? Json(nullptr) : Json(a.name());
        }
        case FieldKind::Ref: {
            Object* o = type.refGet(field);
            if (!o) return nullptr;
            auto* so = dynamic_cast<SceneObject*>(o);
            // A reference points at either a SceneObject or a Component, so what fails the cast is
            // a component, shown by the name of the object it sits on.
            if (!so) so = &static_cast<Component*>(o)->object();
            return Json{{"object", so->name()}};
        }
        case FieldKind::Signal: {
            Json out = Json::array();
            // Listeners without an operation name or a target are left out, as there is nothing to
            // write for them.
            for (const auto& l : static_cast<const Signal*>(field)->listeners())
                if (!l.operation.empty() && l.target)
                    out.push_back({{"object", l.target->object().name()}, {"op", l.operation}});
            return out;
        }
        case FieldKind::List: {
            Json out = Json::array();
            // listAt takes a non-const pointer; the elements are only read here.
            void* f = const_cast<void*>(field);
            for (std::size_t i = 0; i < type.listSize(field); ++i)
                out.push_back(writeField(type.listAt(f, i), *type.element));
            return out;
        }
        case FieldKind::Record: {
            Json out = Json::object();
            for (auto& e : collectRecordFields(const_cast<void*>(field), type))
                out[std::string(e.name)] = writeField(e.field, *e.type);
            return out;
        }
    }
    // Reached when kind is none of the listed values; the result is then JSON null.
    return nullptr;
}

}  // namespace yoink::data
