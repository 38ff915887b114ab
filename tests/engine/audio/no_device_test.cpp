// The game without a sound card. The real device is never opened here: SDL is pointed at its
// dummy driver or at a driver that does not exist.
#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "test_clips.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

class NoDeviceTest : public WorldTest {
protected:
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    // Runs a bit of a game: music and a hum keep their state, muted.
    void playOn() {
        addTestClips(world.assets());
        AudioSource& music = world.createObject("Music").addComponent<AudioSource>();
        music.setClip(kLoopClip);
        music.loop = true;
        music.play();
        AudioSystem::of(world).setVolume(0);
        frames(100);
        EXPECT_TRUE(music.isPlaying());
        EXPECT_EQ(music.clip.name(), kLoopClip);
        EXPECT_FALSE(AudioSystem::of(world).audible());
    }
};

TEST_F(NoDeviceTest, TheGameGoesOnMutedWithOneWarning) {
    struct Case {
        const char* driver;  // null: no device asked for
        const char* warning;
    };
    const Case cases[] = {
        {"dummy", "[AUDIO] no audio device (audio driver 'dummy' has no device): the game goes on muted"},
        {"no-such-driver", "[AUDIO] no audio device ("},
        {nullptr, "[AUDIO] audio output off: the game goes on muted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver ? c.driver : "off");
        World game;
        log::Capture lines;
        if (c.driver) setenv("SDL_AUDIODRIVER", c.driver, 1);
        AudioSystem& audio = AudioSystem::install(game, c.driver ? AudioOutput::Device : AudioOutput::None);
        addTestClips(game.assets());
        EXPECT_FALSE(audio.audible());
        AudioSource& hum = game.createObject("Hand").addComponent<AudioSource>();
        hum.setClip(kLoopClip);
        hum.loop = true;
        hum.play();
        for (int i = 0; i < 50; ++i) game.frame(0.02f);
        EXPECT_TRUE(hum.isPlaying());
        AudioSystem::install(game, AudioOutput::Device);  // a second request keeps the first
        EXPECT_EQ(game.subsystem<AudioSystem>(), &audio);
        ASSERT_EQ(lines.lines().size(), 1u);
        EXPECT_EQ(lines.lines()[0].level, log::Level::Warning);
        EXPECT_EQ(lines.lines()[0].text.rfind(c.warning, 0), 0u) << lines.lines()[0].text;
    }
}

TEST_F(NoDeviceTest, AnyoneAskingFirstGetsTheMutedMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSource& s = world.createObject("Music").addComponent<AudioSource>();  // reaches of()
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(&AudioSystem::install(world, AudioOutput::Device).backend()), nullptr);
    EXPECT_EQ(logs.count("[AUDIO]"), 1);
    (void)s;
    playOn();
    EXPECT_EQ(logs.count("[AUDIO]"), 1);
}

}  // namespace
}  // namespace yoink::test
