// SDL and SDL_mixer stay in this file.
#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace yoink {

namespace {

// A voice id keeps its channel in the low 8 bits, so this may not exceed 256.
constexpr int kChannels = 24;

// A browser holds the sound back until the user's first gesture. What plays before then is
// dropped, muted as with no device, instead of being heard all at once when the sound comes on.
bool deviceRunning() {
#ifdef __EMSCRIPTEN__
    // A page without an audio context yet counts as not running.
    return EM_ASM_INT({
               var c = Module.SDL2 && Module.SDL2.audioContext;
               return c && c.state == 'running' ? 1 : 0;
           }) != 0;
#else
    return true;
#endif
}

class SdlMixerBackend final : public AudioBackend {
public:
    // Needs the mixer already open: the query reads the format that chunks must be converted to.
    SdlMixerBackend() {
        Mix_AllocateChannels(kChannels);
        Mix_QuerySpec(&freq_, &format_, &outChannels_);
        tokens_.assign(kChannels, 0);
    }
    ~SdlMixerBackend() override {
        // Playing channels read the chunk buffers, so they are halted before any buffer is freed.
        Mix_HaltChannel(-1);
        for (auto& [clip, c] : chunks_) {
            Mix_FreeChunk(c.chunk);
            // A chunk made by Mix_QuickLoad_RAW does not own its samples, so Mix_FreeChunk leaves
            // the buffer to be freed here.
            SDL_free(c.buffer);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool audible() const override { return true; }

    VoiceId play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) override {
        // Returning before chunkFor also means a deferred clip is not synthesised for a sound
        // nobody can hear.
        if (!deviceRunning()) return 0;
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return 0;
        // Pick the channel first so the volume is right from the first sample.
        int channel = -1;
        for (int c = 0; c < kChannels && channel < 0; ++c)
            if (!Mix_Playing(c)) channel = c;
        if (channel < 0) return 0;
        Mix_Volume(channel, toMixer(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
        // The serial sits above the channel byte: serial 5 on channel 3 gives 5 * 256 + 3 = 1283.
        // The serial starts at 1, so an id is never 0, and reusing a channel gives a new id that
        // makes the old one stale.
        const VoiceId id = (++serial_ << 8) | static_cast<VoiceId>(channel);
        tokens_[static_cast<std::size_t>(channel)] = id;
        return id;
    }

    void stop(VoiceId voice) override {
        if (int c = owned(voice); c >= 0) {
            Mix_HaltChannel(c);
            // Clearing the token makes a second stop of the same voice do nothing.
            tokens_[static_cast<std::size_t>(c)] = 0;
        }
    }

    void setVolume(VoiceId voice, float volume) override {
        if (int c = owned(voice); c >= 0) Mix_Volume(c, toMixer(volume));
    }

private:
    struct Converted {
        Mix_Chunk* chunk = nullptr;
        Uint8* buffer = nullptr;
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive
    };

    // Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64.
    static int toMixer(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    // The channel a voice still owns, or -1 once another voice has taken it over.
    int owned(VoiceId voice) const {
        // Idle channels hold token 0, so without this check voice 0 would seem to own channel 0.
        if (voice == 0) return -1;
        const int c = static_cast<int>(voice & 0xff);
        return c < kChannels && tokens_[static_cast<std::size_t>(c)] == voice ? c : -1;
    }

    // Converts a clip to the device's format once and caches the result for the backend's
    // lifetime. Null means the clip is missing, empty or could not be converted; failures are not
    // cached, so the next play tries again.
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip) {
        if (!clip || clip->size() == 0) return nullptr;
        if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
        const std::vector<float>& samples = clip->samples();  // a deferred clip is made here, once
        std::vector<Sint16> pcm(samples.size());
        // Clamped first, because a sample beyond 1 would not fit in 16 bits; 0.5 becomes 16384.
        std::transform(samples.begin(), samples.end(), pcm.begin(),
                       [](float s) { return static_cast<Sint16>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)); });
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate(), format_, static_cast<Uint8>(outChannels_),
                              freq_) < 0)
            return nullptr;
        cvt.len = static_cast<int>(pcm.size() * sizeof(Sint16));
        // SDL converts in place, so the buffer is len_mult times the input to leave room for
        // growth. Going from mono at 22050 Hz to stereo at 44100 Hz, for instance, makes the data
        // about four times as long.
        cvt.buf =
            static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult)));
        if (!cvt.buf) return nullptr;
        std::memcpy(cvt.buf, pcm.data(), static_cast<std::size_t>(cvt.len));
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            SDL_free(cvt.buf);
            return nullptr;
        }
        // len_cvt is the size after a conversion; when none was needed the input length stands.
        // The chunk points into cvt.buf, which must therefore outlive it.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
        if (!chunk) {
            SDL_free(cvt.buf);
            return nullptr;
        }
        // From here the cache owns both chunk and buffer. Holding the clip also stops its address
        // from being reused by another clip, which would then find the wrong sound.
        chunks_[clip.get()] = Converted{chunk, cvt.buf, clip};
        return chunk;
    }

    int freq_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int outChannels_ = 2;
    std::vector<VoiceId> tokens_;
    VoiceId serial_ = 0;
    std::unordered_map<const AudioClip*, Converted> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> openSdlAudio(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // The message is copied before any further SDL call can replace it.
        whyNot = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
        whyNot = std::string("audio driver '") + (driver ? driver : "none") + "' has no device";
        // Each failure after the subsystem has started gives it back; on success that duty passes
        // to the backend's destructor.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        whyNot = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlMixerBackend>();
}

}  // namespace yoink
