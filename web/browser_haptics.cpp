// Haptics on a phone's browser: navigator.vibrate, where there is one (desktop browsers and
// iOS have none, and the call is skipped).
#include <emscripten.h>

#include "browser_services.h"
#include "platform/haptics/haptics.h"
#include "platform/services.h"

namespace yoink::web {

namespace {
// Milliseconds on, off, on; 0 ends the pattern.
struct Pattern {
    int on, off, again;
};

Pattern patternOf(platform::HapticKind kind) {
    switch (kind) {
        case platform::HapticKind::Success: return {30, 60, 30};
        case platform::HapticKind::Failure: return {80, 50, 80};
        case platform::HapticKind::LightImpact: return {10, 0, 0};
        case platform::HapticKind::MediumImpact: return {20, 0, 0};
        case platform::HapticKind::HeavyImpact: return {40, 0, 0};
    }
    return {10, 0, 0};
}

class BrowserHaptics final : public platform::Haptics {
public:
    void play(platform::HapticKind kind) override {
        const Pattern p = patternOf(kind);
        EM_ASM(
            {
                if (navigator.vibrate) navigator.vibrate($2 > 0 ? [ $0, $1, $2 ] : $0);
            },
            p.on, p.off, p.again);
    }
};
}  // namespace

void installBrowserHaptics() {
    static BrowserHaptics haptics;  // as long as the page
    platform::services().haptics = &haptics;
}

}  // namespace yoink::web
