/*
 * Folds the game's state into one 64-bit number, byte by byte. The manager's values go in first if
 * there is one, then the frame count, then every root object with its children, depth first. Order
 * counts, so the same objects in another child order give another hash.
 */
#include "devtools/state_hash.h"

#include <cstring>
#include <fmt/format.h>

#include "engine/core/world.h"
#include "game/game_manager.h"

namespace yoink {

namespace {
// FNV-1a over raw bytes.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        // Hashes the object's memory as it is, so T should have no padding bytes and no pointers.
        bytes(&v, sizeof v);
    }
    // Strings need this overload so that their characters are hashed and not the string object.
    void add(const std::string& s) { bytes(s.data(), s.size()); }
};

void walk(const SceneObject& o, Hasher& h) {
    h.add(o.name());
    h.add(o.activeSelf());
    const Transform& t = o.transform();
    Vec3 p = t.localPosition();
    Quat q = t.localRotation();
    h.add(p);
    h.add(q);
    for (auto& c : o.children()) walk(*c, h);
}
}  // namespace

std::uint64_t stateHash(World& world) {
    Hasher h;
    if (GameManager* gm = GameManager::Instance()) {
        h.add(gm->levelIndex());
        h.add(gm->coins());
        h.add(static_cast<int>(gm->currentState()));
    }
    h.add(world.time().frameCount());
    for (SceneObject* r : world.roots()) walk(*r, h);
    return h.h;
}

// Padded with zeros to 16 digits, so all hashes have the same length.
std::string stateHashText(std::uint64_t hash) { return fmt::format("{:016x}", hash); }

}  // namespace yoink
