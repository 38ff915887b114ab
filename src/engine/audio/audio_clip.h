#pragma once
// A sound: mono samples in -1..1. Clips are assets (World::assets(), type AudioClip), shared and
// never changed once made; sources refer to them by name.
//
// A clip made by code can be deferred: its length is known at once, its samples are computed the
// first time they are asked for (a muted game never asks: sources only need the length). Asking
// is safe from any thread; the first asker computes, the others wait for it.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace yoink {

class AudioClip {
public:
    using Synth = std::function<std::vector<float>()>;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // `synth` must give exactly `count` samples.
    AudioClip(std::string name, int sampleRate, std::size_t count, Synth synth);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t size() const { return count_; }
    float length() const { return sampleRate_ > 0 ? static_cast<float>(count_) / static_cast<float>(sampleRate_) : 0; }

    // The samples, computed on the first call for a deferred clip.
    const std::vector<float>& samples() const;
    // True once the samples exist (always for a clip made with them).
    bool ready() const;

private:
    std::string name_;
    int sampleRate_;
    std::size_t count_;
    mutable std::once_flag once_;
    mutable Synth synth_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> ready_ = false;
};

// Makes the samples of clips on a worker, one after another. Going, it stops the worker between
// two clips and joins it. The web page has no threads: there it does nothing and each clip is made
// when first played.
class ClipMaker {
public:
    ClipMaker();
    explicit ClipMaker(std::vector<std::shared_ptr<AudioClip>> clips);
    ClipMaker(ClipMaker&&) noexcept;
    ClipMaker& operator=(ClipMaker&& other) noexcept;
    ~ClipMaker();

    bool active() const { return state_ != nullptr; }
    // Waits until every clip is made.
    void join();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace yoink
