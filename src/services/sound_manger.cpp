/*
 * Plays the game's sounds through three sources: music, one-shot effects, and the select hum with
 * its release. The play methods go through start, and the clip left on selectSource serves as
 * state that tells PlayRelease whether a pick came before it.
 */
#include "services/sound_manger.h"

namespace yoink {

void SoundManger::fields(FieldList& f) {
    f("bgmSource", bgmSource);
    f("audio", audio);
    f("selectSource", selectSource);
    f("bgm", bgm);
    f("click", click);
    f("boom", boom);
    f("release", release);
    f("select", select);
}

void SoundManger::operations(OperationList& ops) {
    ops("PlayClick", [this] { PlayClick(); });
    ops("PlayBoom", [this] { PlayBoom(); });
    ops("PlayeBGM", [this] { PlayeBGM(); });
    ops("SelectSoureStop", [this] { SelectSoureStop(); });
    ops("Reset", [this] { Reset(); });
}

void SoundManger::onCreate() {
    // A second instance destroys itself and leaves before it can restart the music.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = Ref<SoundManger>(*this);
    KeepAcrossScenes();
    // A music source on a child is enabled only after this hook; it starts at begin then.
    if (bgmSource && bgmSource->isActiveAndEnabled()) PlayeBGM();
    else musicAtBegin_ = true;
}

void SoundManger::onBegin() {
    if (musicAtBegin_) PlayeBGM();
    musicAtBegin_ = false;
}

// Stops the source before swapping the clip. Click and boom share one source, so each cuts the
// other off.
void SoundManger::start(AudioSource* source, const AssetRef<AudioClip>& clip, bool loop) {
    if (!source) return;
    source->stop();
    source->clip = clip;
    source->loop = loop;
    source->mute = false;
    source->play();
}

void SoundManger::PlayeBGM() { start(bgmSource.get(), bgm, true); }
void SoundManger::PlayClick() { start(audio.get(), click, false); }
void SoundManger::PlayBoom() { start(audio.get(), boom, false); }
void SoundManger::PlaySelect() { start(selectSource.get(), select, true); }

void SoundManger::PlayRelease() {
    AudioSource* s = selectSource.get();
    // Once release has replaced select, or SelectSoureStop has cleared the clip, this check turns
    // further calls away.
    if (!s || !select || s->clip.get() != select.get()) return;
    start(s, release, false);
}

void SoundManger::SelectSoureStop() {
    AudioSource* s = selectSource.get();
    if (!s) return;
    s->stop();
    s->clearClip();
    s->loop = false;
    s->mute = false;
}

// Only lifts the mute; clips and playback are left alone.
void SoundManger::Reset() {
    for (AudioSource* s : {bgmSource.get(), audio.get(), selectSource.get()})
        if (s && s->mute) s->mute = false;
}

}  // namespace yoink
