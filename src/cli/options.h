#pragma once
// The command line as given, checked, and the one thing it asks the program to do.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace yoink::cli {

// What a run does, each by a function of its own (tools.h, modes.h).
enum class Mode { Events, Icon, Capture, Replay, Autoplay, Frames, Window };
enum class CaptureKind { Levels, Locales, Frames };

struct Options {
    Mode mode = Mode::Window;
    bool headless = false;
    bool windowed = false;
    bool fullscreen = false;
    bool vsync = true;
    bool noAudio = false;
    int frames = 600;
    bool framesGiven = false;  // --frames on the command line: a window stops after them too
    std::string seedText = "1";
    std::uint64_t seed = 1;  // seedText, checked
    std::string dataDir, config, scene, screenshot;
    std::string size = "1280x720";
    int width = 1280, height = 720;  // size, checked: one for the window and headless runs alike
    std::string logLevel = "info";
    std::vector<std::string> settings;
    bool autoplay = false;
    int levels = 10;
    bool json = false;
    bool spend = false;
    bool human = false;
    std::string shots;
    std::string record, replay;
    CaptureKind capture = CaptureKind::Levels;
    int captureFrom = 1, captureTo = 10, captureLevel = 1;
    float captureSeconds = 5;
    std::string crashTest;
    std::string crashFrame;  // LEVEL:FRAME, checked into crashLevel and crashLevelFrame
    int crashLevel = 0, crashLevelFrame = 0;
    std::string eventsFormat = "table", eventsSince;
    bool temporaryProfile = false;
    std::string iconDir, iconName = "yoink";
    std::vector<int> iconSizes;  // --sizes (parse starts it at the hicolor sizes)
};

// The exit status of a run that ends early; empty while it goes on.
using Exit = std::optional<int>;

// Reads and checks argv into `o`. Usage, version and every bad option end the run here.
Exit parse(int argc, char** argv, Options& o);

// "yoink: <message>" on stderr, and `code`.
int fail(int code, const std::string& message);

}  // namespace yoink::cli
