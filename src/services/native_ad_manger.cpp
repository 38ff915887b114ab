/*
 * Stands between the game's screens and the publisher SDK: ads, level statistics, toasts and the
 * Escape key. The SDK and the preference store are looked up at each use and may be null, so
 * callers check first. Opening the native ad closes the banner and closing it brings the banner
 * back, except on one channel; isOpenYs remembers the native ad between calls. Both PopTip forms
 * meet in popTip, which drops quick repeats before showTip animates a copy of the template.
 */
#include "services/native_ad_manger.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "locale/game_text.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "services/global_date.h"
#include "services/sound_manger.h"

namespace yoink {

namespace {
PrefStore* store() { return platform::services().prefs; }
// Without a store every mark reads 0 and setMark drops its write, so the level statistics then
// treat each call as the first.
int mark(const char* key) { return store() ? store()->getInt(key) : 0; }
void setMark(const char* key, int n) {
    if (store()) store()->setInt(key, n);
}
platform::PublisherSdk* sdk() { return platform::services().publisher; }
}  // namespace

// The first instance stays: a later one destroys its own object and returns before it can replace
// `instance` or be kept across scenes.
void NativeAdManger::onCreate() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = Ref<NativeAdManger>(*this);
    KeepAcrossScenes();
}

void NativeAdManger::fields(FieldList& f) {
    f("ysPlane", ysPlane);
    f("exitPanel", exitPanel);
    f("p_tip", p_tip);
    f("tip_txt", tip_txt);
}

void NativeAdManger::operations(OperationList& ops) {
    ops("OnCloseGame", [this] { OnCloseGame(); });
    ops("OnCloseExit", [this] { OnCloseExit(); });
    ops("CloseNativeAd", [this] { CloseNativeAd(); });
    ops("ClearNativeAd", [this] { ClearNativeAd(); });
    ops("OpenBanner", [this] { OpenBanner(); });
}

namespace {
// On this channel the native ad leaves the banner alone, and OpenBanner does nothing once
// isOpenBanner is set.
bool huawei() { return GlobalDate::channel == "huawei"; }
}  // namespace

bool NativeAdManger::IsAdReady(const std::string& adPos) { return sdk() && sdk()->IsAdReady(adPos); }

void NativeAdManger::OpenAd(const std::string& adpos, std::function<void()> action, std::function<void()> skipped) {
    if (!IsAdReady(adpos)) {
        PopTip(kTipVideoNotReady);
        if (skipped) skipped();
        return;
    }
    Ref<NativeAdManger> self(*this);
    // The answer may come after this call has returned, so the callback holds copies, and a Ref to
    // the manager. If the manager is gone only the tip is left out; `skipped` or `action` still
    // runs.
    sdk()->OpenAd(adpos, [self, adpos, action, skipped](bool watched) {
        NativeAdManger* m = self.get();
        if (!watched) {
            if (m) m->PopTip(kTipVideoNotFinished);
            if (skipped) skipped();
            return;
        }
        if (!action) return;
        action();
        if (sdk()) sdk()->TJCustomEvent("video", adpos);
    });
}

void NativeAdManger::OpenPlaqueAd(const std::string& adpos, float dealy) {
    startSequence(OpenPlaqueAdDealy(adpos, dealy));
}

// `adpos` is taken by value because the sequence outlives the call that starts it. The level is
// read after the wait, so the publisher is asked about the level current at that moment, or 0
// without a GameManager.
Sequence NativeAdManger::OpenPlaqueAdDealy(std::string adpos, float dealy) {
    co_await waitSeconds(dealy);
    GameManager* gm = GameManager::Instance();
    int level = gm ? gm->levelIndex() : 0;
    if (sdk() && sdk()->IsAdBeOpenInLevel(adpos, level)) sdk()->OpenAd(adpos);
    // Any other pending interstitial is dropped.
    stopAllSequences();
}

