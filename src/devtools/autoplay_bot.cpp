#include "devtools/autoplay_bot.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/tags_layers.h"
#include "game/ui_camera.h"
#include "level/level.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"

namespace yoink {

namespace {
constexpr float kHazardRange = 14;

// YOINK_BOT_TRACE=1: twice a second, what the bot holds and where every enemy is.
bool tracing() {
    static const bool on = std::getenv("YOINK_BOT_TRACE") != nullptr;
    return on;
}

Vec3 centreOf(SceneObject& o) {
    if (auto* body = o.getComponent<Rigidbody>()) return body->worldCenterOfMass();
    return o.transform().position();
}

// Where a press lands on nothing that would swallow it: no UI, no world-space button.
bool freeSpot(World& world, Vec2 p) {
    if (EventSystem* ui = EventSystem::current(world); ui && ui->isPointerOver(p)) return false;
    if (Camera* cam = uiCamera(world)) {
        Vec3 w = cam->screenToWorldPoint({p.x, p.y, 10});
        if (physics2d::anyOverlap(world, {w.x, w.y})) return false;
    }
    return true;
}

bool onScreen(World& world, Vec3 s) {
    Screen& screen = Screen::of(world);
    return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(screen.width()) &&
           s.y <= static_cast<float>(screen.height());
}
}  // namespace

bool grabPoint(World& world, SceneObject& o, Vec3& screen) {
    Camera* cam = Camera::main(world);
    if (!cam) return false;
    const Vec3 c = centreOf(o);
    for (float dy : {0.0f, 0.45f, 0.7f, -0.3f}) {
        Vec3 s = cam->worldToScreenPoint(c + Vec3{0, dy, 0});
        if (!onScreen(world, s)) continue;
        Ray ray = cam->screenPointToRay({s.x, s.y, 0});
        auto hit = PhysicsWorld::of(world).raycast(ray.origin, ray.direction, 5000);
        if (hit && hit->object.get() == &o) {
            screen = s;
            return true;
        }
    }
    return false;
}

bool heldAtHand() {
    GameManager* gm = GameManager::Instance();
    GravityGunPointer* pointer = gm && gm->player ? gm->player->gravityGun.get() : nullptr;
    SceneObject* held = pointer ? pointer->target.get() : nullptr;
    return held && pointer->FloatPoint &&
           glm::distance(held->transform().position(), pointer->FloatPoint->position()) < 0.3f;
}

void AutoplayBot::trace(GravityGunPointer& pointer) const {
    GameManager* gm = GameManager::Instance();
    Camera* cam = Camera::main(world_);
    Vec3 m = world_.input().mousePosition();
    std::string line = fmt::format("[BOT] t={:.1f} pressed={} held={} finger=({:.0f},{:.0f}) hp={}",
                                   world_.time().time(), pressed_, pointer.target ? pointer.target->name() : "-", m.x,
                                   m.y, gm && gm->player ? gm->player->health : -1);
    for (Enemy* e : world_.findObjectsOfType<Enemy>()) {
        if (!e->isAlive) continue;
        Vec3 c = centreOf(e->object());
        Vec3 sp = cam ? cam->worldToScreenPoint(c) : Vec3(0);
        line += fmt::format(" | {} ({:.1f},{:.1f},{:.1f}) screen ({:.0f},{:.0f})", e->object().name(), c.x, c.y, c.z,
                            sp.x, sp.y);
    }
    log::info(line);
}

void AutoplayBot::press(float x, float y) {
    world_.input().moveMouse({x, y});
    world_.input().mouseDown(0);
    pressed_ = true;
    holdFrames_ = 0;
}

void AutoplayBot::release() {
    world_.input().mouseUp(0);
    pressed_ = false;
    if (human_) human_->letGo();
}

void AutoplayBot::moveFinger(Vec2 to) {
    if (!freeSpot(world_, to)) return;
    if (HumanPlayer* person = this->person()) {
        const Vec3 m = world_.input().mousePosition();
        to = person->drag({m.x, m.y}, person->look(to, world_.time().time()), world_.time().unscaledDeltaTime());
    }
    world_.input().moveMouse(to);
}

std::optional<Vec2> AutoplayBot::hoverTo(Vec2 at) {
    const Vec3 m = world_.input().mousePosition();
    HumanPlayer& person = *this->person();
    const Vec2 seen = person.look(at, world_.time().time());
    const Vec2 next = person.drag({m.x, m.y}, seen, world_.time().unscaledDeltaTime());
    world_.input().moveMouse(next);
    if (next != seen) return std::nullopt;
    return seen;
}

float AutoplayBot::screenHeight() const { return static_cast<float>(Screen::of(world_).height()); }

void AutoplayBot::playLikeAPerson(std::uint64_t seed) { human_ = std::make_unique<HumanPlayer>(seed, screenHeight()); }

bool AutoplayBot::clickButtonNamed(const std::vector<std::string>& names) {
    for (Button* b : world_.findObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled() || !b->interactable) continue;
        const std::string& n = b->object().name();
        bool match = false;
        for (auto& want : names) match |= n.find(want) != std::string::npos;
        if (!match) continue;
        auto* rect = b->getComponent<RectTransform>();
        if (!rect) continue;
        // Press where the button itself is on top: an ad panel may cover part of it.
        EventSystem* ui = EventSystem::current(world_);
        auto r = rect->screenRect();
        for (float fy : {0.5f, 0.75f, 0.25f, 0.9f, 0.1f})
            for (float fx : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
                Vec2 c = r.min + Vec2{fx, fy} * r.size();
                if (ui && ui->pressTarget(c) != b) continue;
                press(c.x, c.y);
                return true;
            }
        if (tracing()) {
            UiElement* top = ui ? ui->raycast(r.center()) : nullptr;
            log::info(fmt::format("[BOT] '{}' is covered by '{}'", n, top ? top->object().name() : "-"));
        }
    }
    return false;
}

