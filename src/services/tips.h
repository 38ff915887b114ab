#pragma once
// The game's own toasts (NativeAdManger::PopTip): each an id of the locale table, shown in the
// player's language, and the design's Chinese original, which the log keeps and which shows
// when the table has no text.
namespace yoink {

struct Tip {
    const char* id;
    const char* original;
};

inline constexpr Tip kTipNotEnoughCoins{"not_enough_coins", "金币不足！"};
inline constexpr Tip kTipTooFast{"too_fast", "操作频繁！"};
inline constexpr Tip kTipVideoNotReady{"video_not_ready", "视频广告未加载完成，请稍后再试！"};
inline constexpr Tip kTipVideoNotFinished{"video_not_finished", "视频广告未观看完整！"};
// A new player's first look at a thing, each shown once per profile.
inline constexpr Tip kTipBullets{"tip_bullets", "飞来的子弹可以抓住扔回去"};
inline constexpr Tip kTipShields{"tip_shields", "先抓住盾牌把它扯掉，再抓敌人"};
inline constexpr Tip kTipBrute{"tip_brute", "血条是它的生命值，要多砸几次"};
inline constexpr Tip kTipSpawner{"tip_spawner", "刷怪点会不断出敌人，全部打倒才过关"};
inline constexpr Tip kTipBomb{"tip_bomb", "抓起炸弹扔向敌群"};
inline constexpr Tip kTips[] = {
    kTipNotEnoughCoins, kTipTooFast, kTipVideoNotReady, kTipVideoNotFinished, kTipBullets, kTipShields,
    kTipBrute,          kTipSpawner, kTipBomb};

}  // namespace yoink