Vec2 NativeAdManger::GetNativeAdSize(int w, int h) {
    // Sized for a portrait phone; on anything wider (a tablet, a landscape window) the card is
    // measured on the 9:16 strip a phone would have, or it would cover the win and fail screens.
    if (w * 16 > h * 9) w = h * 9 / 16;
    // Dividing first drops the last digit of the width. 1080x1920 gives 108 * 9 = 972 wide and 544
    // high; 1920x1080 is first cut to a strip 607 wide, giving 540 by 302.
    int width = (w / 10) * 9;
    int height = static_cast<int>(static_cast<float>(width) * 0.56f);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Centres the card on the full width, not on the strip, and leaves `ratio` tenths of the height
// beyond it. For 1080x1920, ratio 1.7 and a 972x544 card: x = 54, y = 1920 - 326.4 - 544, cut to
// 1049.
Vec2 NativeAdManger::GetNativeAdPos(float ratio, int w, int h, Vec2 size) {
    int x = static_cast<int>((static_cast<float>(w) - size.x) * 0.5f);
    int y = static_cast<int>(static_cast<float>(h) - static_cast<float>(h / 10) * ratio - size.y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

Vec2 NativeAdManger::nativeSize{0, 0};
Vec2 NativeAdManger::nativePos{0, 0};

namespace {
// The screen the cached rectangle was measured on.
Vec2 nativeScreen{0, 0};
// Must run before either cached value is read. A changed screen resets both together, so a size
// and a position from different screens never mix.
void measuredOn(int w, int h) {
    const Vec2 screen{static_cast<float>(w), static_cast<float>(h)};
    if (screen == nativeScreen) return;
    nativeScreen = screen;
    NativeAdManger::nativeSize = NativeAdManger::nativePos = {0, 0};
}
}  // namespace

Vec2 NativeAdManger::NativeAdSize(int w, int h) {
    measuredOn(w, h);
    if (nativeSize == Vec2{0, 0}) nativeSize = GetNativeAdSize(w, h);
    return nativeSize;
}

Vec2 NativeAdManger::NativeAdPos(int w, int h) {
    measuredOn(w, h);
    if (nativePos == Vec2{0, 0}) nativePos = GetNativeAdPos(1.7f, w, h, NativeAdSize(w, h));
    return nativePos;
}

std::array<int, 4> NativeAdManger::GetNativeAdPosAndSize(int w, int h) {
    const Vec2 size = NativeAdSize(w, h), pos = NativeAdPos(w, h);
    return {static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(pos.x), static_cast<int>(pos.y)};
}

// The scene's rectangle wins while it is active in the hierarchy. The fallback comes as width,
// height, x, y and is reordered here to position first.
platform::ScreenRect NativeAdManger::nativeRect() const {
    if (ysPlane && ysPlane->object().activeInHierarchy()) {
        const UiRect r = ysPlane->screenRect();
        return {r.min.x, r.min.y, r.size().x, r.size().y};
    }
    Screen& s = Screen::of(world());
    const auto [w, h, x, y] = GetNativeAdPosAndSize(s.width(), s.height());
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

void NativeAdManger::OpenNativeAd(float) {
    if (!IsAdReady("load_msg")) return;
    sdk()->OpenNativeAd(nativeRect(), "load_msg");
    isOpenYs = true;
    if (!huawei()) CloseBanner();
}

void NativeAdManger::CloseNativeAd() {
    if (sdk()) sdk()->CloseAd("load_msg");
    isOpenYs = false;
    if (!huawei()) OpenBanner();
}

// CloseNativeAd does not check isOpenYs itself and may open the banner, so this guard keeps a
// clear with no ad shown from doing so.
void NativeAdManger::ClearNativeAd() {
    if (!isOpenYs) return;
    log::info("清理原生");
    CloseNativeAd();
}

// Hides the ad but leaves isOpenYs set, which is how CloseNoYsView knows to open it again. The
// banner is not touched by either.
void NativeAdManger::OpenNoYsView() {
    if (isOpenYs && sdk()) sdk()->CloseAd("load_msg");
}

void NativeAdManger::CloseNoYsView() {
    if (isOpenYs && sdk()) sdk()->OpenNativeAd(nativeRect(), "load_msg");
}

void NativeAdManger::onFrame() {
    if (world().input().getKeyDown(key::Escape)) backKey();
}

void NativeAdManger::backKey() {
    if (sdk() && sdk()->IsSupportExit()) {
        log::info("---IsSupportExit");
        sdk()->OpenExitGame();
    } else {
        log::info("---Not SupportExit");
        world().time().setTimeScale(0);
        if (exitPanel) exitPanel->setActive(true);
        // The delay is 0 because game time has just been stopped: a longer wait in game seconds
        // could not run out until OnCloseExit sets the scale back to 1.
        startSequence(OpenPlaqueAdDealy("exit_game", 0));
    }
    CloseNativeAd();
}

void NativeAdManger::OnCloseGame() {
    // Nothing of the run may be lost on the way out.
    if (PrefStore* p = store()) p->flush();
    world().requestQuit(0);
}

void NativeAdManger::OnCloseExit() {
    if (SoundManger* s = SoundManger::Instance()) s->PlayClick();
    world().time().setTimeScale(1);
    if (exitPanel) exitPanel->setActive(false);
}

void NativeAdManger::PopTip(const std::string& txt_tip) { popTip(txt_tip, txt_tip, nullptr); }

void NativeAdManger::PopTip(const Tip& tip, RectTransform* place) {
    popTip(gameText(tip.id, tip.original), tip.original, place);
}

void NativeAdManger::popTip(const std::string& txt_tip, const std::string& logged, RectTransform* place) {
    float now = World::current() ? world().time().time() : 0;
    // Only the same text within 0.3 s is dropped, and a dropped one does not move cur_time, so a
    // tip asked for every frame still comes back. Another text passes at once.
    if (txt_tip == cur_tip && now - cur_time < 0.3f) return;
    cur_tip = txt_tip;
    cur_time = now;
    log::info("[TIP] " + logged);
    if (toast) {
        toast(txt_tip);
        return;
    }
    if (!p_tip) return;
    if (tip_txt) tip_txt->text = txt_tip;
    // A null `place` puts the copy beside the template.
    showTip(place ? &place->object() : p_tip->parent());
}

void NativeAdManger::showTip(SceneObject* parent) {
    SceneObject& copy = world().instantiate(*p_tip, parent);
    copy.setActive(true);
    auto* rt = copy.getComponent<RectTransform>();
    auto* img = copy.getComponent<Image>();
    if (!rt || !img) {
        log::warn("[TIP] the toast template needs a RectTransform and an Image");
        world().destroy(copy);
        return;
    }
    World& w = world();
    Ref<SceneObject> self(copy);
    Ref<NativeAdManger> me(*this);
    auto getY = [rt] { return rt->anchoredPosition.y; };
    auto setY = [rt](float y) { rt->anchoredPosition.y = y; };
    // Restarts the repeat window when the copy begins to rise. The callbacks hold Refs because the
    // copy or the manager may be destroyed before they run.
    tween::value(w, getY, setY, 150, 0.5f, rt).onStart([self, me, &w] {
        if (self) self->setActive(true);
        if (me) me->cur_time = w.time().time();
    });
    // The words fade with their pill: solid text left on a faded pill would stand over the
    // game, harder to read and in the way.
    auto* text = copy.getComponentInChildren<UiText>();
    // The starting alphas are kept so the text fades in proportion to the pill: from 0.8 to 0.4
    // gives k = 0.5, and an ink alpha of 1 becomes 0.5. A pill that starts clear leaves the text
    // alone, avoiding a division by zero.
    const float pillAlpha = img->color.a;
    const Color ink = text ? text->color : Color{}, shadow = text ? text->shadowColor : Color{};
    auto setFade = [img, text, pillAlpha, ink, shadow](Color c) {
        img->color = c;
        if (!text || pillAlpha <= 0) return;
        const float k = c.a / pillAlpha;
        text->color.a = ink.a * k;
        text->shadowColor.a = shadow.a * k;
    };
    tween::fade(
        w, [img] { return img->color; }, setFade, 0.3f, 0.8f, img)
        .delay(0.8f);
    // The second rise shares its 0.8 s delay with the fade, and its end removes the copy.
    tween::value(w, getY, setY, 350, 0.8f, rt).delay(0.8f).onComplete([self, &w] {
        if (self) w.destroy(*self);
    });
}

void NativeAdManger::OpenBanner() {
    if (GlobalDate::isOpenBanner && GlobalDate::channel == "huawei") return;
    if (sdk()) sdk()->OpenAd("banner");
    GlobalDate::isOpenBanner = true;
}

void NativeAdManger::CloseBanner() {
    if (sdk()) sdk()->CloseAd("banner");
}

int NativeAdManger::GetTjEnterLevel() { return mark("levelEnter"); }
void NativeAdManger::SetTjEnterLevel(int n) { setMark("levelEnter", n); }
int NativeAdManger::GetTjFinishLevel() { return mark("levelFinish"); }
void NativeAdManger::SetTjFinishLevel(int n) { setMark("levelFinish", n); }
int NativeAdManger::GetTjFailLevel() { return mark("levelFail"); }
void NativeAdManger::SetTjFailLevel(int n) { setMark("levelFail", n); }

// The mark holds the highest level number reported, not a list. With a mark of 4, index 4 reports
// L_5 and raises the mark to 5; index 2 afterwards is only logged. The mark rises even without an
// SDK.
void NativeAdManger::LevelEnterStat(int level) {
    int n = level + 1;
    if (GetTjEnterLevel() < n) {
        if (sdk()) sdk()->StartLevel("L_" + std::to_string(n));
        log::info("进入关卡: L_" + std::to_string(n));
        SetTjEnterLevel(n);
    } else {
        log::info("重复进入关卡 不统计：" + std::to_string(n));
    }
}

void NativeAdManger::LevelSueccessStat(int level) {
    int n = level + 1;
    if (GetTjFinishLevel() < n) {
        if (sdk()) sdk()->FinishLevel("L_" + std::to_string(n), "");
        log::info("完成关卡: L_" + std::to_string(n));
        SetTjFinishLevel(n);
        // Raises the fail mark too, so failing this level on a later replay is not reported as a
        // new failure.
        SetTjFailLevel(n);
    } else {
        log::info("重复完成关卡 不统计：" + std::to_string(n));
    }
}

// Compares with the fail mark, which LevelSueccessStat also writes: a failure counts only for a
// level number above both the last reported failure and the last first-time finish.
void NativeAdManger::LevelFailStat(int level) {
    int n = level + 1;
    if (GetTjFailLevel() < n) {
        if (sdk()) sdk()->FailLevel("L_" + std::to_string(n), "");
        log::info("失败关卡: L_" + std::to_string(n));
        SetTjFailLevel(n);
    } else {
        log::info("重复关卡失败 不统计：" + std::to_string(n));
    }
}

}  // namespace yoink
