/*
 * Passes haptics and volume on to the platform services and the world's audio system; without a
 * haptics service, nothing plays.
 */
#include "game/platform_bridge.h"

#include "engine/audio/audio_system.h"
#include "platform/services.h"

namespace yoink {

void sendHaptic(HapticKind kind) {
    if (auto* h = platform::services().haptics) h->play(kind);
}

void setGlobalVolume(World& world, float volume) { AudioSystem::of(world).setVolume(volume); }

}  // namespace yoink
