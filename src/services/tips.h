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
inline constexpr Tip kTips[] = {kTipNotEnoughCoins, kTipTooFast, kTipVideoNotReady, kTipVideoNotFinished};

}  // namespace yoink
