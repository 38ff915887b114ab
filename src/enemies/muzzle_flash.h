#pragma once
// A flash that shows for a moment each time its object is switched on, then switches the
// object off again (the gun restarts it by switching it off and on).
#include "engine/core/component.h"

namespace yoink {

class MuzzleFlash : public Component {
    YOINK_COMPONENT(MuzzleFlash)
public:
    float duration = 0.08f;  // game seconds
    void fields(FieldList& f) override { f("duration", duration); }
    void operations(OperationList& ops) override {
        ops("hide", [this] { object().setActive(false); });
    }

protected:
    void onEnable() override {
        cancelInvoke("hide");
        invoke("hide", duration);
    }
};

}  // namespace yoink
