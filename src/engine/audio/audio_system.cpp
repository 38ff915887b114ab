/*
 * Links audio sources to one backend per world and keeps their play clocks. The install functions
 * keep a system that is already there; otherwise they choose a device or the muted mixer. In the
 * render phase, tick advances each playing source, ends it if its clip changed or ran out, and
 * sends the backend a level only when it differs from the last one sent.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace yoink {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // Sources normally go first (scenes are torn down before services); any left over keep
    // their state but lose their voices.
    for (AudioSource* s : sources_) {
        backend_->stop(s->voice_);
        s->voice_ = 0;
    }
}

AudioSystem& AudioSystem::of(World& world) {
    if (auto* a = world.subsystem<AudioSystem>()) return *a;
    return install(world, AudioOutput::None);
}

AudioSystem& AudioSystem::install(World& world, AudioOutput output) {
    // Checked before the device is opened, so a second install never opens another one.
    if (auto* a = world.subsystem<AudioSystem>()) return *a;
    if (output == AudioOutput::Device) {
        std::string whyNot;
        if (auto device = openSdlAudio(whyNot)) return install(world, std::move(device));
        log::warnf("[AUDIO] no audio device ({}): the game goes on muted", whyNot);
    } else {
        log::warn("[AUDIO] audio output off: the game goes on muted");
    }
    return install(world, std::make_unique<NullAudioBackend>());
}

AudioSystem& AudioSystem::install(World& world, std::unique_ptr<AudioBackend> backend) {
    if (auto* a = world.subsystem<AudioSystem>()) return *a;
    return world.addSubsystem<AudioSystem>(world, std::move(backend));
}

void AudioSystem::setVolume(float volume) {
    // Clamping would let NaN through, so a value that is not finite becomes silence.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    for (AudioSource* s : sources_)
        if (s->voice_) {
            // Recorded as sent, so the next tick does not repeat it.
            s->sentLevel_ = levelOf(*s);
            backend_->setVolume(s->voice_, s->sentLevel_);
        }
}

AssetRef<AudioClip> AudioSystem::clip(std::string_view name) const {
    return world_.assets().find<AudioClip>(std::string(name));
}

void AudioSystem::detach(AudioSource& s) { std::erase(sources_, &s); }

float AudioSystem::levelOf(const AudioSource& s) const {
    if (s.mute) return 0;
    const float v = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    // A source at 0.5 under a global volume of 0.5 plays at 0.25.
    return v * volume_;
}

void AudioSystem::run(Phase phase, World& world) {
    if (phase == Phase::Render) tick(world.time().unscaledDeltaTime());
}

void AudioSystem::tick(float dt) {
    for (AudioSource* s : sources_) {
        if (!s->playing_) continue;
        // Compares the asset itself, not its name, and comes before the length is read from the
        // clip.
        if (s->clip.raw() != s->playingClip_) {  // the clip was changed under it
            s->stop();
            continue;
        }
        const float length = s->clip->length();
        s->position_ += dt;
        if (s->playingLoop_) {
            // A 2 s loop at 1.9 s with a 0.3 s step lands on 0.2 s; a zero length is skipped
            // because fmod would give NaN.
            if (length > 0) s->position_ = std::fmod(s->position_, length);
        } else if (s->position_ >= length) {
            s->stop();
            continue;
        }
        const float level = levelOf(*s);
        if (level != s->sentLevel_) {
            s->sentLevel_ = level;
            backend_->setVolume(s->voice_, level);
        }
    }
}

}  // namespace yoink
