// The game in a browser: the same GameApp as the desktop, its data preloaded under /assets,
// saves, settings and the event store under /data (IndexedDB, web/persist.js), the frames run
// by the browser. `?autoplay=N` runs the bot for N levels instead and prints its JSON report;
// `?lang=xx` speaks another language than the browser's.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/game_app.h"
#include "browser_services.h"
#include "devtools/autoplay_bot.h"
#include "devtools/autoplay_session.h"
#include "devtools/register.h"
#include "enemies/enemy.h"
#include "engine/app/application.h"
#include "engine/app/paths.h"
#include "engine/app/settings.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/font.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "engine/render/window.h"
#include "game/game_manager.h"
#include "locale/locale_table.h"
#include "platform/crash/crash_reporter.h"
#include "platform/services.h"
#include "services/tips.h"

namespace {
yoink::World* pageWorld = nullptr;
}

// For the page's checks: the saved level, the coins and the state, the frames run and whether
// the game is paused, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* yoink_progress() {
    static std::string json;
    auto* gm = yoink::GameManager::Instance();
    json = gm && pageWorld
               ? "{\"level\":" + std::to_string(gm->levelIndex()) + ",\"coins\":" + std::to_string(gm->coins()) +
                     ",\"state\":" + std::to_string(static_cast<int>(gm->currentState())) +
                     ",\"frames\":" + std::to_string(pageWorld->time().frameCount()) +
                     ",\"paused\":" + (pageWorld->applicationPaused() ? "true" : "false") + "}"
               : "null";
    return json.c_str();
}

// For the page's checks: the event uploads so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* yoink_uploads() {
    static std::string json;
    json = yoink::web::browserUploadStats();
    return json.c_str();
}

// For the page's checks: crashes the page the named way ("ill" traps, "abort" aborts).
extern "C" EMSCRIPTEN_KEEPALIVE void yoink_crash_on_purpose(const char* how) { yoink::platform::crashOnPurpose(how); }

// For the page's touch test: where a finger grabs each live enemy, in the canvas's pixels from
// its top left, and whether the hand has pulled something in (letting go then throws it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* yoink_touch_targets() {
    static std::string json;
    json = "null";
    if (!pageWorld) return json.c_str();
    yoink::World& world = *pageWorld;
    auto& screen = yoink::Screen::of(world);
    std::string targets;
    for (yoink::Enemy* e : world.findObjectsOfType<yoink::Enemy>()) {
        yoink::Vec3 s;
        if (!e->isAlive || !yoink::grabPoint(world, e->object(), s)) continue;
        targets += (targets.empty() ? "[" : ",[") + std::to_string(s.x) + "," +
                   std::to_string(static_cast<float>(screen.height()) - s.y) + "]";
    }
    json = "{\"width\":" + std::to_string(screen.width()) + ",\"height\":" + std::to_string(screen.height()) +
           ",\"atHand\":" + (yoink::heldAtHand() ? "true" : "false") + ",\"targets\":[" + targets + "]}";
    return json.c_str();
}

// For the page's glyph check: every text of the locale table in every language, and the game's
// own originals, laid out with the one font the page ships (a browser has no fallback face).
// Answers {"texts":N,"missing":["id.CODE U+XXXX",...]}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* yoink_missing_glyphs() {
    static std::string json;
    json = "null";
    yoink::Font* font = yoink::defaultFont();
    if (!font || !pageWorld) return json.c_str();
    auto table = pageWorld->assets().find<yoink::TextAsset>("locale");
    if (!table) return json.c_str();
    auto library = yoink::parseLocaleTable(table->text);
    if (!library) return json.c_str();
    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    for (const auto& [id, byLanguage] : *library)
        for (const auto& [code, text] : byLanguage)
            if (text) texts.emplace_back(id + "." + code, *text);
    for (const yoink::Tip& tip : yoink::kTips) texts.emplace_back(std::string(tip.id) + " (original)", tip.original);
    std::set<std::string> missing;
    for (const auto& [where, text] : texts) {
        yoink::layoutText(text, 32, yoink::TextAlignment::Center);  // drawn once, as a label would be
        for (char32_t cp : yoink::decodeUtf8(text))
            if (cp != U'\n' && !font->hasGlyph(cp))
                missing.insert(where + " U+" + fmt::format("{:04X}", static_cast<std::uint32_t>(cp)));
    }
    json = "{\"texts\":" + std::to_string(texts.size()) + ",\"missing\":[";
    for (auto it = missing.begin(); it != missing.end(); ++it)
        json += (it == missing.begin() ? "\"" : ",\"") + *it + "\"";
    json += "]}";
    return json.c_str();
}

