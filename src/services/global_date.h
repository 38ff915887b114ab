#pragma once
// Process-wide values the ad policy reads: the distribution channel and whether the banner
// was ever opened.
#include <string>

#include "engine/core/component.h"

namespace yoink {

class GlobalDate : public Component {
    YOINK_COMPONENT(GlobalDate)
public:
    static inline std::string channel;
    static inline bool isOpenBanner = false;
};

}  // namespace yoink
