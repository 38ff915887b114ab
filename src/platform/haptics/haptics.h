#pragma once
// The haptics service: short vibrations the game asks for at wins, losses, grabs and hits.
// The game calls it through its own on/off switch; the service itself never refuses.
//
// Implementations: DesktopHaptics (no motor: logs each request at debug level) and
// RecordingHaptics (tests: keeps the requests in order). Called on the main thread only.
#include <string_view>
#include <vector>

namespace yoink::platform {

enum class HapticKind { Success, Failure, LightImpact, MediumImpact, HeavyImpact };

// "success", "failure", "light impact", "medium impact", "heavy impact".
std::string_view hapticName(HapticKind kind);

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void play(HapticKind kind) = 0;
};

class DesktopHaptics final : public Haptics {
public:
    // Logs "[HAPTICS] <name>" at debug level.
    void play(HapticKind kind) override;
};

class RecordingHaptics final : public Haptics {
public:
    void play(HapticKind kind) override { calls_.push_back(kind); }
    const std::vector<HapticKind>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<HapticKind> calls_;
};

}  // namespace yoink::platform
