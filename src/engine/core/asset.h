#pragma once
// Named assets (materials, clips, records shared by reference). Subsystems add theirs to the
// world's Assets at start-up; data files refer to them as {"asset": "name"}.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace yoink {

// How a record reports a field whose value it cannot use, after loading: the loader turns
// it into an error naming the file, the record and the field.
using BadField = std::function<void(std::string_view field, const std::string& message)>;

// A text file shipped with the game (the locale table, policy pages).
struct TextAsset {
    std::string text;
};

class AssetRefBase {
public:
    const std::string& name() const { return name_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void setRaw(std::string name, std::shared_ptr<void> ptr) {
        name_ = std::move(name);
        ptr_ = std::move(ptr);
    }
    const std::shared_ptr<void>& raw() const { return ptr_; }

protected:
    std::string name_;
    std::shared_ptr<void> ptr_;
};

template <class T>
class AssetRef : public AssetRefBase {
public:
    using Type = T;
    AssetRef() = default;
    AssetRef(std::string name, std::shared_ptr<T> ptr) { setRaw(std::move(name), std::move(ptr)); }
    T* get() const { return static_cast<T*>(ptr_.get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    std::shared_ptr<T> shared() const { return std::static_pointer_cast<T>(ptr_); }
};

class Assets {
public:
    template <class T>
    void add(const std::string& name, std::shared_ptr<T> asset) {
        table_[{std::type_index(typeid(T)), name}] = std::move(asset);
    }
    void addRaw(std::type_index type, const std::string& name, std::shared_ptr<void> asset) {
        table_[{type, name}] = std::move(asset);
    }
    template <class T>
    AssetRef<T> find(const std::string& name) const {
        auto raw = findRaw(typeid(T), name);
        return raw ? AssetRef<T>(name, std::static_pointer_cast<T>(raw)) : AssetRef<T>();
    }
    std::shared_ptr<void> findRaw(std::type_index type, const std::string& name) const {
        auto it = table_.find({type, name});
        return it == table_.end() ? nullptr : it->second;
    }

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> table_;
};

}  // namespace yoink
