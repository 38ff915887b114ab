#pragma once
// Component types by name, for the data loader. Each module registers its own types in one
// function (registerPhysicsComponents, ...) that the app calls at start-up; nothing registers
// itself behind the linker's back.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace yoink {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add() {
        add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    void add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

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

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace yoink
