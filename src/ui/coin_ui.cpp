/*
 * Starts at the game manager's total, then follows its changes one step per frame, rewriting the
 * text only when the number moves.
 */
#include "ui/coin_ui.h"

#include <cstdlib>
#include <string>

#include "engine/render/text.h"
#include "game/game_manager.h"

namespace yoink {

void CoinUI::fields(FieldList& f) {
    f("txtCoins", txtCoins);
    f("coins", coins);
}

int CoinUI::stepTowards(int shown, int total) {
    // 64-bit gap: a corrupted total far from the shown value must not overflow.
    long long d = std::llabs(static_cast<long long>(total) - shown);
    // The comparisons are strict, so a step never overshoots: a gap of 1000 moves by 100, a gap of
    // 10 by 1.
    int step = d > 1000 ? 1000 : d > 100 ? 100 : d > 10 ? 10 : 1;
    if (d == 0) return shown;
    return total > shown ? shown + step : shown - step;
}

void CoinUI::onBegin() {
    if (GameManager* gm = GameManager::Instance()) coins = gm->coins();
    show();
}

void CoinUI::onFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm || coins == gm->coins()) return;
    coins = stepTowards(coins, gm->coins());
    show();
}

void CoinUI::show() {
    if (txtCoins) txtCoins->text = std::to_string(coins);
}

}  // namespace yoink
