/*
 * Drives audio sources through the audio system into a null backend, whose list of voices shows
 * what would be heard. SetUp installs the system and adds the test clips; a test then works on a
 * source and compares its own state with the voices. Starting and stopping show in the voices at
 * once, while a changed volume or mute on a playing source is checked after a frame.
 */
#include "engine/audio/audio_source.h"

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/data/loader.h"
#include "test_clips.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

class AudioTest : public WorldTest {
protected:
    NullAudioBackend* mixer = nullptr;
    AudioSystem* audio = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move, which leaves backend empty. The audio system owns the mixer from
        // then on.
        mixer = backend.get();
        audio = &AudioSystem::install(world, std::move(backend));
        addTestClips(world.assets());
    }
    AudioSource& source(std::string_view clip = {}, bool loop = false) {
        auto& s = world.createObject("Speaker").addComponent<AudioSource>();
        if (!clip.empty()) s.setClip(clip);
        s.loop = loop;
        return s;
    }
    // Finds a voice by clip name, so it cannot tell apart two sources playing the same clip. The
    // pointer leads into the mixer's own list, so the tests look it up again after each change.
    const NullAudioBackend::Voice* voiceOf(std::string_view clip) const {
        for (auto& [id, v] : mixer->voices())
            if (v.clip == clip) return &v;
        return nullptr;
    }
    // The clip must exist, since the lookup result is dereferenced unchecked.
    float seconds(std::string_view clip) const { return audio->clip(clip)->length(); }
};

TEST_F(AudioTest, ClipsAreTheWorldsAssetsByName) {
    ASSERT_TRUE(audio->clip(kLoopClip));
    EXPECT_FLOAT_EQ(audio->clip(kLoopClip)->length(), 1);
    EXPECT_FALSE(audio->clip("nope"));
}

TEST_F(AudioTest, ALoopingSourceKeepsPlayingAndAOneShotEndsOnItsOwn) {
    AudioSource& hum = source(kLoopClip, true);
    AudioSource& click = source(kShortClip);
    hum.play();
    click.play();
    ASSERT_TRUE(hum.isPlaying());
    ASSERT_TRUE(click.isPlaying());
    EXPECT_EQ(mixer->voices().size(), 2u);

    world.time().setTimeScale(0);  // sound runs on real time: a paused game still hears it
    // One extra frame makes up for the fraction int() drops and one is spare: a clip of 0.05 s
    // would get int(2.5) + 2 = 4 frames.
    const int framesToEnd = int(seconds(kShortClip) / 0.02f) + 2;
    frames(framesToEnd);
    EXPECT_FALSE(click.isPlaying());
    EXPECT_EQ(voiceOf(kShortClip), nullptr);

    // Five lengths of the 1 s clip, or about 250 frames.
    frames(int(5 * seconds(kLoopClip) / 0.02f));
    EXPECT_TRUE(hum.isPlaying());
    ASSERT_NE(voiceOf(kLoopClip), nullptr);
    EXPECT_TRUE(voiceOf(kLoopClip)->loop);
    // The position wraps at the end of each round instead of adding up to five seconds.
    EXPECT_LT(hum.time(), seconds(kLoopClip));

    hum.stop();
    EXPECT_FALSE(hum.isPlaying());
    EXPECT_TRUE(mixer->voices().empty());
    EXPECT_EQ(hum.clip.name(), kLoopClip);  // stopping keeps the clip
}

TEST_F(AudioTest, VolumeAndMuteReachTheMixerAndGlobalZeroSilencesEverything) {
    struct Case {
        const char* name;
        float global, own;
        bool mute;
        float heard;
    };
    // What is heard is the global volume times the source's own, or 0 when muted: 0.5 x 0.5 gives
    // 0.25. The last row has both values outside 0 to 1 and must end at 0, not at 2 x -1 = -2.
    const Case cases[] = {
        {"full", 1, 1, false, 1},          {"own half", 1, 0.5f, false, 0.5f}, {"both half", 0.5f, 0.5f, false, 0.25f},
        {"muted", 1, 1, true, 0},          {"global off", 0, 1, false, 0},     {"global off, muted", 0, 0.5f, true, 0},
        {"out of range", 2, -1, false, 0},
    };
    AudioSource& music = source(kLoopClip, true);
    music.play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed while playing...
        audio->setVolume(c.global);
        music.volume = c.own;
        music.mute = c.mute;
        // The playing voice takes over the new settings during a frame.
        frame();
        ASSERT_NE(voiceOf(kLoopClip), nullptr);
        EXPECT_FLOAT_EQ(voiceOf(kLoopClip)->volume, c.heard);
        EXPECT_TRUE(music.isPlaying());  // muted or not, it plays on
        // ...and a sound started under the same settings.
        AudioSource& boom = source(kLongClip);
        boom.volume = c.own;
        boom.mute = c.mute;
        boom.play();
        // No frame has run since play(), so the voice must start at the right volume, not be
        // corrected later.
        EXPECT_FLOAT_EQ(voiceOf(kLongClip)->volume, c.heard);
        // Removed at once, so the next case's lookup by clip name cannot find this voice with its
        // old volume.
        world.destroyImmediate(boom.object());
    }
    audio->setVolume(1);
    music.volume = 0.8f;
    music.mute = false;
    frame();
    // The voice was kept through mute and zero volume, so it is heard again without another
    // play().
    EXPECT_FLOAT_EQ(voiceOf(kLoopClip)->volume, 0.8f);
}

