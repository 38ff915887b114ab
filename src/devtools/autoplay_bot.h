#pragma once
// The autoplay bot: plays through injected pointer input only, as a player would. It starts a
// level from the start menu with a press on the scenery, grabs threats it can see (a bullet
// coming at the player first, then a hazard on its way in, then the nearest living enemy; the
// pointer tears a shield off first), pulls each to the hand and lets go with the hand turned at
// the next enemy, and presses the win screen's continue (turning a skin offer down first) and
// the fail screen's retry. Its finger never rests on the HUD: a target behind a button is
// reached by pressing on open ground and dragging, which steers the pointer's aim. It is how we
// know a level can be won.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devtools/autoplay_economy.h"
#include "devtools/human_player.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/game_state.h"

namespace yoink {

class World;
class SceneObject;
class GravityGunPointer;

struct LevelResult {
    int index = 0;  // the level index played
    bool won = false;
    int attempts = 1;
    float seconds = 0;  // game seconds from the start press to the result
    int kills = 0;
    // Game seconds from the first attempt's start press to the first enemy at the hand; -1 when
    // none got there.
    float contactSeconds = -1;
};

// A screen point whose ray meets `o` first (a press there grabs it), tried at its centre, then
// higher and lower; false when it is off screen or scenery hides all of it. The page's touch
// test presses where this says, as the bot does.
bool grabPoint(World& world, SceneObject& o, Vec3& screen);
// True when the hand holds something and has pulled it in: letting go now throws it.
bool heldAtHand();

class AutoplayBot {
public:
    explicit AutoplayBot(World& world) : world_(world) {}

    // Decides this frame's input; call before each World::frame.
    void beforeFrame();
    // Watches the results; call after each World::frame.
    void afterFrame();
    // The session is over: a level lost and not yet counted (it had attempts left) counts as
    // lost, so a session that ends on a loss never reports nothing.
    void finish();

    const std::vector<LevelResult>& results() const { return results_; }
    // Levels finished (won, or given up after `maxAttempts` losses).
    int levelsDone() const { return static_cast<int>(results_.size()); }
    int maxAttempts = 3;
    // False: the bot only starts levels and answers the screens, and never touches the level
    // itself (how we check that a level left alone is lost).
    bool fight = true;
    // A level not decided after this many game seconds counts as lost.
    float levelTimeLimit = 180;
    // True: the bot also spends its coins (upgrades, the shop) and throws the power-up first.
    bool spend = false;
    const AutoplayEconomy& economy() const { return economy_; }
    // Plays each level's first attempt like a person (HumanPlayer), its noise drawn from `seed`;
    // the retries are the plain bot's, so that a session gets through every level it is asked to.
    void playLikeAPerson(std::uint64_t seed);

private:
    void press(float x, float y);
    void trace(GravityGunPointer& pointer) const;
    void release();
    // Moves the finger toward `to` (a person's at drag speed), unless `to` would be on the UI.
    void moveFinger(Vec2 to);
    // Moves the unpressed pointer toward where the eye sees `at`, at drag speed; that point once
    // the pointer is there.
    std::optional<Vec2> hoverTo(Vec2 at);
    float screenHeight() const;
    // The person playing now: only on a first attempt.
    HumanPlayer* person() const { return attempts_ == 1 ? human_.get() : nullptr; }
    void watchContact(float t);
    bool clickButtonNamed(const std::vector<std::string>& names);
    SceneObject* chooseThreat();
    bool recentlyThrown(const SceneObject* o) const;
    bool visibleNow(SceneObject& o) const;
    void playing();
    Vec2 fingerFor(Vec2 aim) const;
    Vec2 pressOffset() const;
    bool grabbedOnPress(SceneObject* held) const;
    SceneObject* nextTarget(SceneObject* held) const;

    bool pressWorldButton(std::optional<Vec2> at);

    World& world_;
    AutoplayEconomy economy_{world_};
    std::vector<LevelResult> results_;
    GameState lastState_ = GameState::Menu;
    bool pressed_ = false;
    int holdFrames_ = 0;
    int waitFrames_ = 0;
    float levelStart_ = 0;
    int attempts_ = 1;
    bool lossPending_ = false;  // the current level was lost at least once and is not counted
    LevelResult lostAt_;        // how its last loss went
    int indexAtStart_ = 0;
    Ref<SceneObject> aimed_;
    Vec2 start_{0, 0};  // where the current press began
    Vec2 grabOffset_{0, 0};
    bool pressedOnTarget_ = false;
    std::vector<std::pair<Ref<SceneObject>, float>> thrown_;  // thrown things and until when to leave them be
    std::unique_ptr<HumanPlayer> human_;
    float atHandSince_ = -1;   // when the held thing reached the hand
    float firstContact_ = -1;  // the first attempt's contactSeconds
};

}  // namespace yoink
