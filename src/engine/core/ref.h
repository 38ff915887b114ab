#pragma once
// Live references. A Ref tests absent once its target has been removed by the engine, so a
// held enemy destroyed mid-pull is simply gone. Copying a Ref is cheap (one shared count).
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace yoink {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = target->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.get()), life_(other.get() ? other.lifeShared() : nullptr) {}

    // The target, or null when never set or no longer alive.
    T* get() const { return life_ && *life_ ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an absent Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Casts to a related type; absent when the target is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    const std::shared_ptr<bool>& lifeShared() const { return life_; }

    // Two refs are equal when both are absent or both name the same live target.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> life_;
};

}  // namespace yoink
