#pragma once
// Every screen a player meets, one after another on the shipped game: a first start (the
// loading screen, the first levels' start menu, settings with its three pages, the exit panel,
// the HUD with the drag hint, a lost level with and without its native ad), then a returning
// player with coins (the upgrade panel, the HUD, the win screen with its skin gauge, the skin
// offer, both shop pages and the first after a purchase, an interstitial and a rewarded
// video). Each screen, once settled, is handed to `seen`.
#include <functional>
#include <string>

#include "shipped_game.h"

namespace yoink::test {

class ScreenTour : public ShippedGame {
protected:
    void SetUp() override {}  // each leg of the tour makes its own game

    // What each new game of the tour is opened with (its screen, its language).
    virtual ShippedGameOptions tourOptions() = 0;
    // A screen of the tour, named ("boot", "start", "shop-rare", ...).
    virtual void seen(const std::string& screen) = 0;

    void tour();

    // A fresh game with these saved keys, from `scene`.
    void start(const std::string& scene, const SavedKeys& saved = {});
    bool waitUntil(const std::function<bool()>& done, int limit = 600);
    template <class T>
    T* the() {
        auto all = world().template findObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
};

}  // namespace yoink::test
