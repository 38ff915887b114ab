#pragma once
// Scene-bindable calls on the run's game manager. A scene's own manager copy removes itself
// when the run already has one, so data cannot bind to it; buttons bind here instead.
#include "engine/core/component.h"

namespace yoink {

class ManagerLink : public Component {
    YOINK_COMPONENT(ManagerLink)
public:
    void operations(OperationList& ops) override;
    // Opens the shop scene; a build without one ignores the press (with a warning) rather
    // than leaving the player behind a transition that never ends.
    void OpenShop();
};

}  // namespace yoink
