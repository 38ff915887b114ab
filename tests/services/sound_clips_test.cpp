#include "services/sound_clips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace yoink::test {
namespace {

float peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float m = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::abs(s[i]));
    return m;
}

TEST(SoundClips, EveryClipIsAudibleCleanAndRepeatable) {
    struct Case {
        std::string_view name;
        std::shared_ptr<AudioClip> (*make)();
        float minSeconds, maxSeconds;
        bool loops;
    };
    const Case cases[] = {
        {clips::kMusic, synthMusicLoop, 4, 30, true},
        {clips::kClick, synthClick, 0.01f, 0.2f, false},
        {clips::kBoom, synthBoom, 0.5f, 3, false},
        {clips::kSelect, synthSelectHum, 0.5f, 4, true},
        {clips::kRelease, synthReleaseWhoosh, 0.1f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const auto clip = c.make();
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        // The announced length is the made one (a mismatch would be padded or cut and logged).
        const std::size_t announced = clip->size();
        EXPECT_FALSE(clip->ready());
        const std::vector<float>& samples = clip->samples();
        EXPECT_TRUE(clip->ready());
        EXPECT_EQ(samples.size(), announced);
        double energy = 0;
        for (float s : samples) {
            ASSERT_TRUE(std::isfinite(s));
            energy += double(s) * s;
        }
        const float peak = peakOf(samples, 0, samples.size());
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 0.95f);  // headroom: nothing clips when two sounds overlap a little
        EXPECT_GT(std::sqrt(energy / double(samples.size())), 0.02);
        // No click at the edges, and none where a loop wraps round.
        EXPECT_LT(std::abs(samples.front()), 0.02f);
        if (c.loops) EXPECT_LT(std::abs(samples.back() - samples.front()), 0.03f);
        else EXPECT_LT(std::abs(samples.back()), 0.02f);
        EXPECT_EQ(c.make()->samples(), samples);
    }
}

TEST(SoundClips, TheExplosionHitsHardAndDiesAway) {
    const auto boom = synthBoom();
    const std::vector<float>& s = boom->samples();
    const std::size_t n = s.size(), tenth = n / 10;
    EXPECT_GT(peakOf(s, 0, tenth), 8 * peakOf(s, n - 3 * tenth, n));
}

TEST(SoundClips, TheGameClipsAreAssetsByName) {
    World world;
    addGameClips(world.assets());
    ASSERT_EQ(gameClips().size(), 5u);
    for (const auto& c : gameClips()) EXPECT_EQ(AudioSystem::of(world).clip(c->name()).get(), c.get()) << c->name();
}

// A muted game plays its clips by their lengths alone: their samples are never made.
TEST(SoundClips, AMutedGamePlaysThemWithoutMakingThem) {
    World world;
    AudioSystem::install(world, AudioOutput::None);
    const auto boom = synthBoom();
    world.assets().add<AudioClip>(boom->name(), boom);
    auto& source = world.createObject("Speaker").addComponent<AudioSource>();
    source.setClip(boom->name());
    source.play();
    EXPECT_TRUE(source.isPlaying());
    for (int i = 0; i < 100 && source.isPlaying(); ++i) world.frame(0.02f);
    EXPECT_FALSE(source.isPlaying());  // over after its 1.4 s
    EXPECT_FALSE(boom->ready());
}

// Made ahead on a worker, the samples are the ones the first play would have made.
TEST(SoundClips, MadeAheadTheyAreTheSameSamples) {
    std::vector<std::shared_ptr<AudioClip>> ahead{synthBoom(), synthClick()};
    ClipMaker(ahead).join();
    EXPECT_TRUE(ahead[0]->ready());
    EXPECT_EQ(ahead[0]->samples(), synthBoom()->samples());
    EXPECT_EQ(ahead[1]->samples(), synthClick()->samples());
}

}  // namespace
}  // namespace yoink::test
