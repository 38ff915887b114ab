#pragma once
// The glue between the screens and the publisher SDK: banner policy and the once-per-level
// publisher statistics. One instance for the run.
#include "game/singleton_component.h"

namespace yoink {

class NativeAdManger : public SingletonComponent<NativeAdManger> {
    YOINK_COMPONENT(NativeAdManger)
public:
    void OpenBanner();
    void CloseBanner();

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
};

}  // namespace yoink
