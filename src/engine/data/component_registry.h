#pragma once
// Component types by name, for the data loader. Each module registers its own types in one
// function (registerPhysicsComponents, ...) that the app calls at start-up; nothing registers
// itself behind the linker's back. A name is registered once: a second registration, of the
// same type or another, is a programmer error that stops the program with the name in the log
// (two modules claiming one name would otherwise decide by call order which one data gets).
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace yoink {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add() {
        add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    void add(std::string name, Factory factory) {
        if (factories_.contains(name)) taken("component type", name);
        factories_.emplace(std::move(name), std::move(factory));
    }

    // Null when the type is unknown.
    std::unique_ptr<Component> create(std::string_view name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }
    bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, f] : factories_) out.push_back(n);
        return out;
    }

    // Asset record types (shared, named data such as themes or skins): a struct with
    // `static constexpr std::string_view kAssetType` and `void fields(FieldList&)`, and
    // optionally `void check(const BadField&)`, run once its fields are read, which reports
    // values out of range and puts sound ones in their place.
    struct AssetType {
        std::type_index type;
        std::function<std::shared_ptr<void>()> make;
        void (*fields)(void* record, FieldList& f);
        void (*check)(void* record, const BadField& bad) = nullptr;
    };
    template <class T>
    void addAsset() {
        if (assets_.contains(T::kAssetType)) taken("asset type", T::kAssetType);
        AssetType t{typeid(T), [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
                    [](void* r, FieldList& f) { static_cast<T*>(r)->fields(f); }};
        if constexpr (requires(T & r, const BadField& bad) { r.check(bad); })
            t.check = [](void* r, const BadField& bad) { static_cast<T*>(r)->check(bad); };
        assets_.emplace(std::string(T::kAssetType), std::move(t));
    }
    const AssetType* assetType(std::string_view name) const {
        auto it = assets_.find(name);
        return it == assets_.end() ? nullptr : &it->second;
    }

private:
    [[noreturn]] static void taken(std::string_view what, std::string_view name) {
        log::error(std::string(what) + " '" + std::string(name) + "' is registered twice");
        std::abort();
    }

    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, AssetType, std::less<>> assets_;
};

}  // namespace yoink
