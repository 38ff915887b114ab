/*
 * A constant table gives each setting key its value type and limits: a low and high bound for
 * numbers, or a list of words split by '|' for choices. settingRules() hands the whole table out
 * as a view, so a setting's type and range are changed here in one row.
 */
#include "platform/setting_rules.h"

namespace yoink::platform {

namespace {
using S = app::SettingRule;
constexpr double kLevels = 1'000'000;  // far past any save, small enough that level rules never overflow
// One day, 24 × 60 × 60 seconds, the upper bound for most of the timings below.
constexpr double kSeconds = 86'400;

// Fields run key, type, low, high, choices. A Choice row fills both bounds with 0 so that its word
// list lands in the fifth field; Bool and Text rows stop after the type.
constexpr S kRules[] = {
    {"ads.ready_delay", S::Number, 0, kSeconds},
    {"ads.fill_rate", S::Number, 0, 1},
    {"ads.retry_delay", S::Number, 0, kSeconds},
    {"ads.seed", S::Int, 0, 2'147'483'647},
    {"ads.video_seconds", S::Number, 0, kSeconds},
    {"ads.interstitial_seconds", S::Number, 0, kSeconds},
    {"ads.interstitial_min_level", S::Int, 0, kLevels},
    {"ads.interstitial_every", S::Int, 1, kLevels},
    {"ads.level_win.min_level", S::Int, 0, kLevels},
    {"ads.level_win.every", S::Int, 1, kLevels},
    {"ads.level_fail.min_level", S::Int, 0, kLevels},
    {"ads.level_fail.every", S::Int, 1, kLevels},
    {"ads.restart_game.min_level", S::Int, 0, kLevels},
    {"ads.restart_game.every", S::Int, 1, kLevels},
    {"ads.exit_game.min_level", S::Int, 0, kLevels},
    {"ads.exit_game.every", S::Int, 1, kLevels},
    {"ads.headless", S::Bool},
    {"ads.headless_video", S::Choice, 0, 0, "complete|skip"},
    {"publisher.channel", S::Text},
    {"publisher.policy_url", S::Text},
    {"publisher.agreement_url", S::Text},
    {"publisher.hot_push_item", S::Bool},
    {"publisher.support_exit", S::Bool},
    {"attribution.api_key", S::Text},
    {"crash.app_id", S::Text},  // its form is the crash reporter's to judge
    {"events.upload_url", S::Text},
    {"dev.menu_entry", S::Bool},
    {"render.msaa", S::Choice, 0, 0, "auto|off|2|4"},
    {"events.upload_batch", S::Int, 1, 10000},
    {"events.upload_interval", S::Number, 0.01, kSeconds},
    {"events.upload_timeout", S::Number, 0.1, 600},
    {"events.upload_backoff", S::Number, 0.01, 3600},
    {"events.upload_backoff_max", S::Number, 0.01, kSeconds},
};
}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const app::SettingRule> settingRules() { return kRules; }

}  // namespace yoink::platform
