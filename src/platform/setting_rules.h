#pragma once
// Every setting the game reads, with its type and range (docs/settings.md says what each does).
#include <span>

#include "engine/app/settings.h"

namespace yoink::platform {

std::span<const app::SettingRule> settingRules();

}  // namespace yoink::platform
