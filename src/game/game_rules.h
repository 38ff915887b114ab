#pragma once
// The manager's rules that need the layers above the game core: the level loop (start press,
// win, death), skipping a level, the ad and attribution hooks. The level layer's LevelLoop,
// a component beside the manager, implements it; the manager calls it from its own hooks so
// the frame keeps one order.
#include <string>

namespace yoink {

class GameRules {
public:
    // The run's level list, from the level groups (at the manager's creation).
    virtual void assignLevelGroup() = 0;
    // Last in the manager's begin hook.
    virtual void beginRules() = 0;
    // First in the manager's frame hook.
    virtual void frameRules() = 0;
    // The fail screen came up.
    virtual void levelFailed() = 0;
    // Every enemy of the current level dies; its spawners stop.
    virtual void skipLevel() = 0;
    // An attribution event of the run ("interstitial_view", ...).
    virtual void sendAttribution(const std::string& event) = 0;

protected:
    ~GameRules() = default;
};

}  // namespace yoink
