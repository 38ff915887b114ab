/*
 * Wraps an SDL audio device that is created late. Once the device exists, calls are forwarded to
 * it; before that, or if opening failed, play returns 0 and the other calls do nothing. The first
 * gesture and the wrapper's creation may come in either order, and whichever comes second calls
 * open.
 */
#include <emscripten.h>

#include "browser_services.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace {

class GestureOpenedAudio final : public yoink::AudioBackend {
public:
    bool audible() const override { return true; }
    yoink::VoiceId play(std::shared_ptr<const yoink::AudioClip> clip, bool loop, float volume) override {
        return device_ ? device_->play(std::move(clip), loop, volume) : 0;
    }
    void stop(yoink::VoiceId voice) override {
        if (device_) device_->stop(voice);
    }
    void setVolume(yoink::VoiceId voice, float volume) override {
        if (device_) device_->setVolume(voice, volume);
    }

    void open() {
        // One attempt only: a later call neither replaces a working device nor retries a failed
        // one.
        if (device_ || failed_) return;
        std::string whyNot;
        device_ = yoink::openSdlAudio(whyNot);
        failed_ = !device_;
        if (failed_) yoink::log::warnf("[AUDIO] no audio device ({}): the game goes on muted", whyNot);
    }

private:
    std::unique_ptr<yoink::AudioBackend> device_;
    bool failed_ = false;
};

// Borrowed from the unique_ptr that gestureOpenedAudio returns, so it must not be deleted here.
GestureOpenedAudio* pageAudio = nullptr;  // the game's, which lives as long as the page
bool gestureSeen = false;                 // a gesture came while the game was still starting

}  // namespace

// The page's first gesture (web/audio_resume.js).
extern "C" EMSCRIPTEN_KEEPALIVE void yoink_open_audio() {
    gestureSeen = true;
    if (pageAudio) pageAudio->open();
}

namespace yoink::web {

std::unique_ptr<AudioBackend> gestureOpenedAudio() {
    auto audio = std::make_unique<GestureOpenedAudio>();
    pageAudio = audio.get();
    if (gestureSeen) audio->open();
    return audio;
}

}  // namespace yoink::web
