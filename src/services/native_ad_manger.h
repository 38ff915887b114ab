#pragma once
// The glue between the screens and the publisher SDK: banner policy and the once-per-level
// publisher statistics. One instance for the run.
#include <array>
#include <functional>
#include <string>

#include "engine/core/sequence.h"
#include "game/singleton_component.h"
#include "platform/publisher/publisher_sdk.h"
#include "services/tips.h"

namespace yoink {

class RectTransform;
class UiText;

class NativeAdManger : public SingletonComponent<NativeAdManger> {
    YOINK_COMPONENT(NativeAdManger)
public:
    Ref<RectTransform> ysPlane;  // where the native ad is drawn: an empty rectangle of the scene
    bool isOpenYs = false;       // the native ad is shown
    Ref<SceneObject> exitPanel;  // the exit confirmation panel

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    bool IsAdReady(const std::string& adPos);
    // A rewarded video; `action` runs only when it was watched to the end, `skipped` (when
    // given) when it was not ready or not watched through.
    void OpenAd(const std::string& adpos, std::function<void()> action, std::function<void()> skipped = {});
    // An interstitial after `dealy` game seconds, if the publisher allows it at this level.
    void OpenPlaqueAd(const std::string& adpos, float dealy);
    Sequence OpenPlaqueAdDealy(std::string adpos, float dealy);
    void OpenBanner();
    void CloseBanner();
    void OpenNativeAd(float dealy);
    void CloseNativeAd();
    void ClearNativeAd();
    void OpenNoYsView();
    void CloseNoYsView();
    void OnCloseGame();
    void OnCloseExit();
    // Toasts: copies of p_tip (an image with the text tip_txt, usually inactive) are made next
    // to it, rise, fade and go. Without a template a toast is only its log line. `toast`, when
    // set, replaces the copies (tests, tools).
    Ref<SceneObject> p_tip;
    Ref<UiText> tip_txt;
    std::function<void(const std::string&)> toast;
    void PopTip(const std::string& txt_tip);
    // One of the game's toasts in the player's language; the log line keeps its original.
    // `place`, when given, takes the copy instead of the template's parent: the rises are
    // offsets from its centre (the HUD keeps its tips off the lane).
    void PopTip(const Tip& tip, RectTransform* place = nullptr);
    std::string cur_tip;
    float cur_time = 0;

    // The native ad's rectangle in screen pixels (integer maths on the screen size), for a
    // scene with no ysPlane.
    static Vec2 GetNativeAdSize(int screenW, int screenH);
    static Vec2 GetNativeAdPos(float ratio, int screenW, int screenH, Vec2 size);
    // The same, computed once and kept in nativeSize / nativePos ((0, 0): not yet). They are
    // computed again when the screen is no longer the one they were measured on (a window
    // resized or turned full screen), or the card would be left where the old screen had it.
    static Vec2 nativeSize, nativePos;
    static Vec2 NativeAdSize(int screenW, int screenH);
    static Vec2 NativeAdPos(int screenW, int screenH);
    // Width, height, x, y.
    static std::array<int, 4> GetNativeAdPosAndSize(int screenW, int screenH);

    // Level statistics with the 0-based level index; each level number is reported at most once
    // per kind over the life of the saved data.
    void LevelEnterStat(int level);
    void LevelSueccessStat(int level);
    void LevelFailStat(int level);

    static int GetTjEnterLevel();
    static void SetTjEnterLevel(int n);
    static int GetTjFinishLevel();
    static void SetTjFinishLevel(int n);
    static int GetTjFailLevel();
    static void SetTjFailLevel(int n);

protected:
    void onCreate() override;
    void onFrame() override;

private:
    void popTip(const std::string& shown, const std::string& logged, RectTransform* place);
    void showTip(SceneObject* parent);
    void backKey();
    platform::ScreenRect nativeRect() const;
};

}  // namespace yoink
