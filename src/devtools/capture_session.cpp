/*
 * Runs a whole capture job on a world: one shot per level, one per language, or a clip of the bot
 * playing that ffmpeg joins into a video. Each job gets the game past its boot screen, puts a
 * capture component on a temporary object, runs frames and then removes the object. The result
 * lists file names relative to the capture folder and carries an error text when something failed.
 */
#include "devtools/capture_session.h"

#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devtools/autoplay_session.h"
#include "devtools/capture.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/text.h"
#include "game/game_manager.h"

// POSIX leaves this declaration to the program; run() passes it on so that the child gets the same
// environment.
extern char** environ;

namespace yoink {

namespace {
// Store-page shots show the game, not its ads.
bool prepare(World& world, CaptureResult& r) {
    // A run that starts on the boot screen gets past it first (about 5 game seconds).
    for (int f = 0; f < 60 * 20 && !GameManager::Instance() && !world.quitRequested(); ++f) world.frame(1.0f / 60.0f);
    // The loop above also ends after 1200 frames, 20 game seconds, or on a quit request, so the
    // manager may still be null.
    GameManager* gm = GameManager::Instance();
    if (!gm) r.error = "no game manager in the first scene or the one it hands over to";
    else if (!RenderSystem::of(world)) r.error = "no renderer";
    else gm->showAds = false;
    return r.ok();
}

// Tool needs finished() and shots(). Six stops allow 60 * (12 + 10) = 1320 frames, or 22 game
// seconds.
template <class Tool>
void runUntilFinished(World& world, Tool& tool, int stops, CaptureResult& r) {
    // Each stop takes two game seconds; the rest is slack for the transitions.
    const long maxFrames = 60L * (2L * stops + 10);
    for (long f = 0; f < maxFrames && !tool.finished() && !world.quitRequested(); ++f) world.frame(1.0f / 60.0f);
    world.frame(1.0f / 60.0f);  // the last requested shot is written at the end of a frame
    // Copied before the check, so a capture that ran out of time still lists the shots it took.
    r.files = tool.shots();
    if (!tool.finished()) r.error = "the capture did not finish in time";
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // For "/usr/bin:/bin", from takes the values 0 and 9, then 14 ends the loop. The <= lets an
    // empty last entry be tried too, which means the current directory.
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(from, to - from)) / program;
        if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0) return true;
        from = to + 1;
    }
    return false;
}

// Runs a program with its own arguments, no shell in between.
int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers lead into args, which must stay unchanged until the spawn returns. The list
    // must not be empty, since argv[0] names the program.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH as a shell would; it returns an error number instead of setting errno.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit status and gives -1, like a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

CaptureResult captureLevels(World& world, int from, int to) {
    CaptureResult r;
    if (!prepare(world, r)) return r;
    SceneObject& o = world.createObject("LevelScreenShotGenerator");
    // The reference turns null if the object is destroyed during the run, so the clean-up below
    // does not destroy it twice.
    Ref<SceneObject> alive(o);
    auto& tool = o.addComponent<LevelScreenShotGenerator>();
    // Callers count levels from 1 and include both ends: 3 to 5 becomes indices 2 to 4, three
    // stops. The fields are filled before any frame runs, because onBegin reads them.
    tool.startLevel = from - 1;
    tool.endLevel = to - 1;
    runUntilFinished(world, tool, std::max(0, to - from + 1), r);
    if (alive) world.destroyImmediate(*alive);
    return r;
}

CaptureResult captureLocales(World& world, int level) {
    CaptureResult r;
    if (!prepare(world, r)) return r;
    SceneObject& o = world.createObject("LocalizationScreenShotGenerator");
    Ref<SceneObject> alive(o);
    auto& text = o.addComponent<ScreenText>();
    text.anchor = {1, 1};  // below the coin counter, clear of the banner
    text.offset = {-30, -120};
    text.alignment = TextAlignment::Right;
    text.fontSize = 28;
    auto& tool = o.addComponent<LocalizationScreenShotGenerator>();
    tool.level = level - 1;
    // The walk writes each language code into this text, so the shot itself shows its language.
    tool.langText = Ref<ScreenText>(text);
    runUntilFinished(world, tool, static_cast<int>(LocalizationScreenShotGenerator::codes().size()), r);
    if (alive) world.destroyImmediate(*alive);
    return r;
}

CaptureResult captureFrames(World& world, float seconds, int rate) {
    CaptureResult r;
    if (!prepare(world, r)) return r;
    SceneObject& o = world.createObject("SimpleRecorder");
    world.keepAcrossScenes(o);  // the clip runs on through level reloads
    Ref<SceneObject> alive(o);
    auto& recorder = o.addComponent<SimpleRecorder>();
    recorder.folder = "frames";
    recorder.frameRate = rate;
    // Fractions are cut off, so 2.5 s at 25 gives 62 frames; the clip has at least one.
    const long frames = std::max(1L, static_cast<long>(seconds * static_cast<float>(rate)));
    // Read after prepare() has run its frames and before the clip starts: the next frame's number
    // is the first file's.
    const long first = world.time().frameCount() + 1;
    // The frame limit sets the clip's length; the level goal is high so that reaching it does not
    // end the clip first.
    AutoplayOptions play{.levels = 1000, .maxFrames = frames};
    runAutoplay(world, play);
    if (alive) world.destroyImmediate(*alive);
    // Undoes the fixed rate the recorder set, once the recorder is gone and cannot set it again.
    world.time().setCaptureFramerate(0);
    for (long f = first; f < first + frames; ++f) r.files.push_back(SimpleRecorder::frameName("frames", f));
    if (!onPath("ffmpeg")) {
        log::info("[CAPTURE] no ffmpeg: frames only");
        return r;
    }
    const std::filesystem::path dir = captureFolder();
    // The images do not start at 0, hence the start number. yuv420p halves the colour planes both
    // ways and needs even sizes, so the pad rounds up: 1281 becomes 1282.
    const int rc = run({"ffmpeg", "-loglevel", "error", "-y", "-framerate", std::to_string(rate), "-start_number",
                        std::to_string(first), "-i", (dir / "frames" / "image_%04d.png").string(), "-pix_fmt",
                        "yuv420p", "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", (dir / "frames.mp4").string()});
    if (rc == 0) r.files.push_back("frames.mp4");
    else r.error = "ffmpeg failed (status " + std::to_string(rc) + ")";
    return r;
}

}  // namespace yoink
