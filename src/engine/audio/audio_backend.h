#pragma once
// Where the audio system's voices go: SDL_mixer on a real device, or the muted mixer, which
// only records what would be playing (headless runs, tests, no device).
//
// Only the audio system calls a backend, once per change, on the main thread. A voice plays
// until stopped; for a clip that does not loop the audio system stops it when it has run out.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace yoink {

using VoiceId = std::uint64_t;  // 0: no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // True when sound reaches a device.
    virtual bool audible() const = 0;
    // Starts `clip` at `volume` (0..1); 0 when no voice is free.
    virtual VoiceId play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) = 0;
    // Stopping a voice that has ended or was never started is harmless.
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
};

// The muted mixer. Its record of playing voices is what tests read.
class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 0;
    };

    bool audible() const override { return false; }
    VoiceId play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
    void stop(VoiceId voice) override { voices_.erase(voice); }
    void setVolume(VoiceId voice, float volume) override;

    // Voices started and not yet stopped, oldest first.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

// Opens the default device through SDL_mixer. Null, with the reason in `whyNot`, when there
// is no usable device; SDL's "dummy" and "disk" drivers count as none.
std::unique_ptr<AudioBackend> openSdlAudio(std::string& whyNot);

}  // namespace yoink
