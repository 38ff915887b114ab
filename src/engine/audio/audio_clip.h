#pragma once
// A sound in memory: mono samples in -1..1. Clips are assets (World::assets(), type AudioClip),
// shared and never changed once made; sources refer to them by name.
#include <string>
#include <vector>

namespace yoink {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0;
    }
};

}  // namespace yoink
