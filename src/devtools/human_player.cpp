/*
 * Delays and blurs a bot's pointer with a little state kept for each target: reacted starts the
 * clock and draws the errors, look and drag shape the finger's path, and readyToThrow holds back
 * the release. The caller passes in the times and calls letGo between targets, since the aim timer
 * is cleared only there.
 */
#include "devtools/human_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_object.h"

namespace yoink {

float HumanPlayer::normal(float mean, float deviation) {
    // Box-Muller on the source's own uniforms: the same draws on every standard library.
    const float u = std::max(random_.value(), 1e-6f), v = random_.value();
    // The floor on u keeps the logarithm finite and limits a draw to about 5.3 deviations from the
    // mean.
    return mean + deviation * std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi_v<float> * v);
}

float HumanPlayer::reactionTime() {
    return std::clamp(normal(traits_.reactionSeconds, traits_.reactionSpread), traits_.reactionMin,
                      traits_.reactionMax);
}

Vec2 HumanPlayer::look(Vec2 point, float now) {
    if (lookedAt_ < 0 || now - lookedAt_ >= traits_.lookInterval) looked_ = point, lookedAt_ = now;
    return looked_;
}

bool HumanPlayer::reacted(SceneObject& target, float now) {
    if (noticed_.get() != &target) {
        noticed_ = Ref<SceneObject>(target);
        noticedAt_ = now;
        reaction_ = reactionTime();
        const float sd = traits_.pressError * height_, throwSd = traits_.throwError * height_;
        pressError_ = {normal(0, sd), normal(0, sd)};
        throwError_ = {normal(0, throwSd), normal(0, throwSd)};
    }
    return now - noticedAt_ >= reaction_;
}

Vec2 HumanPlayer::drag(Vec2 from, Vec2 to, float dt) const {
    const Vec2 d = to - from;
    const float len = glm::length(d), most = traits_.dragSpeed * height_ * dt;
    // At 0.8 heights a second, 1000 pixels and a dt of 0.02 the limit is 16 pixels, so a 40 pixel
    // move covers 16. Equal points return early, before the division by len.
    return len <= most ? to : from + d * (most / len);
}

bool HumanPlayer::readyToThrow(Vec2 finger, Vec2 goal, float atHandFor) {
    // Only the first arrival near the goal starts the timer; drifting off again does not restart
    // it.
    if (aimedAfter_ < 0 && glm::distance(finger, goal) <= traits_.aimTolerance * height_) {
        aimedAfter_ = atHandFor;
        letGoReaction_ = reactionTime();
    }
    return (aimedAfter_ >= 0 && atHandFor - aimedAfter_ >= letGoReaction_) || atHandFor >= traits_.aimPatience;
}

}  // namespace yoink
