#pragma once
// Clips for the mixer's tests: sources care about a clip's name and length, not its sound, so
// silence will do.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"

namespace yoink::test {

inline constexpr std::string_view kLoopClip = "loop";    // 1 s, played looping
inline constexpr std::string_view kShortClip = "short";  // 0.04 s, over in two frames
inline constexpr std::string_view kLongClip = "long";    // 1.4 s

inline void addTestClips(Assets& assets) {
    for (auto [name, seconds] : {std::pair{kLoopClip, 1.0f}, {kShortClip, 0.04f}, {kLongClip, 1.4f}}) {
        auto clip = std::make_shared<AudioClip>(std::string(name), 44100,
                                                std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.0f));
        assets.add<AudioClip>(clip->name(), clip);
    }
}

}  // namespace yoink::test
