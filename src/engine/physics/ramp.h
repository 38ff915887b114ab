#pragma once
// A ramp said the way a level author thinks of it: where its foot is, how far it climbs over
// how long a run. On creation it places its object (position and rotation in the parent's
// space) and sizes the object's BoxCollider (added if missing); a box mesh with
// `fitCollider` then follows. Everything is derived from these fields alone, so a copy of a
// ramp lands where the original did.
#include "engine/core/component.h"

namespace yoink {

class Ramp final : public Component {
    YOINK_COMPONENT(Ramp)
public:
    Vec3 foot{0, 0, 0};  // middle of the top surface's low edge, in the parent's space
    float rise = 1;      // height the top surface climbs
    float run = 1;       // horizontal distance it climbs over
    float width = 1;     // across the slope
    float thickness = 0.3f;
    float yaw = 0;  // degrees about y; 0 climbs towards +z

    void fields(FieldList& f) override;
    // The slope's length along the top surface and its angle above the horizontal, in degrees.
    float length() const;
    float slopeDegrees() const;

protected:
    void onCreate() override;
};

}  // namespace yoink
