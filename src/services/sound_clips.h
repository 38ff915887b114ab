#pragma once
// The game's sounds, made by code at start-up: no sound files ship with the game. Each call
// computes its clip afresh and always gives the same samples. GameApp adds them as assets before
// the data loads, so the sound manager's data names them.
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

AudioClip synthMusicLoop();
AudioClip synthClick();
AudioClip synthBoom();
AudioClip synthSelectHum();
AudioClip synthReleaseWhoosh();

// All five, made once per process and shared (clips never change).
const std::vector<std::shared_ptr<AudioClip>>& gameClips();
// Makes each of them an asset (type AudioClip) under its name.
void addGameClips(Assets& assets);

}  // namespace yoink
