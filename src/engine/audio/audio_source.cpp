/*
 * Starts and stops a scene object's clip through the world's audio system, which owns the backend.
 * play() records the clip, loop flag and level it started with, and the system's tick compares the
 * public fields with those records each frame. A source attaches when created and detaches when
 * destroyed, so the system's list keeps no pointer to a destroyed source.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/component_registry.h"

namespace yoink {

void AudioSource::fields(FieldList& f) {
    f("clip", clip);
    f("volume", volume);
    f("loop", loop);
    f("mute", mute);
    f("playOnAwake", playOnAwake);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warnf("[AUDIO] cannot play the disabled audio source on '{}'", object().name());
        return;
    }
    AudioSystem& audio = AudioSystem::of(world());
    // Comes before the clip test, so playing with no clip still ends the old sound.
    stop();
    if (!clip) return;
    playing_ = true;
    playingLoop_ = loop;
    playingClip_ = clip.raw();
    position_ = 0;
    sentLevel_ = audio.levelOf(*this);
    voice_ = audio.backend().play(clip.shared(), loop, sentLevel_);
}

void AudioSource::stop() {
    // Looked up without of(), which would install an audio system in a world that has none.
    if (voice_)
        if (auto* audio = world().subsystem<AudioSystem>()) audio->backend().stop(voice_);
    voice_ = 0;
    playing_ = false;
    position_ = 0;
    playingClip_.reset();
}

void AudioSource::setClip(std::string_view name) {
    // Clips are the world's assets: a template, which has no world, finds none.
    if (World* w = object().world()) clip = AudioSystem::of(*w).clip(name);
    if (!clip) {
        clip = {};
        log::warnf("[AUDIO] no audio clip named '{}'", name);
    }
}

void AudioSource::onCreate() { AudioSystem::of(world()).attach(*this); }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    stop();
    if (auto* audio = world().subsystem<AudioSystem>()) audio->detach(*this);
}

void registerAudioComponents(ComponentRegistry& registry) { registry.add<AudioSource>(); }

}  // namespace yoink
