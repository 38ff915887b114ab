/*
 * Holds a sound's samples, given or synthesised on first request, and makes deferred ones ahead of
 * time on a worker thread. Both the worker and any reader go through samples(), whose once-flag
 * lets one caller compute while others wait. ClipMaker owns the worker and joins it before its
 * state is freed.
 */
#include "engine/audio/audio_clip.h"

#include <thread>

#include "engine/core/log.h"

namespace yoink {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(samples.size()), samples_(std::move(samples)) {
    // Uses up the once-flag, since samples() would otherwise replace the given samples with an
    // empty synth's result.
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
        // Set last, so a true ready() means the samples are in place.
        ready_ = true;
    });
    return samples_;
}

bool AudioClip::ready() const { return ready_; }

struct ClipMaker::State {
    std::atomic<bool> stop = false;
    std::thread worker;
};

ClipMaker::ClipMaker(std::vector<std::shared_ptr<AudioClip>> clips) {
#ifdef __EMSCRIPTEN__
    (void)clips;
#else
    // On the heap, so the worker's pointer to it survives a move of the ClipMaker.
    state_ = std::make_unique<State>();
    state_->worker = std::thread([state = state_.get(), clips = std::move(clips)] {
        for (const auto& c : clips) {
            if (state->stop) return;
            c->samples();
        }
    });
#endif
}

ClipMaker::ClipMaker() = default;
ClipMaker::ClipMaker(ClipMaker&&) noexcept = default;

ClipMaker& ClipMaker::operator=(ClipMaker&& other) noexcept {
    if (this != &other) {
        ClipMaker old(std::move(*this));  // stops and joins the worker this held, on leaving
        state_ = std::move(other.state_);
    }
    return *this;
}

ClipMaker::~ClipMaker() {
    if (!state_) return;
    state_->stop = true;
    join();
}

void ClipMaker::join() {
    if (state_ && state_->worker.joinable()) state_->worker.join();
}

}  // namespace yoink
