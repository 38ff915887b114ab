#pragma once
// Plays the shipped screens as a player's mouse would: frames of 20 ms, presses at screen points,
// on canvas buttons and on world-space buttons, and lookups of objects by "Root/child/path".
#include <string>

#include "engine/core/math.h"
#include "game/game_state.h"

namespace yoink {
class GameManager;
class SceneObject;
class World;
}  // namespace yoink

namespace yoink::test {

// Slow: down and up a frame apart. Quick: both in one frame, as a touchpad tap or a fast click
// reaches a frame.
enum class Press { Slow, Quick };

class ScreenDriver {
public:
    virtual ~ScreenDriver() = default;
    virtual World& world() = 0;

    GameManager& gm();
    void frames(int n);
    // A press and release at `at`: a frame each when slow, one frame in all when quick.
    void click(Vec2 at, Press press = Press::Slow);
    // The object at `path` (throws when there is none).
    SceneObject& find(const std::string& path);
    bool shown(const std::string& path);
    // A press in the middle of the shown canvas widget at `path`.
    void clickButton(const std::string& path, Press press = Press::Slow);
    // A press on a world-space button, where the UI camera shows it.
    void clickWorld(SceneObject& button, Press press = Press::Slow);
    // Runs frames until the game reaches `state` (false after `limit` frames).
    bool waitFor(GameState state, int limit = 400);
    // From the start menu into play: a press on the sky, where no button or widget is.
    void startPlaying();
};

}  // namespace yoink::test
