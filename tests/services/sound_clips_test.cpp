#include "services/sound_clips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/audio_system.h"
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
        AudioClip (*make)();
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
        const AudioClip clip = c.make();
        EXPECT_EQ(clip.name, c.name);
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_GE(clip.length(), c.minSeconds);
        EXPECT_LE(clip.length(), c.maxSeconds);
        double energy = 0;
        for (float s : clip.samples) {
            ASSERT_TRUE(std::isfinite(s));
            energy += double(s) * s;
        }
        const float peak = peakOf(clip.samples, 0, clip.samples.size());
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 0.95f);  // headroom: nothing clips when two sounds overlap a little
        EXPECT_GT(std::sqrt(energy / double(clip.samples.size())), 0.02);
        // No click at the edges, and none where a loop wraps round.
        EXPECT_LT(std::abs(clip.samples.front()), 0.02f);
        if (c.loops) EXPECT_LT(std::abs(clip.samples.back() - clip.samples.front()), 0.03f);
        else EXPECT_LT(std::abs(clip.samples.back()), 0.02f);
        EXPECT_EQ(c.make().samples, clip.samples);
    }
}

TEST(SoundClips, TheExplosionHitsHardAndDiesAway) {
    const AudioClip boom = synthBoom();
    const std::size_t n = boom.samples.size(), tenth = n / 10;
    EXPECT_GT(peakOf(boom.samples, 0, tenth), 8 * peakOf(boom.samples, n - 3 * tenth, n));
}

TEST(SoundClips, TheGameClipsAreAssetsByName) {
    World world;
    addGameClips(world.assets());
    ASSERT_EQ(gameClips().size(), 5u);
    for (const auto& c : gameClips()) EXPECT_EQ(AudioSystem::of(world).clip(c->name).get(), c.get()) << c->name;
}

}  // namespace
}  // namespace yoink::test
