#pragma once
// The click sound as an operation scene data can bind.
#include "engine/core/component.h"

namespace yoink {

// "PlayClick" for buttons whose action is not a screen's own (bind it first in onClick).
class ClickSound : public Component {
    YOINK_COMPONENT(ClickSound)
public:
    void operations(OperationList& ops) override;
};

}  // namespace yoink
