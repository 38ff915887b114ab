/*
 * Runs the boot screen as a timed sequence with a per-frame countdown beside it. onBegin starts
 * LoadYourAsyncScene, which animates the bar and then leaves a held load in async_AsyncMessage;
 * onFrame polls that pointer, counts up once the load is ready and calls OpenScene to lift the
 * hold. The pointer is null before the sequence sets it and again after OpenScene takes it, and
 * LoadSceneAsyncMessage reads null as 0, so onFrame idles at both ends.
 */
#include "app/scene_loading.h"

#include <algorithm>

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/core/scene_load.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_text.h"
#include "locale/game_text.h"
#include "platform/crash/crash_reporter.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "services/global_date.h"

namespace yoink {

void SceneLoading::fields(FieldList& f) {
    f("loadingText", loadingText);
    f("sliderBar", sliderBar);
    f("localeJson", localeJson);
    f("sceneIDToLoad", sceneIDToLoad);
}

namespace {
constexpr const char* kLoading = "正在加载中......({0}%)";
}  // namespace

void SceneLoading::setProgress(int percent) {
    const std::string n = std::to_string(percent);
    loadingText_ = withArgument(kLoading, n);
    if (loadingText) loadingText->text = withArgument(gameText(&locale_, "loading", kLoading), n);
}

void SceneLoading::onBegin() {
    if (localeJson) locale_.init(localeJson->text);
    const platform::Services& s = platform::services();
    if (s.crash) {
        s.crash->initialize(s.settings ? s.settings->getString("crash.app_id") : "");
        s.crash->enableExceptionHandler();
    }
    GlobalDate::channel = s.publisher ? s.publisher->GetChannel() : "";
    log::info("渠道：" + GlobalDate::channel);
    startSequence(LoadYourAsyncScene());
}

Sequence SceneLoading::LoadYourAsyncScene() {
    if (sliderBar) sliderBar->fillAmount = 0;
    setProgress(10);
    log::info("[BOOT] " + loadingText_);
    co_await waitRealSeconds(kFirstWait);
    float elapsed = 0;
    float fill = 0;
    do {
        fill = std::clamp(elapsed / kFillSeconds, 0.0f, 1.0f);
        if (sliderBar) sliderBar->fillAmount = fill;
        const int percent = std::clamp(static_cast<int>(fill * 100), 0, 100);
        setProgress(percent);
        // Every tenth in the log, not every frame.
        if (percent / 10 != loggedTenth_) {
            // The field starts at -1, so 0 % gets a line too; 37 % and 39 % share tenth 3 and give
            // one line between them.
            loggedTenth_ = percent / 10;
            log::info("[BOOT] " + loadingText_);
        }
        elapsed += world().time().deltaTime();
        co_await nextFrame();
    } while (elapsed < kFillSeconds);
    // However far the last frame left the bar (a frame of a second or more stops it short of
    // 70 %), the time is up, so the load starts: otherwise the screen would stay up for good.
    const std::string scene = world().sceneName(1);
    // Ending here leaves async_AsyncMessage null, so onFrame keeps returning early and the boot
    // screen stays.
    if (scene.empty()) {
        log::error("[BOOT] no scene with build index 1 to load");
        co_return;
    }
    async_AsyncMessage = world().loadSceneAsync(scene);
    async_AsyncMessage->allowSceneActivation = false;
}

unsigned SceneLoading::LoadSceneAsyncMessage() const {
    if (!async_AsyncMessage || async_AsyncMessage->failed()) return 0;
    const float progress = async_AsyncMessage->progress();
    // The cast binds before the multiplication: 0.5 becomes 0 * 100 = 0, not 50, so callers see 0
    // or 100 and nothing between.
    if (progress < 0.9f) return static_cast<unsigned>(progress) * 100;
    return 100;
}

void SceneLoading::onFrame() {
    realProgress = LoadSceneAsyncMessage();
    if (realProgress == 0) return;
    // One step a frame from 0 to 100, so the value passes 99 on the hundredth ready frame.
    if (realProgressPlus < realProgress) ++realProgressPlus;
    if (realProgressPlus > 99) OpenScene();
}

void SceneLoading::OpenScene() {
    if (realProgress < 100) {
        log::error("没读取完成就打开了场景");
        return;
    }
    setProgress(100);
    log::info("[BOOT] " + loadingText_);
    // Emptying the member makes the next onFrame read 0 and stop; realProgressPlus stays at 100,
    // so otherwise it would open the scene again each frame. The local keeps the load alive for
    // the lines below.
    std::shared_ptr<SceneLoad> load = std::move(async_AsyncMessage);
    async_AsyncMessage.reset();
    load->allowSceneActivation = true;
    log::info("[BOOT] on to " + load->sceneName());
}

}  // namespace yoink
