/*
 * Prices a power-up by its level through a ten-entry table and, on upgrade, raises the level,
 * reports it and then stores it.
 */
#include "game/player_item.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/progress.h"
#include "platform/analytics/game_analytics.h"
#include "platform/services.h"

namespace yoink {

namespace {
constexpr int kPrices[] = {150, 300, 500, 1000, 1500, 2500, 3500, 5000, 5500, 6000};
}

void PlayerItem::fields(FieldList& f) {
    f("id", id);
    f("level", level);
    f("startPrice", startPrice);
}

// Level 3 costs 1000; level 10 is past the table and costs startPrice.
int PlayerItem::getPrice() const { return level >= 0 && level <= 9 ? kPrices[level] : startPrice; }

void PlayerItem::Upgrade() {
    level += 1;
    if (auto* a = platform::services().analytics) a->design("UI:PowerUp1:Level" + std::to_string(level));
    Save();
}

void PlayerItem::Save() { Progress::saveItemLevel(id, level); }

}  // namespace yoink
