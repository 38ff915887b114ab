#pragma once
// The publisher's cross-promotion widget on the start screen: shown or hidden by the game.
#include "engine/core/component.h"

namespace yoink {

class PushItem : public Component {
    YOINK_COMPONENT(PushItem)
public:
    bool visible = false;
    void fields(FieldList& f) override { f("visible", visible); }
    void SetVisible(bool on) {
        visible = on;
        object().setActive(on);
    }
};

}  // namespace yoink
