#pragma once
// The world's audio: the global volume, the clips and the live audio sources.
//
// Reaching it: AudioSystem::of(world). The host installs it first with the output it wants
// (install(world, AudioOutput::Device) for a player's run); anything that asks before that,
// tests included, gets the muted mixer. The real device is opened only on request, never by
// of(). Without a device (none, SDL's dummy driver, headless) the game goes on muted with
// exactly one warning line, and every source still tracks its clip, playing, looping and
// muted state.
//
// Clips are assets of the world that the game adds (World::assets(), type AudioClip); data files
// name them: {"type": "AudioSource", "clip": "rain", "loop": true}.
//
// Each frame, in the render phase, sources' play clocks advance on unscaled time (sound does
// not slow down with the game), clips that do not loop end when they run out, and volume or
// mute changes reach the mixer.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/asset.h"
#include "engine/core/world.h"

namespace yoink {

class AudioSource;

enum class AudioOutput {
    None,    // the muted mixer
    Device,  // SDL_mixer on the default device, or muted when there is none
};

class AudioSystem final : public Subsystem {
public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The world's audio system; a muted one is installed on first use.
    static AudioSystem& of(World& world);
    // Installs the world's audio system (the existing one is kept and returned if there is
    // one). The backend overload lets tests bring their own mixer.
    static AudioSystem& install(World& world, AudioOutput output);
    static AudioSystem& install(World& world, std::unique_ptr<AudioBackend> backend);

    // The global volume, 0..1, over every source; 0 mutes everything.
    float volume() const { return volume_; }
    void setVolume(float volume);

    // True when sound reaches a device.
    bool audible() const { return backend_->audible(); }
    AudioBackend& backend() { return *backend_; }

    // A clip asset by name; empty when there is none.
    AssetRef<AudioClip> clip(std::string_view name) const;

    // Live sources (created, not yet destroyed), in creation order; for "mute everything
    // while a video plays" and the like.
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void run(Phase phase, World& world) override;

private:
    friend class AudioSource;
    void attach(AudioSource& s) { sources_.push_back(&s); }
    void detach(AudioSource& s);
    // The volume `s` should play at now.
    float levelOf(const AudioSource& s) const;
    void tick(float unscaledDelta);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    float volume_ = 1;
};

}  // namespace yoink
