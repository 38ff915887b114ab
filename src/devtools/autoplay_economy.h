#pragma once
// The bot's spending, through the real screens: on the start screen it buys or upgrades the
// power-up when it can afford the next level (up to a price cap, so that it also saves up), and
// opens the shop once it has the price of a common skin while one is still locked; in the shop
// it takes the common unlock (the skin is worn at once) and goes back. It only says where to
// press; the bot presses there like a finger.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace yoink {

class World;
class SceneObject;

struct EconomyReport {
    int coinsSpent = 0;
    int upgradesBought = 0;
    int bombsExploded = 0;                // blasts of the power-up in play
    std::vector<std::string> skinsOwned;  // ids, the default skin included
};

class AutoplayEconomy {
public:
    explicit AutoplayEconomy(World& world) : world_(world) {}

    struct Step {
        bool wait = false;          // look again next frame
        std::optional<Vec2> press;  // a button to press; neither: go and play
    };
    // The start screen: the upgrade or the shop button to press, a wait, or play.
    Step onStartScreen();
    // In the shop scene: where to press next (unlock, common tab, back), or none to wait.
    std::optional<Vec2> inShop();
    // The win screen's skin offer, which hides the continue button while it comes and while it
    // is up: a wait until it opens, then its no-thanks; neither when there is no offer.
    Step skinOffer() const;
    // The power-up lying beside the hand at the start of a level, when there is one to use.
    SceneObject* powerUpBesideHand() const;
    // Watches coins and power-up levels; call after each frame.
    void afterFrame();

    EconomyReport report() const;

    // The bot saves up rather than pay more than this for one upgrade.
    int maxUpgradePrice = 1000;

private:
    std::optional<Vec2> screenPointOf(const SceneObject& o) const;
    bool commonSkinLocked() const;

    World& world_;
    int lastCoins_ = -1;
    int lastItemLevels_ = -1;
    int coinsSpent_ = 0;
    int upgrades_ = 0;
    int blasts_ = 0;
    std::vector<Ref<SceneObject>> seenBlasts_;
    int startScreenFrames_ = 0;
    bool shopTried_ = false;  // this start screen already sent the bot to the shop
};

}  // namespace yoink
