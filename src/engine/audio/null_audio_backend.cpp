/*
 * Records what would be playing under ids that only rise, so the map's key order is also the order
 * of starting.
 */
#include "engine/audio/audio_backend.h"

namespace yoink {

VoiceId NullAudioBackend::play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    const VoiceId id = next_++;
    voices_[id] = Voice{clip ? clip->name() : std::string(), loop, volume};
    return id;
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

}  // namespace yoink
