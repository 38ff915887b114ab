/*
 * Gives the game states their names, for the field system and as plain text; the table must stay
 * in enum order, since stateName uses the value as index.
 */
#include "game/game_state.h"

namespace yoink {

namespace {
constexpr EnumName kStateNames[] = {{"Start", 0}, {"Playing", 1}, {"Continue", 2},
                                    {"Fail", 3},  {"Win", 4},     {"Menu", 5}};
}

std::span<const EnumName> fieldEnumNames(GameState) { return kStateNames; }

const char* stateName(GameState s) {
    int i = static_cast<int>(s);
    // Win is 4 and gives "Win"; a stored 9 gives "?".
    return i >= 0 && i < 6 ? kStateNames[i].name.data() : "?";
}

}  // namespace yoink