namespace yoink {
void applyThirdPartyNotices();
}

// `?upload_url=`, only when it is this site or this machine: a link must not be able to send a
// player's events anywhere else. Empty when there is none.
EM_JS(void, queryUploadUrl, (char* out, int size), {
    const u = new URLSearchParams(location.search).get('upload_url');
    if (!u) return;
    let url;
    try {
        url = new URL(u, location.href);
    } catch (e) {
        return;
    }
    const local = [ '127.0.0.1', 'localhost', '[::1]' ].includes(url.hostname);
    if (url.origin == location.origin || local) stringToUTF8(url.href, out, size);
    else console.warn('yoink: upload_url must be this site or this machine; ignored');
});

namespace {
// The start runs as many small steps, a few milliseconds of them per browser task, so the page
// keeps painting and taking input while the game loads; what is left waits in `steps`.
struct PageStart {
    int autoplay = 0;
    int seed = 1;
    yoink::app::Settings settings;
    yoink::GameApp* game = nullptr;  // lives as long as the page: the browser's frames use it
    std::vector<yoink::StartStep> steps;
    std::size_t next = 0;
};

bool installPageServices(PageStart& s);

// The game, then the rest of its construction, the page's services and the game's data as steps
// of their own.
bool makeGame(PageStart& s) {
    std::vector<yoink::StartStep> rest;
    s.game = new yoink::GameApp({.assets = "/assets",
                                 .dataDir = "/data",
                                 .seed = static_cast<std::uint64_t>(s.seed),
                                 .audio = s.autoplay == 0,
                                 .audioDevice = yoink::web::gestureOpenedAudio,
                                 .settings = s.settings,
                                 .registerMore = yoink::registerDevtoolsComponents},
                                rest);
    rest.push_back([&s] { return installPageServices(s); });
    // A data file with an error is logged by the loader; the game runs what loaded.
    for (auto& step : s.game->loadDataSteps())
        rest.push_back([step = std::move(step)] {
            step();
            return true;
        });
    s.steps.insert(s.steps.begin() + static_cast<std::ptrdiff_t>(s.next), rest.begin(), rest.end());
    return true;
}

bool installPageServices(PageStart& s) {
    if (auto* crash = yoink::platform::services().crash) crash->initialize(s.settings.getString("crash.app_id"));
    // What a crash report of this run names (web/crash_report.js writes it).
    EM_ASM({ Module.yoinkCrashContext(UTF8ToString($0), UTF8ToString($1)); }, std::to_string(s.seed).c_str(),
           yoink::app::versionText().c_str());
    yoink::web::installBrowserHaptics();
    pageWorld = &s.game->world();
    return true;
}

bool startGame(PageStart& s) { return s.game->start(); }

// The last step: the bot's run, or the browser's frames (which never return).
bool play(PageStart& s) {
    yoink::World& world = s.game->world();
    if (s.autoplay) {
        yoink::Screen::of(world).setSize(1280, 720);
        auto report = yoink::runAutoplay(world, {.levels = s.autoplay});
        std::printf("%s\n", yoink::reportJson(report).c_str());
        // Beside the desktop bot's "(N.Nx)": how much slower the page plays than native.
        std::printf("yoink: bot %.1f game seconds in %.1f s (%.1fx)\n", report.gameSeconds, report.wallSeconds,
                    report.wallSeconds > 0 ? report.gameSeconds / report.wallSeconds : 0.0);
        std::fflush(stdout);
        return true;
    }
    yoink::web::startBrowserUploads(s.settings);
    yoink::WindowOptions window;
    // The loading screen goes in the task that draws the game's first frame (the frames wait for
    // the shaders to compile): the page never shows an empty canvas.
    window.beforeFrame = [shown = false](yoink::World& w) mutable {
        if (!shown) {
            shown = true;
            EM_ASM({
                if (Module.onGameStarted) Module.onGameStarted();
            });
        }
        yoink::web::reportPlayState(w);
    };
    window.warmUp = yoink::web::textWarmUp();
    window.width = EM_ASM_INT({ return Module.canvas.clientWidth || 390; });
    window.height = EM_ASM_INT({ return Module.canvas.clientHeight || 844; });
    return yoink::runWindowed(world, window) == 0;
}

// Steps run in one task until this much of it has gone: well under the 50 ms that a phone (four
// times slower than a desktop) would count as a long task.
constexpr double kTaskBudgetMs = 4;

// A step that fails leaves the loading screen up and says so.
void runStartSteps(void* arg) {
    auto& s = *static_cast<PageStart*>(arg);
    const double begun = emscripten_get_now();
    while (s.next < s.steps.size() && emscripten_get_now() - begun < kTaskBudgetMs) {
        if (!s.steps[s.next++]()) {
            std::fprintf(stderr, "yoink: the game could not start\n");
            return;
        }
    }
    if (s.next < s.steps.size()) emscripten_set_immediate(runStartSteps, arg);
}
}  // namespace

