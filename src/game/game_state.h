#pragma once
#include <span>

#include "engine/core/field_list.h"

namespace yoink {

// The game state, stored as an int.
enum class GameState { Start = 0, Playing = 1, Continue = 2, Fail = 3, Win = 4, Menu = 5 };

std::span<const EnumName> fieldEnumNames(GameState);
const char* stateName(GameState s);

}  // namespace yoink
