#pragma once
// A sound player on a scene object: a clip, volume, loop and mute, played and stopped by the
// game. Its state is tracked by the engine whether or not a device is open, so tests read
// the same clip / isPlaying / loop / mute a player would hear.
//
// The fields may be set at any time. clip, loop and volume are taken up by play(); volume
// and mute also reach a playing sound within the frame; a new clip stops the old sound.
// A source stops when it is disabled or its object deactivated, and plays on enable when
// playOnAwake is set.
#include <memory>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"

namespace yoink {

class ComponentRegistry;

class AudioSource final : public Component {
    YOINK_COMPONENT(AudioSource)
public:
    AssetRef<AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void fields(FieldList& f) override;

    // Plays the clip from its start (restarting it if it plays). Without a clip: nothing.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip (wrapped for a loop).
    float time() const { return position_; }

    // Sets the clip by the name of one of its world's clips; an unknown name (or an object with no
    // world: a template) logs a warning and clears it.
    void setClip(std::string_view name);
    void clearClip() { clip = {}; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    VoiceId voice_ = 0;
    bool playing_ = false;
    bool playingLoop_ = false;
    float position_ = 0;
    float sentLevel_ = -1;
    std::shared_ptr<void> playingClip_;
};

// Adds AudioSource to the loader's component types.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace yoink