int main() {
    yoink::applyThirdPartyNotices();
    // The device's language is the browser's (`?lang=fr` for a check): "zh-Hant" and "zh-TW"
    // read traditional Chinese.
    char language[64] = "";
    EM_ASM(
        {
            const l = new URLSearchParams(location.search).get('lang') || navigator.language || 'en';
            stringToUTF8(l.toLowerCase().startsWith('zh-hant') ? 'zh_TW' : l.replace('-', '_'), $0, $1);
        },
        language, sizeof language);
    yoink::app::setSystemLanguage(yoink::app::languageOfLocale(language));
    auto* start = new PageStart;
    start->autoplay = EM_ASM_INT({
        const n = parseInt(new URLSearchParams(location.search).get('autoplay') || '0', 10);
        return n > 0 ? n : 0;
    });
    start->seed = EM_ASM_INT({ return parseInt(new URLSearchParams(location.search).get('seed') || '1', 10); });
    // The browser's file system makes every folder writable by anyone (it has no umask), which
    // the game refuses: make them the user's own first.
    auto paths = yoink::app::Paths::resolve("/data");
    for (const auto& dir : {paths.data, paths.state, paths.config}) {
        ::mkdir(dir.c_str(), 0755);
        ::chmod(dir.c_str(), 0755);
    }
    if (!paths.create()) return 1;
    yoink::log::openFile((paths.state / "yoink.log").string());
    auto& settings = start->settings;
    settings.loadFile(paths.config / "settings.toml");
    if (!settings.has("ads.headless")) settings.set("ads.headless", start->autoplay ? "true" : "false");
    // `?upload_url=` sends this run's events there (a saved events.upload_url does it every run).
    char upload[2048] = "";
    queryUploadUrl(upload, sizeof upload);
    if (*upload) settings.set("events.upload_url", upload);
    start->steps = yoink::web::sqliteWarmUpSteps();
    for (auto step : {makeGame, startGame, play}) start->steps.push_back([start, step] { return step(*start); });
    emscripten_set_immediate(runStartSteps, start);
    return 0;
}
