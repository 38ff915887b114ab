/*
 * Works out where a sloped slab's centre goes, how it is turned and how long its box is, once, in
 * onCreate, so that the low edge of its top surface lands on the foot.
 */
#include "engine/physics/ramp.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace yoink {

void Ramp::fields(FieldList& f) {
    f("foot", foot);
    f("rise", rise);
    f("run", run);
    f("width", width);
    f("thickness", thickness);
    f("yaw", yaw);
}

float Ramp::length() const { return std::sqrt(rise * rise + run * run); }
float Ramp::slopeDegrees() const { return glm::degrees(std::atan2(rise, run)); }

void Ramp::onCreate() {
    // A rise of 3 over a run of 4 gives about 36.9 degrees and a box 5 long; a run of 0 gives 90
    // degrees, with no division.
    const float slope = std::atan2(rise, run);
    // The box's centre sits half a thickness below the middle of its top surface.
    Vec3 centre{0, rise / 2 - thickness / 2 * std::cos(slope), run / 2 + thickness / 2 * std::sin(slope)};
    const Quat facing = eulerToQuat({0, yaw, 0});
    Transform& t = transform();
    t.setLocalPosition(foot + facing * centre);
    // Pitch is negative because a positive turn about x would tip the +z end down.
    t.setLocalEulerAngles({-glm::degrees(slope), yaw, 0});
    auto* box = object().getComponent<BoxCollider>();
    if (!box) box = &object().addComponent<BoxCollider>();
    box->setSize({width, thickness, length()});
}

}  // namespace yoink