bool AutoplayBot::visibleNow(SceneObject& o) const {
    Vec3 s;
    return grabPoint(world_, o, s);
}

bool AutoplayBot::recentlyThrown(const SceneObject* o) const {
    const float now = world_.time().time();
    for (auto& [ref, until] : thrown_)
        if (ref.get() == o && now < until) return true;
    return false;
}

SceneObject* AutoplayBot::chooseThreat() {
    GameManager* gm = GameManager::Instance();
    const float now = world_.time().time();
    std::erase_if(thrown_, [now](auto& t) { return !t.first || now >= t.second; });
    Vec3 me = gm && gm->player ? gm->player->transform().position() : Vec3(0);
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    // Bullets in flight come first: they are tagged for grabbing and fly at the player.
    for (SceneObject* o : world_.findAllWithTag(tags::kCanGrab)) {
        if (o->name().find("Bullet") == std::string::npos || recentlyThrown(o) || !visibleNow(*o)) continue;
        float d = glm::distance(centreOf(*o), me);
        if (d < bestScore) bestScore = d, best = o;
    }
    if (best) return best;
    // A bought power-up beside the hand goes first, at the nearest enemy.
    if (spend)
        if (SceneObject* item = economy_.powerUpBesideHand();
            item && !recentlyThrown(item) && nextTarget(item) && visibleNow(*item))
            return item;
    // Then hazards on their way in: they hurt on arrival, enemies take longer.
    for (Dangerous* h : world_.findObjectsOfType<Dangerous>()) {
        SceneObject& o = h->object();
        if (!o.compareTag(tags::kCanGrab) || recentlyThrown(&o) || !visibleNow(o)) continue;
        float d = glm::distance(centreOf(o), me);
        if (d < kHazardRange && d < bestScore) bestScore = d, best = &o;
    }
    if (best) return best;
    for (Enemy* e : world_.findObjectsOfType<Enemy>()) {
        if (!e->isAlive || !e->object().compareTag(tags::kCanGrab) || recentlyThrown(&e->object()) ||
            !visibleNow(e->object()))
            continue;
        float d = glm::distance(centreOf(e->object()), me);
        if (d < bestScore) bestScore = d, best = &e->object();
    }
    return best;
}

// The pointer aims at the press point in the press frame; afterwards it steers the aim from
// where the press started: aim = start + k * (finger - start) plus a fixed vertical lead. This
// inverts that, so the finger can stay off the HUD while the aim lands on the target.
Vec2 AutoplayBot::fingerFor(Vec2 aim) const {
    const float H = static_cast<float>(Screen::of(world_).height());
    return {start_.x + (aim.x - start_.x) / 1.5f, start_.y + (aim.y - 0.3f * H - 0.5f * start_.y) / 2.5f};
}

// The pointer adds half the press point's offset from the centre to the hand's aim when it
// caught something in the very frame of the press.
Vec2 AutoplayBot::pressOffset() const {
    Screen& screen = Screen::of(world_);
    return {(start_.x - std::floor(static_cast<float>(screen.width()) / 2)) * 0.5f,
            (start_.y - std::floor(static_cast<float>(screen.height()) / 2)) * 0.5f};
}

bool AutoplayBot::grabbedOnPress(SceneObject* held) const {
    return held == aimed_.get() && holdFrames_ == 1 && pressedOnTarget_;
}

SceneObject* AutoplayBot::nextTarget(SceneObject* held) const {
    GameManager* gm = GameManager::Instance();
    Vec3 me = gm && gm->player ? gm->player->transform().position() : Vec3(0);
    SceneObject* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (Enemy* e : world_.findObjectsOfType<Enemy>()) {
        if (!e->isAlive || &e->object() == held || recentlyThrown(&e->object())) continue;
        // A person aims only at what the screen shows.
        if (person() && !visibleNow(e->object())) continue;
        float d = glm::distance(centreOf(e->object()), me);
        if (d < bestD) bestD = d, best = &e->object();
    }
    return best;
}

