#pragma once
// Outlines what a press would grab before the press, so a near miss reads as one. With a mouse
// it follows the pointer while no button is down and the hand holds nothing; a touch screen has
// no hover, so there it looks only in the frame a finger lands. It asks the same ray the hand
// casts on a press, and outlines the shield a press would tear off rather than its carrier.
#include "engine/core/component.h"

namespace yoink {

class Grabbable;
class GravityGunPointer;

class GrabHover : public Component {
    YOINK_COMPONENT(GrabHover)
public:
    Ref<GravityGunPointer> pointer;  // the hand's pointer; the one on this object when unset

    void fields(FieldList& f) override { f("pointer", pointer); }

    Grabbable* hovered() const { return hovered_.get(); }

protected:
    void onBegin() override;
    void onFrame() override;
    void onDisable() override;

private:
    bool looking();
    Grabbable* underPointer() const;
    void show(Grabbable* g);

    Ref<Grabbable> hovered_;
    bool touchSeen_ = false;
};

}  // namespace yoink
