#pragma once
// A drop shadow for a world-space text that code writes: each frame its own WorldText copies
// the text of the WorldText on its parent, and the widest size it may take.
#include "engine/core/component.h"

namespace yoink {

class TextShadow : public Component {
    YOINK_COMPONENT(TextShadow)
protected:
    void onLateFrame() override;
};

}  // namespace yoink
