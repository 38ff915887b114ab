#include "services/sound_clips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/oscillator.h"

namespace yoink {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

std::size_t samplesFor(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

float midiToHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Deterministic noise, so every run makes the same clips.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// 0 -> 1 over `attack`, 1 -> 0 over `release` before `length`: every note starts and ends
// silent, so nothing clicks and loops wrap cleanly.
float window(float t, float length, float attack, float release) {
    if (t <= 0 || t >= length) return 0;
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float r = release > 0 ? std::min(1.0f, (length - t) / release) : 1.0f;
    return a * r;
}

void normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// Each clip's length in seconds: known before its samples are made.
constexpr float kMusicBar = 2.0f;  // 120 bpm
constexpr float kMusicSeconds = 4 * kMusicBar;
constexpr float kClickSeconds = 0.04f;
constexpr float kBoomSeconds = 1.4f;
constexpr float kSelectSeconds = 1.0f;
constexpr float kReleaseSeconds = 0.45f;

std::shared_ptr<AudioClip> deferred(std::string_view name, float seconds, std::vector<float> (*synth)()) {
    return std::make_shared<AudioClip>(std::string(name), kRate, samplesFor(seconds), synth);
}

// What a decay with time constant `decay` seconds multiplies each sample by: e^-a for a tiny a,
// from its series.
double decayStep(float decay) {
    const double a = 1.0 / (kRate * static_cast<double>(decay));
    return 1 - a * (1 - a / 2 * (1 - a / 3 * (1 - a / 4)));
}

// Adds one note: `wave` reads the oscillator at the note's pitch. The pitch and the decay are
// stepped per sample, not evaluated: the music loop has hundreds of thousands of note samples.
template <class Wave>
void addNote(std::vector<float>& out, float start, float length, float hz, float gain, float attack, float decay,
             Wave wave) {
    const std::size_t first = samplesFor(start), n = samplesFor(length);
    Oscillator pitch(static_cast<double>(hz) / kRate);
    const double fade = decay > 0 ? decayStep(decay) : 1;
    double level = 1;
    for (std::size_t i = 0; i < n && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = window(t, length, attack, length * 0.3f) * static_cast<float>(level);
        out[first + i] += gain * env * static_cast<float>(wave(pitch));
        pitch.step();
        level *= fade;
    }
}

// sin p + sin 2p / 4 (types, not functions, so that each note's loop has its wave inline).
struct SoftSine {
    double operator()(const Oscillator& o) const { return o.sin() + 0.5 * o.sin() * o.cos(); }
};

// sin p + sin 3p / 9 + sin 5p / 25, from sin p alone.
struct Pluck {
    double operator()(const Oscillator& o) const {
        const double s = o.sin(), s2 = s * s;
        return s + s * (3 - 4 * s2) / 9 + s * (5 - 20 * s2 + 16 * s2 * s2) / 25;
    }
};

std::vector<float> musicLoop() {
    // Four bars at 120 bpm (2 s a bar): a pad, a bass on beats one and three, an eighth-note
    // arpeggio and a quiet off-beat tick.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const float bar = kMusicBar, beat = 0.5f, eighth = 0.25f;
    std::vector<float> out(samplesFor(kMusicSeconds), 0.0f);
    Noise noise;
    for (int b = 0; b < 4; ++b) {
        const float t0 = bar * static_cast<float>(b);
        for (int note : chords[b]) addNote(out, t0, bar, midiToHz(note), 0.10f, 0.25f, 0, SoftSine{});
        for (int k = 0; k < 2; ++k)
            addNote(out, t0 + 2 * beat * static_cast<float>(k), 2 * beat, midiToHz(chords[b][0] - 12), 0.32f, 0.01f,
                    0.35f, Pluck{});
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k)
            addNote(out, t0 + eighth * static_cast<float>(k), eighth, midiToHz(chords[b][pattern[k]] + 12), 0.12f,
                    0.005f, 0.09f, Pluck{});
        for (int k = 0; k < 4; ++k) {
            const std::size_t first = samplesFor(t0 + beat * static_cast<float>(k) + beat / 2);
            for (std::size_t i = 0; i < samplesFor(0.03f); ++i) {
                const float t = static_cast<float>(i) / kRate;
                out[first + i] += 0.03f * window(t, 0.03f, 0.001f, 0.01f) * noise.next();
            }
        }
    }
    normalize(out, 0.7f);
    return out;
}

std::vector<float> click() {
    const float length = kClickSeconds;
    std::vector<float> out(samplesFor(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = window(t, length, 0.0008f, 0.01f) * std::exp(-t / 0.008f);
        out[i] = env * (0.7f * std::sin(kTau * 1700 * t) + 0.3f * std::sin(kTau * 2550 * t));
    }
    normalize(out, 0.6f);
    return out;
}

std::vector<float> boom() {
    // A falling thump under low-passed noise whose filter closes as it fades.
    const float length = kBoomSeconds;
    std::vector<float> out(samplesFor(length));
    Noise noise;
    float low = 0, phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 35 + 65 * std::exp(-t / 0.15f);
        phase += hz / kRate;
        const float cutoff = 180 + 2800 * std::exp(-t / 0.12f);
        const float k = 1 - std::exp(-kTau * cutoff / kRate);
        low += k * (noise.next() - low);
        const float env = window(t, length, 0.003f, 0.2f);
        out[i] = env * (0.9f * std::exp(-t / 0.35f) * std::sin(kTau * phase) + 1.4f * std::exp(-t / 0.25f) * low);
    }
    normalize(out, 0.9f);
    return out;
}

std::vector<float> selectHum() {
    // Whole numbers of cycles of every part in 1 s, so the loop has no seam.
    const float length = kSelectSeconds;
    std::vector<float> out(samplesFor(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float tremolo = 1 + 0.2f * std::sin(kTau * 4 * t);
        out[i] = tremolo *
                 (0.6f * std::sin(kTau * 220 * t) + 0.3f * std::sin(kTau * 330 * t) + 0.1f * std::sin(kTau * 440 * t));
    }
    normalize(out, 0.35f);
    return out;
}

std::vector<float> releaseWhoosh() {
    // Noise through a band-pass whose centre sweeps up then down, swelling and fading.
    const float length = kReleaseSeconds;
    std::vector<float> out(samplesFor(length));
    Noise noise;
    float low = 0, band = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = t / length;
        const float centre = 500 + 2200 * std::sin(3.14159265f * std::pow(x, 0.7f));
        const float f = 2 * std::sin(3.14159265f * centre / kRate);
        const float high = noise.next() - low - 0.7f * band;
        band += f * high;
        low += f * band;
        const float swell = x < 0.3f ? x / 0.3f : (1 - x) / 0.7f;
        out[i] = swell * swell * band;
    }
    normalize(out, 0.6f);
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> synthMusicLoop() { return deferred(clips::kMusic, kMusicSeconds, musicLoop); }
std::shared_ptr<AudioClip> synthClick() { return deferred(clips::kClick, kClickSeconds, click); }
std::shared_ptr<AudioClip> synthBoom() { return deferred(clips::kBoom, kBoomSeconds, boom); }
std::shared_ptr<AudioClip> synthSelectHum() { return deferred(clips::kSelect, kSelectSeconds, selectHum); }
std::shared_ptr<AudioClip> synthReleaseWhoosh() { return deferred(clips::kRelease, kReleaseSeconds, releaseWhoosh); }

const std::vector<std::shared_ptr<AudioClip>>& gameClips() {
    static const std::vector<std::shared_ptr<AudioClip>> all = [] {
        std::vector<std::shared_ptr<AudioClip>> v;
        for (auto make : {synthMusicLoop, synthClick, synthBoom, synthSelectHum, synthReleaseWhoosh})
            v.push_back(make());
        return v;
    }();
    return all;
}

void addGameClips(Assets& assets) {
    for (const auto& c : gameClips()) assets.add<AudioClip>(c->name(), c);
}

ClipMaker makeGameClipsAhead() { return ClipMaker({gameClips().begin(), gameClips().end()}); }

}  // namespace yoink
