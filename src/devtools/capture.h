#pragma once
// Capture tools for store pages, translations and videos: a walk through levels and one through
// languages that each save a screenshot per stop, a key that saves one on demand, and a
// recorder that saves every frame at a fixed capture rate. Their file names are relative to the
// capture folder (captureFolder(), "<data dir>/capture" in the game).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace yoink {

class ScreenText;

// The folder the capture tools' relative names are under; the current directory until set.
const std::filesystem::path& captureFolder();
void setCaptureFolder(std::filesystem::path folder);

// Saves `name` (under the capture folder, folders made as needed) at the end of this frame's
// rendering. False, with a warning, without a renderer.
bool saveCapture(World& world, const std::string& name, int multiplier = 1);

class LevelScreenShotGenerator : public Component {
    YOINK_COMPONENT(LevelScreenShotGenerator)
public:
    int startLevel = 0;
    int endLevel = 5;  // inclusive

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;
    bool finished() const { return finished_; }
    // The names it took, in order (written at the end of their frames).
    const std::vector<std::string>& shots() const { return shots_; }

protected:
    void onBegin() override;

private:
    void loadNext();
    void grab();
    bool finished_ = false;
    std::vector<std::string> shots_;
};

class LocalizationScreenShotGenerator : public Component {
    YOINK_COMPONENT(LocalizationScreenShotGenerator)
public:
    int level = 0;
    Ref<ScreenText> langText;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;
    bool finished() const { return finished_; }
    // The names it took, in order (written at the end of their frames).
    const std::vector<std::string>& shots() const { return shots_; }
    static const std::vector<std::string>& codes() { return locales; }

protected:
    void onBegin() override;

private:
    void loadNext();
    void grab();
    std::string langCode = "EN";
    int count = 0;
    static inline const std::vector<std::string> locales = {"EN", "DE", "ES", "FR", "IT", "JA",
                                                            "KO", "PT", "RU", "ZH", "ZT"};
    bool finished_ = false;
    std::vector<std::string> shots_;
};

class ScreenShot : public Component {
    YOINK_COMPONENT(ScreenShot)
public:
    int captureKey;
    int resolutionMultiplier = 1;

    ScreenShot();
    void fields(FieldList& f) override;
    // "Recordings/Screenshot_12-25-2026_06-44-46.png" for that local time.
    static std::string nameFor(const std::string& localTime);

protected:
    void onFrame() override;
};

class SimpleRecorder : public Component {
    YOINK_COMPONENT(SimpleRecorder)
public:
    std::string folder = "ScreenshotFolder";
    int frameRate = 25;

    void fields(FieldList& f) override;
    // "folder/image_0042.png"; five digits and more past 9999.
    static std::string frameName(const std::string& folder, long long frame);

protected:
    void onCreate() override;
    void onBegin() override;
    void onFrame() override;
};

}  // namespace yoink
