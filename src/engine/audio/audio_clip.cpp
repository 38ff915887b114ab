#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

namespace yoink {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(samples.size()), samples_(std::move(samples)) {
    std::call_once(once_, [] {});
    ready_ = true;
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t count, Synth synth)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(count), synth_(std::move(synth)) {}

const std::vector<float>& AudioClip::samples() const {
    std::call_once(once_, [this] {
        samples_ = synth_ ? synth_() : std::vector<float>();
        synth_ = nullptr;
        // Sources have been timing the clip by its announced length: keep to it.
        if (samples_.size() != count_) {
            log::errorf("[AUDIO] clip '{}' made {} samples, not the {} it announced", name_, samples_.size(), count_);
            samples_.resize(count_, 0.0f);
        }
        ready_ = true;
    });
    return samples_;
}

bool AudioClip::ready() const { return ready_; }

std::jthread makeAhead(std::vector<std::shared_ptr<AudioClip>> clips) {
#ifdef __EMSCRIPTEN__
    (void)clips;
    return {};
#else
    return std::jthread([clips = std::move(clips)](std::stop_token stop) {
        for (const auto& c : clips) {
            if (stop.stop_requested()) return;
            c->samples();
        }
    });
#endif
}

}  // namespace yoink
