#pragma once
// The exit confirmation panel's own buttons: quit, or close the panel.
#include "engine/core/component.h"

namespace yoink {

class ExitPanel : public Component {
    YOINK_COMPONENT(ExitPanel)
public:
    void operations(OperationList& ops) override;
    // Quits with status 0, after the preference store is flushed: nothing the run earned is
    // left behind.
    void SureClick();
    void CancleClick();
};

}  // namespace yoink
