/*
 * Moves a transform along a spline that begins wherever the transform is when the tween starts.
 * begin() builds the path, so it has to run before resolveDuration(), apply() and finish(), which
 * read it. Eased progress becomes a distance, which place() turns into a position and, with
 * look-ahead, a heading. TweenPath holds such settings as data and hands them to tween::path().
 */
#include "engine/tween/path_tween.h"

#include <memory>
#include <optional>

#include "engine/data/component_registry.h"
#include "engine/tween/tweens.h"

namespace yoink {

namespace {

class PathDriver final : public TweenDriver {
public:
    PathDriver(Ref<Transform> t, std::vector<Vec3> waypoints, const PathOptions& o)
        : t_(std::move(t)), waypoints_(std::move(waypoints)), options_(o) {}

    void begin() override {
        std::vector<Vec3> points;
        points.reserve(waypoints_.size() + 1);
        points.push_back(t_->position());
        points.insert(points.end(), waypoints_.begin(), waypoints_.end());
        path_.emplace(std::move(points), options_.type, options_.subdivisions);
    }
    float resolveDuration(float given) override {
        if (!options_.speedBased) return given;
        // A path of 12 units at speed 4 takes 3 seconds; a speed of 0 or less gives duration 0
        // instead of a division by zero.
        return given > 0 ? path_->length() / given : 0;
    }
    // pointAt() clamps the distance, so an ease that leaves 0..1 waits at an end of the path
    // instead of overshooting it.
    void apply(float eased) override { place(eased * path_->length()); }
    void finish(bool atEnd) override {
        const auto& pts = path_->points();
        if (!t_) return;
        if (atEnd) place(path_->length());
        else t_->setPosition(pts.front());
    }

private:
    void place(float distance) {
        if (!t_) return;
        const Vec3 p = path_->pointAt(distance);
        t_->setPosition(p);
        if (options_.lookAhead > 0) {
            const Vec3 ahead = path_->pointAt(distance + options_.lookAhead * path_->length()) - p;
            // At the end of the path both points coincide and give no direction, so the rotation
            // stays as it was.
            if (glm::dot(ahead, ahead) > 1e-10f) t_->setRotation(lookRotation(ahead));
        }
    }

    Ref<Transform> t_;
    std::vector<Vec3> waypoints_;
    PathOptions options_;
    std::optional<SplinePath> path_;
};

}  // namespace

Tween tween::path(Transform& t, std::vector<Vec3> waypoints, float durationOrSpeed, const PathOptions& options) {
    return Tweens::of(t.world())
        .start(std::make_unique<PathDriver>(Ref<Transform>(t), std::move(waypoints), options), durationOrSpeed, &t)
        .ease(Ease::Linear);
}

void TweenPath::fields(FieldList& f) {
    f("waypoints", waypoints);
    f("duration", duration);
    f("speedBased", speedBased);
    f("ease", ease);
    f("lookAhead", lookAhead);
}

Tween TweenPath::play(Transform& t) const {
    PathOptions o;
    o.speedBased = speedBased;
    o.lookAhead = lookAhead;
    return tween::path(t, waypoints, duration, o).ease(ease);
}

void registerTweenComponents(ComponentRegistry& registry) { registry.add<TweenPath>(); }

}  // namespace yoink
