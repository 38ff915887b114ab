/*
 * Turns each haptic request into a debug log line that carries the name of its kind.
 */
#include "platform/haptics/haptics.h"

#include <string>

#include "engine/core/log.h"

namespace yoink::platform {

std::string_view hapticName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Success: return "success";
        case HapticKind::Failure: return "failure";
        case HapticKind::LightImpact: return "light impact";
        case HapticKind::MediumImpact: return "medium impact";
        case HapticKind::HeavyImpact: return "heavy impact";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "unknown";
}

void DesktopHaptics::play(HapticKind kind) { log::debug("[HAPTICS] " + std::string(hapticName(kind))); }

}  // namespace yoink::platform