void AutoplayBot::playing() {
    GameManager* gm = GameManager::Instance();
    GravityGunPointer* pointer = gm && gm->player ? gm->player->gravityGun.get() : nullptr;
    Camera* cam = Camera::main(world_);
    if (!pointer || !cam) return;
    if (tracing() && world_.time().frameCount() % 30 == 0) trace(*pointer);
    HumanPlayer* person = this->person();
    const float now = world_.time().time();
    if (pressed_) {
        ++holdFrames_;
        SceneObject* held = pointer->target.get();
        std::optional<Vec2> throwFinger;
        if (held) {
            // Point the hand, and so the throw, at the next enemy, or straight ahead.
            if (holdFrames_ == 1) grabOffset_ = grabbedOnPress(held) ? pressOffset() : Vec2{0, 0};
            Screen& screen = Screen::of(world_);
            Vec2 goal{0.5f * static_cast<float>(screen.width()), 0.5f * static_cast<float>(screen.height())};
            if (SceneObject* next = nextTarget(held)) {
                Vec3 n = cam->worldToScreenPoint(centreOf(*next));
                if (onScreen(world_, n)) goal = {n.x, n.y};
            }
            if (person) goal = person->throwGoal(goal);
            throwFinger = fingerFor(goal - grabOffset_);
        }
        bool atHand = heldAtHand();
        if (person) {
            // A person lets go once the hand looks aimed, or gives up aiming after a while.
            if (!atHand) atHandSince_ = -1;
            else if (atHandSince_ < 0) atHandSince_ = now;
            const Vec3 m = world_.input().mousePosition();
            atHand = atHand && throwFinger && person->readyToThrow({m.x, m.y}, *throwFinger, now - atHandSince_);
        }
        // Let go once it is at the hand (a throw), or give up on a press that caught nothing.
        if (atHand || holdFrames_ > (held ? 90 : person ? 30 : 12)) {
            // A thrown thing is left alone while it flies; grabbing it again would catch it mid-air.
            if (held) thrown_.push_back({Ref<SceneObject>(*held), world_.time().time() + 2.0f});
            release();
            waitFrames_ = held ? 20 : 2;
            return;
        }
        if (held) {
            moveFinger(*throwFinger);
            return;
        }
        // Nothing caught yet: keep the aim on the target as it moves.
        SceneObject* aimed = aimed_.get();
        if (!aimed || (aimed->getComponent<Enemy>() && !aimed->getComponent<Enemy>()->isAlive)) {
            release();
            return;
        }
        Vec3 s;
        if (!grabPoint(world_, *aimed, s)) {
            release();
            return;
        }
        moveFinger(fingerFor({s.x, s.y}));
        return;
    }
    SceneObject* threat = chooseThreat();
    if (!threat) return;
    Vec3 s;
    if (!grabPoint(world_, *threat, s)) return;
    if (person && !person->reacted(*threat, now)) return;
    aimed_ = Ref<SceneObject>(*threat);
    pressedOnTarget_ = false;
    Vec2 at{s.x, s.y};
    if (person) {
        // A person's pointer travels to the press point first, and presses where it saw the target.
        const std::optional<Vec2> there = hoverTo(person->pressAt(at));
        if (!there) return;
        at = *there;
    }
    if (freeSpot(world_, at)) {
        start_ = at;
        pressedOnTarget_ = true;
        press(at.x, at.y);
        return;
    }
    // The target sits behind the HUD: press on open ground and steer onto it.
    Screen& screen = Screen::of(world_);
    const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    for (Vec2 p :
         {Vec2{0.5f * w, 0.5f * h}, Vec2{0.5f * w, 0.35f * h}, Vec2{0.65f * w, 0.5f * h}, Vec2{0.35f * w, 0.5f * h}}) {
        if (!freeSpot(world_, p)) continue;
        start_ = p;
        if (!freeSpot(world_, fingerFor({s.x, s.y}))) continue;
        press(p.x, p.y);
        return;
    }
}

// Presses a world-space button of a menu screen; true when the bot acted this frame.
bool AutoplayBot::pressWorldButton(std::optional<Vec2> at) {
    if (pressed_) {
        release();
        waitFrames_ = 30;
        return true;
    }
    if (!at) return false;
    press(at->x, at->y);
    return true;
}

