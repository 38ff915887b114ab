#pragma once
// The command line's capture runs on a started headless game with a renderer: levels, languages
// or a clip of frames, written under the capture folder.
#include <string>
#include <vector>

namespace yoink {

class World;

struct CaptureResult {
    std::vector<std::string> files;  // relative to the capture folder
    std::string error;
    bool ok() const { return error.empty(); }
};

// Levels `from` to `to`, counted from 1, both included.
CaptureResult captureLevels(World& world, int from, int to);
// The eleven languages on level `level` (from 1).
CaptureResult captureLocales(World& world, int level);
// `seconds` of the bot at play at `rate` frames a second, one PNG a frame under frames/, and
// frames.mp4 beside them when ffmpeg is installed.
CaptureResult captureFrames(World& world, float seconds, int rate = 25);

}  // namespace yoink
