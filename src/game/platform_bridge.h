#pragma once
// The two platform effects the game manager asks for directly: haptics and the global volume.
#include "game/game_manager.h"

namespace yoink {

void sendHaptic(HapticKind kind);
void setGlobalVolume(World& world, float volume);

}  // namespace yoink