TEST_F(AudioTest, ASharedOneShotSourceCutsItsLastSound) {
    // The sound manager's one-shot source: a click during the explosion stops the explosion.
    AudioSource& oneShot = source();
    oneShot.setClip(kLongClip);
    oneShot.play();
    frames(5);
    oneShot.stop();
    oneShot.setClip(kShortClip);
    oneShot.play();
    EXPECT_EQ(mixer->voices().size(), 1u);
    EXPECT_NE(voiceOf(kShortClip), nullptr);
    // The new sound starts from its beginning; the five frames belonged to the one that was cut.
    EXPECT_EQ(oneShot.time(), 0);
    // play() on a playing source restarts it rather than layering a second voice.
    oneShot.play();
    EXPECT_EQ(mixer->voices().size(), 1u);
}

TEST_F(AudioTest, TheSourceFollowsItsObjectAndItsClip) {
    AudioSource& s = source(kLoopClip, true);
    s.play();
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(mixer->voices().empty());

    // Set while the object is inactive, so that the activation below starts the sound without a
    // play().
    s.playOnAwake = true;
    s.object().setActive(true);
    EXPECT_TRUE(s.isPlaying());

    s.setClip(kShortClip);  // a new clip stops the old sound
    frame();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(mixer->voices().empty());

    s.play();
    world.destroy(s.object());
    // Gives the destroy a frame to take effect, after which both the voice and the system's entry
    // for the source must be gone.
    frame();
    EXPECT_TRUE(mixer->voices().empty());
    EXPECT_TRUE(audio->sources().empty());
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrOnADisabledSource) {
    AudioSource& empty = source();
    empty.play();
    EXPECT_FALSE(empty.isPlaying());
    // An unknown name leaves the clip empty and is reported here, before any play().
    empty.setClip("nope");
    EXPECT_FALSE(empty.clip);
    EXPECT_TRUE(logs.has(log::Level::Warning, "[AUDIO] no audio clip named 'nope'"));

    AudioSource& off = source(kShortClip);
    off.setEnabled(false);
    off.play();
    EXPECT_FALSE(off.isPlaying());
    EXPECT_TRUE(logs.has(log::Level::Warning, "[AUDIO] cannot play the disabled audio source on 'Speaker'"));
    EXPECT_TRUE(mixer->voices().empty());
}

TEST_F(AudioTest, ASourceFromDataNamesItsClipAndCanPlayOnAwake) {
    ComponentRegistry registry;
    // The loader finds component types through the registry, so AudioSource must be registered
    // before the text is read.
    registerAudioComponents(registry);
    DataLoader loader(world, registry);
    ASSERT_TRUE(loader.loadTemplateText(R"({"template": "Hand", "root": {"name": "Hand", "components": [
        {"type": "AudioSource", "clip": "loop", "loop": true, "volume": 0.5, "playOnAwake": true}]}})",
                                        "hand.json"))
        << ::testing::PrintToString(loader.errors());
    SceneObject& hand = world.instantiate(*world.findTemplate("Hand"));
    auto* s = hand.getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    // No frame has run since instantiate, so playOnAwake has already taken effect inside it.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    // The same clip object as the system's, not a second copy loaded for this source.
    EXPECT_EQ(s->clip.get(), audio->clip(kLoopClip).get());
    ASSERT_NE(voiceOf(kLoopClip), nullptr);
    EXPECT_FLOAT_EQ(voiceOf(kLoopClip)->volume, 0.5f);
}

}  // namespace
}  // namespace yoink::test
