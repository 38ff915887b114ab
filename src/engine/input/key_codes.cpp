/*
 * Builds the sorted table of accepted key codes and answers lookups in it.
 */
#include "engine/input/key_codes.h"

#include <algorithm>
#include <vector>

namespace yoink::key {

namespace {
std::vector<int> buildTable() {
    std::vector<int> t{Backspace, Tab, 12, Return, Pause, Escape};
    for (int c = 32; c <= 64; ++c) t.push_back(c);
    for (int c = 91; c <= 122; ++c) t.push_back(c);
    t.push_back(Delete);
    for (int c = 256; c <= 296; ++c) t.push_back(c);  // keypad, arrows, navigation, F1..F15
    for (int c = 300; c <= 319; ++c) t.push_back(c);  // locks, modifiers, system keys
    for (int c = Mouse0; c <= Mouse6; ++c) t.push_back(c);
    for (int c = JoystickButton0; c < JoystickButton0 + 20; ++c) t.push_back(c);
    // Sorted order is what isKnown's binary search relies on, and it makes all() ascending.
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    return t;
}
}  // namespace

std::span<const int> all() {
    // Built on the first call and kept until the program ends, so the returned span does not
    // dangle.
    static const std::vector<int> table = buildTable();
    return table;
}

bool isKnown(int code) {
    auto t = all();
    return std::binary_search(t.begin(), t.end(), code);
}

}  // namespace yoink::key
