#include "devtools/autoplay_bot.h"

#include <limits>

#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"

namespace yoink {

namespace {
Vec3 centreOf(SceneObject& o) {
    if (auto* body = o.getComponent<Rigidbody>()) return body->worldCenterOfMass();
    return o.transform().position();
}

// Where a press lands on nothing that would swallow it: no UI, no world-space button.
bool freeSpot(World& world, Vec2 p) {
    if (EventSystem* ui = EventSystem::current(world); ui && ui->isPointerOver(p)) return false;
    SceneObject* camObj = world.findWithTag("UICamera");
    if (Camera* cam = camObj ? camObj->getComponent<Camera>() : nullptr) {
        Vec3 w = cam->screenToWorldPoint({p.x, p.y, 10});
        if (physics2d::anyOverlap(world, {w.x, w.y})) return false;
    }
    return true;
}
}  // namespace

void AutoplayBot::press(float x, float y) {
    world_.input().moveMouse({x, y});
    world_.input().mouseDown(0);
    pressed_ = true;
    holdFrames_ = 0;
}

void AutoplayBot::release() {
    world_.input().mouseUp(0);
    pressed_ = false;
}

bool AutoplayBot::clickButtonNamed(const std::vector<std::string>& names) {
    for (Button* b : world_.findObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled() || !b->interactable) continue;
        const std::string& n = b->object().name();
        bool match = false;
        for (auto& want : names) match |= n.find(want) != std::string::npos;
        if (!match) continue;
        auto* rect = b->getComponent<RectTransform>();
        if (!rect) continue;
        Vec2 c = rect->screenRect().center();
        press(c.x, c.y);
        return true;
    }
    return false;
}

SceneObject* AutoplayBot::chooseThreat() const {
    GameManager* gm = GameManager::Instance();
    Vec3 me = gm && gm->player ? gm->player->transform().position() : Vec3(0);
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    // Bullets in flight come first: they are tagged for grabbing and fly at the player.
    for (SceneObject* o : world_.findAllWithTag(tags::kCanGrab)) {
        if (o->name().find("Bullet") == std::string::npos) continue;
        float d = glm::distance(centreOf(*o), me);
        if (d < bestScore) bestScore = d, best = o;
    }
    if (best) return best;
    for (Enemy* e : world_.findObjectsOfType<Enemy>()) {
        if (!e->isAlive || !e->object().compareTag(tags::kCanGrab)) continue;
        float d = glm::distance(centreOf(e->object()), me);
        if (d < bestScore) bestScore = d, best = &e->object();
    }
    return best;
}

void AutoplayBot::playing() {
    GameManager* gm = GameManager::Instance();
    GravityGunPointer* pointer = gm && gm->player ? gm->player->gravityGun.get() : nullptr;
    if (!pointer) return;
    if (pressed_) {
        ++holdFrames_;
        SceneObject* held = pointer->target.get();
        bool atHand = held && pointer->FloatPoint &&
                      glm::distance(held->transform().position(), pointer->FloatPoint->position()) < 0.3f;
        // Let go once it is at the hand (a throw), or give up on a press that caught nothing.
        if (atHand || holdFrames_ > (held ? 90 : 6)) {
            release();
            waitFrames_ = held ? 25 : 3;
        }
        return;
    }
    Camera* cam = Camera::main(world_);
    SceneObject* threat = chooseThreat();
    if (!cam || !threat) return;
    Vec3 s = cam->worldToScreenPoint(centreOf(*threat));
    Screen& screen = Screen::of(world_);
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > static_cast<float>(screen.width()) || s.y > static_cast<float>(screen.height()))
        return;
    aimed_ = Ref<SceneObject>(*threat);
    press(s.x, s.y);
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
            Screen& screen = Screen::of(world_);
            const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
            for (Vec2 p : {Vec2{0.5f * w, 0.45f * h}, Vec2{0.3f * w, 0.4f * h}, Vec2{0.7f * w, 0.4f * h}, Vec2{0.5f * w, 0.6f * h}})
                if (freeSpot(world_, p)) {
                    press(p.x, p.y);
                    return;
                }
            return;
        }
        case GameState::Playing:
            if (world_.time().time() - levelStart_ > levelTimeLimit) return;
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
            if (won ? clickButtonNamed({"Continue", "Next"}) : clickButtonNamed({"Retry", "Restart"})) return;
            waitFrames_ = 10;  // the screen may still be coming in
            return;
        }
        default: return;
    }
}

void AutoplayBot::afterFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    GameState now = gm->currentState();
    float t = world_.time().time();
    if (now != lastState_) {
        if (now == GameState::Playing) {
            levelStart_ = t;
            indexAtStart_ = gm->levelIndex;
        } else if (now == GameState::Win) {
            results_.push_back({indexAtStart_, true, attempts_, t - levelStart_, gm->level ? gm->level->killedEnemies : 0});
            attempts_ = 1;
        } else if (now == GameState::Fail) {
            if (attempts_ >= maxAttempts) {
                results_.push_back({indexAtStart_, false, attempts_, t - levelStart_, gm->level ? gm->level->killedEnemies : 0});
                attempts_ = 1;
            } else {
                ++attempts_;
            }
        }
        lastState_ = now;
    }
    if (now == GameState::Playing && t - levelStart_ > levelTimeLimit && (results_.empty() || results_.back().index != indexAtStart_ || results_.back().won)) {
        results_.push_back({indexAtStart_, false, attempts_, t - levelStart_, gm->level ? gm->level->killedEnemies : 0});
        lastState_ = GameState::Menu;  // counted; the session ends here
        log::warn("[AUTOPLAY] level " + std::to_string(indexAtStart_ + 1) + " not decided in time");
    }
}

}  // namespace yoink
