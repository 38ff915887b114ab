#pragma once
// A set of nonzero 64-bit keys, open addressing: the contact pairs of one step. Clearing keeps
// the table, so a steady number of pairs costs no allocation from step to step.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace yoink::physics_detail {

class KeySet {
public:
    // Room for `n` keys without growing.
    void reserve(std::size_t n) {
        if (n * 2 > slots_.size()) rehash(n * 2);
    }
    void clear() {
        if (size_ == 0) return;
        std::fill(slots_.begin(), slots_.end(), 0);
        size_ = 0;
    }
    // False if `key` was there already.
    bool insert(std::uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) rehash((size_ + 1) * 2);
        std::uint64_t& slot = find(key);
        if (slot == key) return false;
        slot = key;
        ++size_;
        return true;
    }
    bool contains(std::uint64_t key) const { return size_ > 0 && const_cast<KeySet*>(this)->find(key) == key; }
    std::size_t size() const { return size_; }

private:
    // The key's slot, or the empty one where it would go.
    std::uint64_t& find(std::uint64_t key) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (slots_[i] != 0 && slots_[i] != key) i = (i + 1) & mask;
        return slots_[i];
    }
    void rehash(std::size_t atLeast) {
        std::size_t n = 16;
        while (n < atLeast) n *= 2;
        std::vector<std::uint64_t> old(n, 0);
        old.swap(slots_);
        size_ = 0;
        for (std::uint64_t k : old)
            if (k != 0) {
                find(k) = k;
                ++size_;
            }
    }

    std::vector<std::uint64_t> slots_;
    std::size_t size_ = 0;
};

}  // namespace yoink::physics_detail
