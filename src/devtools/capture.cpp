/*
 * Takes screenshots under one shared capture folder: at timed stops through levels or languages,
 * on a key press, or on every frame. All of them go through one function, which only asks the
 * renderer for the shot. The two timed walks alternate between loading a stop and grabbing it, one
 * game second apart, and keep the file names until they are finished.
 */
#include "devtools/capture.h"

#include <ctime>
#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/text.h"
#include "game/game_manager.h"
#include "locale/locale_manager.h"

namespace yoink {

namespace {
// While this is empty, joining a name to it gives just the name, which the system resolves against
// the current directory.
std::filesystem::path g_captureFolder;

std::string replaceAll(std::string s, char from, char to) {
    for (char& c : s)
        if (c == from) c = to;
    return s;
}
}  // namespace

const std::filesystem::path& captureFolder() { return g_captureFolder; }
void setCaptureFolder(std::filesystem::path folder) { g_captureFolder = std::move(folder); }

bool saveCapture(World& world, const std::string& name, int multiplier) {
    RenderSystem* renderer = RenderSystem::of(world);
    const std::filesystem::path path = captureFolder() / name;
    if (!renderer) {
        log::warn("[CAPTURE] no renderer: " + path.string() + " not saved");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The file is written when the frame has been rendered, so true from here means the shot was
    // requested, not that it is on disk.
    renderer->requestScreenshot(path.string(), multiplier);
    return true;
}

// ---- levels -----------------------------------------------------------------------------

void LevelScreenShotGenerator::fields(FieldList& f) {
    f("startLevel", startLevel);
    f("endLevel", endLevel);
}

void LevelScreenShotGenerator::operations(OperationList& ops) {
    // These names match the strings that the steps pass to invoke; rename both together.
    ops("loadNext", [this] { loadNext(); });
    ops("grab", [this] { grab(); });
}

void LevelScreenShotGenerator::onBegin() {
    // The object has to survive the scene changes that starting a level brings, or the walk would
    // end at its first stop.
    world().keepAcrossScenes(object());
    if (GameManager* gm = GameManager::Instance()) gm->progress().setLevelIndex(startLevel);
    loadNext();
}

void LevelScreenShotGenerator::loadNext() {
    GameManager* gm = GameManager::Instance();
    // The end is inclusive: from 0 to 5, six levels are shot, and the call that finds index 6
    // finishes. A start beyond the end finishes without a shot.
    if (!gm || endLevel < gm->levelIndex()) {
        finished_ = true;
        return;
    }
    gm->StartNextLevel();
    // The pause gives the level a second to appear before it is shot.
    invoke("grab", 1);
}

void LevelScreenShotGenerator::grab() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    std::string name = fmt::format("LevelScreenshots/Level{}_{}.png", gm->levelIndex() + 1, app::versionText());
    saveCapture(world(), name);
    shots_.push_back(name);
    // Advanced only after the name is built, so the file carries the number of the level on
    // screen; loadNext then tests the new index.
    gm->progress().setLevelIndex(gm->levelIndex() + 1);
    invoke("loadNext", 1);
}

// ---- languages --------------------------------------------------------------------------

void LocalizationScreenShotGenerator::fields(FieldList& f) {
    f("level", level);
    f("langText", langText);
}

void LocalizationScreenShotGenerator::operations(OperationList& ops) {
    ops("loadNext", [this] { loadNext(); });
    ops("grab", [this] { grab(); });
}

void LocalizationScreenShotGenerator::onBegin() {
    world().keepAcrossScenes(object());
    // Set once and not advanced by the steps below, so each language asks for the same level.
    if (GameManager* gm = GameManager::Instance()) gm->progress().setLevelIndex(level);
    loadNext();
}

void LocalizationScreenShotGenerator::loadNext() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const std::string& c = locales[static_cast<std::size_t>(count)];
    if (langText) langText->text = c;
    // The language is chosen before the level starts, so that the level's texts come up in it.
    if (gm->localeManager) gm->localeManager->OVERRIDE_LOCALE = c;
    // Kept for grab, which runs a second later and names its file by it.
    langCode = c;
    gm->StartNextLevel();
    invoke("grab", 1);
}

void LocalizationScreenShotGenerator::grab() {
    std::string name = fmt::format("LocaleScreenshots/{}_{}.png", langCode, app::versionText());
    saveCapture(world(), name);
    shots_.push_back(name);
    // With eleven codes, count runs from 0 to 10 in loadNext; the eleventh grab makes it 11 and
    // finishes, so the timer never leads to an index past the end.
    if (++count < static_cast<int>(locales.size())) invoke("loadNext", 1);
    else finished_ = true;
}

// ---- on demand --------------------------------------------------------------------------

ScreenShot::ScreenShot() : captureKey(key::Space) {}

void ScreenShot::fields(FieldList& f) {
    f("captureKey", captureKey);
    f("resolutionMultiplier", resolutionMultiplier);
}

// Slashes in the date would otherwise be read as folders, so they are replaced along with the
// colons and the space.
std::string ScreenShot::nameFor(const std::string& localTime) {
    return "Recordings/Screenshot_" + replaceAll(replaceAll(replaceAll(localTime, '/', '-'), ' ', '_'), ':', '-') +
           ".png";
}

void ScreenShot::onFrame() {
    if (!world().input().getKeyDown(captureKey)) return;
    // A developer's own clock: the file name only, never the game.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[64];
    // This is the layout nameFor expects; with a four-digit year it takes 19 characters, well
    // within the buffer.
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &tm);
    saveCapture(world(), nameFor(text), resolutionMultiplier);
}

// ---- every frame ------------------------------------------------------------------------

void SimpleRecorder::fields(FieldList& f) {
    f("folder", folder);
    f("frameRate", frameRate);
}

// captureFrames gives ffmpeg the same image_%04d.png pattern, so the two must change together.
std::string SimpleRecorder::frameName(const std::string& folder, long long frame) {
    return fmt::format("{}/image_{:04d}.png", folder, frame);
}

void SimpleRecorder::onCreate() {
    world().time().setCaptureFramerate(frameRate);
    log::info(fmt::format("[SimpleRecorder] capture frame rate {}", world().time().captureFramerate()));
}

void SimpleRecorder::onBegin() {
    // Applied again because frameRate may be assigned after the component is added, as
    // captureFrames does.
    world().time().setCaptureFramerate(frameRate);
    std::error_code ec;
    std::filesystem::create_directories(captureFolder() / folder, ec);
    if (ec) log::warn("[SimpleRecorder] cannot make " + (captureFolder() / folder).string() + ": " + ec.message());
}

// Numbered by the world's frame count, not from zero; captureFrames works out its first file
// number from the same counter.
void SimpleRecorder::onFrame() { saveCapture(world(), frameName(folder, world().time().frameCount())); }

}  // namespace yoink
