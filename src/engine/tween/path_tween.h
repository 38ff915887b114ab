#pragma once
// Path tweens: a transform travels from where it is when the tween starts through a list of
// world-space waypoints. Killable like any tween (kill(transform) stops it where it is).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/spline_path.h"
#include "engine/tween/tween.h"

namespace yoink {

class ComponentRegistry;

struct PathOptions {
    SplinePath::Type type = SplinePath::Type::CatmullRom;
    int subdivisions = 10;
    // The tween's length is taken as a speed in world units per second; the duration is
    // the path's length over that speed, fixed when the tween starts.
    bool speedBased = false;
    // Turns the transform's +z toward the point this share of the path's length ahead
    // (0: the rotation is left alone). Near the end it keeps its last heading.
    float lookAhead = 0;
};

namespace tween {
Tween path(Transform& t, std::vector<Vec3> waypoints, float durationOrSpeed, const PathOptions& options = {});
}

// An authored path: waypoints, a duration (or speed) and an ease, set in the data. Other
// components on the object start it on whatever they send along it.
class TweenPath final : public Component {
    YOINK_COMPONENT(TweenPath)
public:
    std::vector<Vec3> waypoints;  // world positions
    float duration = 1;           // seconds, or units per second when speedBased
    bool speedBased = false;
    Ease ease = Ease::Linear;
    float lookAhead = 0;

    void fields(FieldList& f) override;
    // A path tween of `t` through the waypoints with this component's settings
    // (Catmull-Rom, 10 pieces per segment).
    Tween play(Transform& t) const;
};

void registerTweenComponents(ComponentRegistry& registry);

}  // namespace yoink
