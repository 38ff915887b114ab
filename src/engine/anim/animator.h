#pragma once
// The animation controller: named bools, floats, ints and triggers, and an enable flag. It
// holds state only; pose drivers (components beside it) read the parameters each frame and move
// the bones. A trigger stays set until a driver consumes it or resetTrigger clears it.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace yoink {

class ComponentRegistry;

class Animator final : public Component {
    YOINK_COMPONENT(Animator)
public:
    float speed = 1;  // playback speed the drivers scale their clocks with

    void fields(FieldList& f) override { f("speed", speed); }

    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
    bool IsTriggerSet(std::string_view name) const;
    // True once per SetTrigger: reads and clears it.
    bool ConsumeTrigger(std::string_view name);

    // Seconds of animation time since the controller began (scaled by speed; stops while
    // disabled).
    float clock() const { return clock_; }

protected:
    void onFrame() override;

private:
    std::map<std::string, bool, std::less<>> bools_, triggers_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    float clock_ = 0;
};

// Registers Animator with the data loader's registry.
void registerAnimComponents(ComponentRegistry& registry);

}  // namespace yoink