void AutoplayBot::beforeFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    switch (gm->currentState()) {
        case GameState::Start: {
            if (pressed_) {
                release();
                waitFrames_ = 2;
                return;
            }
            // Between the shop and the next level the start state comes before the level does.
            if (spend) {
                if (!gm->level) return;
                auto step = economy_.onStartScreen();
                if (step.wait || pressWorldButton(step.press)) return;
            }
            Screen& screen = Screen::of(world_);
            const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
            for (Vec2 p : {Vec2{0.5f * w, 0.45f * h}, Vec2{0.3f * w, 0.4f * h}, Vec2{0.7f * w, 0.4f * h},
                           Vec2{0.5f * w, 0.6f * h}})
                if (freeSpot(world_, p)) {
                    press(p.x, p.y);
                    return;
                }
            return;
        }
        case GameState::Playing:
            if (world_.time().time() - levelStart_ > levelTimeLimit) return;
            if (!fight) {
                if (pressed_) release();
                return;
            }
            playing();
            return;
        case GameState::Win:
        case GameState::Fail: {
            if (pressed_) {
                release();
                waitFrames_ = 30;
                return;
            }
            bool won = gm->currentState() == GameState::Win;
            // A spending bot earns more: it watches the win screen's video for five times the coins.
            if (won && spend && clickButtonNamed({"Video"})) return;
            // A skin offer hides the continue button: wait for it, then turn it down.
            if (won) {
                auto offer = economy_.skinOffer();
                if (offer.wait || pressWorldButton(offer.press)) return;
            }
            if (won ? clickButtonNamed({"Continue", "Next"}) : clickButtonNamed({"Retry", "Restart"})) return;
            // On a wide screen the native ad card can cover the continue button; the video
            // offer above it plays the reward and moves on to the next level by itself.
            if (won && clickButtonNamed({"Video"})) return;
            waitFrames_ = 10;  // the screen may still be coming in
            return;
        }
        case GameState::Menu:
            if (spend) pressWorldButton(economy_.inShop());
            return;
        default: return;
    }
}

void AutoplayBot::afterFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (spend) economy_.afterFrame();
    GameState now = gm->currentState();
    float t = world_.time().time();
    if (now != lastState_) {
        if (now == GameState::Playing) {
            // A lost level left for another (skipped) is counted as it stood.
            if (lossPending_ && gm->levelIndex() != indexAtStart_) {
                finish();
                attempts_ = 1;
            }
            levelStart_ = t;
            indexAtStart_ = gm->levelIndex();
            if (attempts_ == 1) firstContact_ = -1;
        } else if (now == GameState::Win) {
            results_.push_back({indexAtStart_, true, attempts_, t - levelStart_,
                                gm->level ? gm->level->killedEnemies : 0, firstContact_});
            attempts_ = 1;
            lossPending_ = false;
        } else if (now == GameState::Fail) {
            lostAt_ = {indexAtStart_, false, attempts_, t - levelStart_, gm->level ? gm->level->killedEnemies : 0,
                       firstContact_};
            lossPending_ = attempts_ < maxAttempts;
            if (lossPending_) {
                ++attempts_;
            } else {
                results_.push_back(lostAt_);
                attempts_ = 1;
            }
        }
        lastState_ = now;
    }
    if (now == GameState::Playing && human_) watchContact(t);
    // A person who has not decided the level in time has lost the first attempt; the plain bot
    // takes over from where it stands, as the retry, so the session goes on to the next levels.
    if (now == GameState::Playing && person() && attempts_ < maxAttempts && t - levelStart_ > levelTimeLimit) {
        log::info(fmt::format("[AUTOPLAY] level {}: the first attempt ran out of time; the plain bot goes on",
                              indexAtStart_ + 1));
        if (pressed_) release();
        ++attempts_;
        levelStart_ = t;
    }
    if (now == GameState::Playing && t - levelStart_ > levelTimeLimit &&
        (results_.empty() || results_.back().index != indexAtStart_ || results_.back().won)) {
        results_.push_back({indexAtStart_, false, attempts_, t - levelStart_, gm->level ? gm->level->killedEnemies : 0,
                            firstContact_});
        lastState_ = GameState::Menu;  // counted; the session ends here
        lossPending_ = false;
        log::warn("[AUTOPLAY] level " + std::to_string(indexAtStart_ + 1) + " not decided in time");
    }
}

// The first moment of the first attempt an enemy stands at the hand: its attack has begun.
void AutoplayBot::watchContact(float t) {
    if (attempts_ != 1 || firstContact_ >= 0) return;
    for (Enemy* e : world_.findObjectsOfType<Enemy>())
        if (e->isAlive && e->attacking()) {
            firstContact_ = t - levelStart_;
            log::info(fmt::format("[AUTOPLAY] level {}: {} at the hand {:.1f} s in", indexAtStart_ + 1,
                                  e->object().name(), firstContact_));
            return;
        }
}

void AutoplayBot::finish() {
    if (lossPending_) results_.push_back(lostAt_);
    lossPending_ = false;
}

}  // namespace yoink
