#pragma once
// The game's sounds: background music, a click for every button, the explosion, and the
// hand's looping select hum that turns into a release sound. One instance for the run.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/singleton_component.h"

namespace yoink {

class SoundManger : public SingletonComponent<SoundManger> {
    YOINK_COMPONENT(SoundManger)
public:
    Ref<AudioSource> bgmSource, audio, selectSource;
    AssetRef<AudioClip> bgm, click, boom, release, select;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void PlayeBGM();
    void PlayClick();
    void PlayBoom();
    void PlaySelect();
    // Only after a running select clip: of repeated calls, the first after a pick is heard.
    void PlayRelease();
    void SelectSoureStop();
    void Reset();

protected:
    void onCreate() override;
    void onBegin() override;

private:
    static void start(AudioSource* source, const AssetRef<AudioClip>& clip, bool loop);
    bool musicAtBegin_ = false;
};

}  // namespace yoink
