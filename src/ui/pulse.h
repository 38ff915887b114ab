#pragma once
// A slow breathing scale for hints.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

// Breathes its object's scale around the authored one (a hint that wants to be noticed). A
// scale another component sets meanwhile (a portrait layout) becomes the one it breathes around.
class Pulse : public Component {
    YOINK_COMPONENT(Pulse)
public:
    float amount = 0.06f;  // fraction of the scale
    float period = 1.2f;   // seconds
    void fields(FieldList& f) override {
        f("amount", amount);
        f("period", period);
    }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    Vec3 base{1, 1, 1};
    Vec3 lastSet{1, 1, 1};  // what it set last frame: a different scale now was set by another
    float started = 0;
};

}  // namespace yoink
