#pragma once
// The game's sounds, made by code: no sound files ship with the game. Each clip is deferred: its
// length is known at once, its samples are made the first time something plays it on a real
// device (a muted or headless game never makes them), or ahead on a worker. Making a clip always
// gives the same samples. GameApp adds them as assets before the data loads, so the sound
// manager's data names them.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"

namespace yoink {

// Asset names of the game's clips.
namespace clips {
inline constexpr std::string_view kMusic = "bgm";        // 8 s loop, 120 bpm, C Am F G
inline constexpr std::string_view kClick = "click";      // button click
inline constexpr std::string_view kBoom = "boom";        // explosion
inline constexpr std::string_view kSelect = "select";    // the hand's hum, 1 s loop
inline constexpr std::string_view kRelease = "release";  // the hand's whoosh
}  // namespace clips

// Each call gives a new deferred clip.
std::shared_ptr<AudioClip> synthMusicLoop();
std::shared_ptr<AudioClip> synthClick();
std::shared_ptr<AudioClip> synthBoom();
std::shared_ptr<AudioClip> synthSelectHum();
std::shared_ptr<AudioClip> synthReleaseWhoosh();

// All five, made once per process and shared (clips never change).
const std::vector<std::shared_ptr<AudioClip>>& gameClips();
// Makes each of them an asset (type AudioClip) under its name.
void addGameClips(Assets& assets);
// Makes the samples of all five on a worker, so the first play finds them ready (a play that
// comes sooner waits for its clip).
ClipMaker makeGameClipsAhead();

}  // namespace yoink
