#pragma once
// A fingerprint of the game state: same seed and input, same hash. It covers the run's progress
// and the pose of every live object, bit for bit.
#include <cstdint>
#include <string>

namespace yoink {

class World;

std::uint64_t stateHash(World& world);
std::string stateHashText(std::uint64_t hash);

}  // namespace yoink
