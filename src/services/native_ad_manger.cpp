#include "services/native_ad_manger.h"

#include "engine/prefs/pref_store.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "services/global_date.h"

namespace yoink {

namespace {
PrefStore* store() { return platform::services().prefs; }
int mark(const char* key) { return store() ? store()->getInt(key) : 0; }
void setMark(const char* key, int n) {
    if (store()) store()->setInt(key, n);
}
platform::PublisherSdk* sdk() { return platform::services().publisher; }
}  // namespace

void NativeAdManger::onCreate() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = Ref<NativeAdManger>(*this);
    KeepAcrossScenes();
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
        SetTjFailLevel(n);
    } else {
        log::info("重复完成关卡 不统计：" + std::to_string(n));
    }
}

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
